#include "game/field/StartEnemies.h"


void StartEnemies::onCreate() {
    instance.publish(this);
}

void StartEnemies::onFirstFrame() {
    EnemyCount = Enemy.size();
}

void StartEnemies::reflect(qb::ClassBuilder<StartEnemies>& c) {
    c.field("Enemy", &StartEnemies::Enemy);
    c.staticField<&StartEnemies::EnemyCount>("EnemyCount");
    c.instance(&StartEnemies::instance);
    c.hooks({.catchAll = true});
}
