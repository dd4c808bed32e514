/*
 * Runs two 1/60 s frames of the first scene, then stores the level number before requesting the
 * GamePlay scene.
 */
#include "app/LevelOpening.h"

#include "engine/Engine.h"

namespace qb {
namespace {

constexpr double kSetUpStep = 1.0 / 60.0;

} // namespace

void openLevelAtOnce(Engine& engine, int level) {
    engine.loadFirstScene();
    engine.runFrame(kSetUpStep);
    engine.runFrame(kSetUpStep);
    engine.prefs().setInt("levelNumber", level);
    engine.requestLoad("GamePlay");
}

} // namespace qb
