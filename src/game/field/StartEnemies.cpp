/*
 * Turns the length of the creature list into the shared count and writes it on the display, first
 * at the start and then after each creature counted off.
 */
#include "game/field/StartEnemies.h"

#include <algorithm>
#include <string>


void StartEnemies::onCreate() {
    instance.publish(this);
}

void StartEnemies::onFirstFrame() {
    // The static count still holds the last scene's value, so it starts afresh here.
    EnemyCount = Enemy.size();
    showLeft();
}

void StartEnemies::showLeft() {
    if (!EnemyLeft.assigned()) return;
    EnemyLeft.sceneObject().setActive(true);
    // A count of -1 reads "0 LEFT".
    EnemyLeft->text = std::to_string(std::max(EnemyCount, 0)) + " LEFT";
}

void StartEnemies::reflect(qb::ClassBuilder<StartEnemies>& c) {
    c.field("Enemy", &StartEnemies::Enemy);
    c.field("EnemyLeft", &StartEnemies::EnemyLeft);
    c.staticField<&StartEnemies::EnemyCount>("EnemyCount");
    c.instance(&StartEnemies::instance);
    c.hooks({.catchAll = true});
}
