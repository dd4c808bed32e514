#pragma once
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/Instance.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"

#include <string>

// Sits on the player's vehicle: collects coins, answers horses, starts the tractor circling over
// a field area, and owns the finish sequence that ends driving and field levels.
class PlayerCollision : public qb::Behaviour {
public:
    qb::SceneObject fadepanel;
    qb::SceneObject compsound;   // activating it plays the completion sound
    qb::SceneObject Controls;
    qb::SceneObject Confetti;
    std::string coin;           // clip played on a collected coin's own audio source
    std::string Horse;          // clip played on a met horse's own audio source
    static inline qb::Instance<PlayerCollision> instance;

    void onCreate() override;
    void onTriggerEnter(qb::SceneObject other) override;

    void completeMenu();
    void failMenu();
    void offPanel();

    // The one finish sequence of this play: true for the first rule that asks, false after.
    bool claimFinish();
    bool finishClaimed() const { return finishClaimed_; }

    static void reflect(qb::ClassBuilder<PlayerCollision>& c);

private:
    void collectCoin(qb::SceneObject coinObject);
    void reachFinish();
    void LvlCom();
    void CallComplete();
    void LvlFail();
    qb::Routine RemoveCoin(qb::SceneObject col);

    bool finishClaimed_ = false;
};
