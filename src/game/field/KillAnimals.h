#pragma once
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"

// The hunting volume on the player's side: a creature that comes into it dies, disappears and
// is counted off; the last one completes the level.
class KillAnimals : public qb::Behaviour {
public:
    void onTriggerEnter(qb::SceneObject other) override;

    static void reflect(qb::ClassBuilder<KillAnimals>& c);

private:
    qb::Routine RemoveEnemy(qb::SceneObject col);
    void LvlCom();
};
