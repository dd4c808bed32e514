#pragma once
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/Reflection.h"

// The volume of the tool in use: every field patch it sweeps changes its look and fills the
// field bar; the 200th grass patch, or the first crop patch past 200, completes the field.
class ToolsTrigger : public qb::Behaviour {
public:
    int levelNumber = 0;

    void onFirstFrame() override;
    void onTriggerStay(qb::SceneObject other) override;
    void onTriggerLeave(qb::SceneObject other) override;

    static void reflect(qb::ClassBuilder<ToolsTrigger>& c);

private:
    void completeMenu();
    void SeedsOn();

    void workCrop(qb::SceneObject patch);
    void workGrass(qb::SceneObject patch);
    void changeGrassLook(qb::SceneObject patch) const;
    void workFieldArea();
    void fieldBarStep();
    void cropCompletion();
    void grassCompletion();

    int i = 0;   // field patches processed since the scene was loaded
};
