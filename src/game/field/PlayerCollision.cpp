// PlayerCollision: what the vehicle runs into, and its table of fields and operations.
#include "game/field/PlayerCollision.h"

#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/timecontrol.h"

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Call.h"
#include "platform/Physics.h"

namespace {

constexpr double kCoinRemovalDelay = 0.7;
constexpr double kCompleteMenuDelay = 2;

} // namespace

void PlayerCollision::onCreate() {
    instance.publish(this);
}

void PlayerCollision::onTriggerEnter(qb::SceneObject other) {
    if (other.compareTag("Coin")) {
        collectCoin(other);
    } else if (other.compareTag("Finish")) {
        reachFinish();
    } else if (other.compareTag("Feild")) {
        LevelManager::instance->Tractor.get<qb::Animator>().play("circle");
    } else if (other.compareTag("Horse")) {
        other.get<qb::AudioSource>().playOneShot(Horse);
    }
}

// The coin's own source plays first: a coin without one fails there, so it is neither credited
// nor removed.
void PlayerCollision::collectCoin(qb::SceneObject coinObject) {
    coinObject.get<qb::AudioSource>().playOneShot(coin);
    qb::call(GameManager::instance, &GameManager::set_coins);
    coinObject.get<qb::Collider>().setEnabled(false);
    startRoutine(RemoveCoin(coinObject));
}

// No guard: a failure here ends the routine and the engine logs it.
qb::Routine PlayerCollision::RemoveCoin(qb::SceneObject col) {
    co_await qb::waitSeconds(kCoinRemovalDelay);
    col.destroy();
}

void PlayerCollision::reachFinish() {
    if (!claimFinish()) return;
    LevelManager::instance->Tractor.get<qb::RigidBody>().isKinematic = true;
    compsound.setActive(true);
    Confetti.setActive(true);
    Controls.setActive(false);
    callLater("completeMenu", kCompleteMenuDelay);
}

// The countdown has its say first: a level that has timed out is not finished after all.
bool PlayerCollision::claimFinish() {
    if (finishClaimed_) return false;
    if (timecontrol::instance.exists() && !timecontrol::instance->claimCompletion()) return false;
    finishClaimed_ = true;
    return true;
}

void PlayerCollision::reflect(qb::ClassBuilder<PlayerCollision>& c) {
    c.field("fadepanel", &PlayerCollision::fadepanel);
    c.field("compsound", &PlayerCollision::compsound);
    c.field("Controls", &PlayerCollision::Controls);
    c.field("Confetti", &PlayerCollision::Confetti);
    c.field("coin", &PlayerCollision::coin);
    c.field("Horse", &PlayerCollision::Horse);
    c.instance(&PlayerCollision::instance);
    c.hooks({.catchAll = true});

    c.operation("completeMenu", &PlayerCollision::completeMenu, qb::kCatchAll);
    c.operation("failMenu", &PlayerCollision::failMenu, qb::kCatchAll);
    c.operation("offPanel", &PlayerCollision::offPanel, qb::kCatchAll);
    c.operation("LvlCom", &PlayerCollision::LvlCom, qb::kPrivateCatchAll);
    c.operation("CallComplete", &PlayerCollision::CallComplete, qb::kPrivateCatchAll);
    c.operation("LvlFail", &PlayerCollision::LvlFail, qb::kPrivateCatchAll);
}
