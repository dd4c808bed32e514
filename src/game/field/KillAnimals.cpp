#include "game/field/KillAnimals.h"

#include "game/field/StartEnemies.h"
#include "game/level/GameManager.h"

#include "platform/Animator.h"
#include "platform/Call.h"
#include "platform/Physics.h"

namespace {

constexpr double kDieDelay = 1;
constexpr double kRemoveDelay = 2;    // after "Die" starts
constexpr double kCountOffDelay = 2;  // after the creature is gone

} // namespace

// The box collider goes off first, so a creature is taken once; one without a box is never taken.
void KillAnimals::onTriggerEnter(qb::SceneObject other) {
    if (!other.compareTag("Creature")) return;
    other.get<qb::BoxCollider>().setEnabled(false);
    startRoutine(RemoveEnemy(other));
}

// No guard: a creature without child 0 or its animator stops here, logged, and is never counted.
qb::Routine KillAnimals::RemoveEnemy(qb::SceneObject col) {
    co_await qb::waitSeconds(kDieDelay);
    col.child(0).get<qb::Animator>().play("Die");
    co_await qb::waitSeconds(kRemoveDelay);
    col.destroy();
    callLater("LvlCom", kCountOffDelay);
}

// Only the count reaching exactly 0 completes: creatures beyond the listed ones take it below 0
// without a second completion.
void KillAnimals::LvlCom() {
    --StartEnemies::EnemyCount;
    if (StartEnemies::instance.exists()) StartEnemies::instance->showLeft();
    if (StartEnemies::EnemyCount == 0) qb::call(GameManager::instance, &GameManager::LvlComAnim);
}

void KillAnimals::reflect(qb::ClassBuilder<KillAnimals>& c) {
    c.hooks({.catchAll = true});
    c.operation("LvlCom", &KillAnimals::LvlCom, qb::kPrivateCatchAll);
}
