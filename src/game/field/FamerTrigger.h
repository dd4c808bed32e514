#pragma once
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/Reflection.h"

// The hand-over point: when the farmer walks into it the screen fades, and 2 seconds later the
// tractor stands at the level's start with the level's objects shown.
class FamerTrigger : public qb::Behaviour {
public:
    void onTriggerEnter(qb::SceneObject other) override;

    static void reflect(qb::ClassBuilder<FamerTrigger>& c);

private:
    void Close();
};
