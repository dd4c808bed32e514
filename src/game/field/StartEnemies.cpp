#include "game/field/StartEnemies.h"

#include "platform/Failure.h"

void StartEnemies::onCreate() {
    qb::catchAll([&] { instance.publish(this); });
}

void StartEnemies::onFirstFrame() {
    qb::catchAll([&] { EnemyCount = Enemy.size(); });
}

void StartEnemies::reflect(qb::ClassBuilder<StartEnemies>& c) {
    c.field("Enemy", &StartEnemies::Enemy);
    c.staticField<&StartEnemies::EnemyCount>("EnemyCount");
    c.instance(&StartEnemies::instance);
}
