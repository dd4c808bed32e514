#include "game/field/FamerTrigger.h"

#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"

#include "platform/SceneObject.h"

namespace {

constexpr double kCloseDelay = 2;

// Entry n-1 of the per-level lists; a level number of 0 or below names no entry (and cannot
// overflow on the way there).
int levelEntry(int levelNumber) { return levelNumber > 0 ? levelNumber - 1 : -1; }

} // namespace

// No guard here or in Close: a failing step ends the call, the engine logs it and the steps
// already done stay.
void FamerTrigger::onTriggerEnter(qb::SceneObject other) {
    if (!other.compareTag("Farmer")) return;
    other.setActive(false);
    GameManager::instance->fadePanel.setActive(true);
    LevelManager::instance->farmerControls.setActive(false);
    GameManager::instance->isFarmerControl = false;
    callLater("Close", kCloseDelay);
}

// The tractor is placed while still hidden, so it shows up at the start behind the fade panel.
void FamerTrigger::Close() {
    LevelManager& setup = LevelManager::instance.get();
    const int entry = levelEntry(setup.levelNumber);
    // By index: an activation runs creation steps, which may touch the list.
    for (int k = 0; k < setup.Assets.size(); ++k) setup.Assets[k].setActive(true);
    setup.Tractor.setPosition(setup.startPos[entry].position());
    setup.Tractor.setEulerAngles(setup.startPos[entry].eulerAngles());
    setup.player.setActive(true);
    setup.Tractor.setActive(true);
    // The tractor that waited here makes way for the drivable one.
    for (int k = 0; k < setup.FarmerControlPlayers.size(); ++k) setup.FarmerControlPlayers[k].setActive(false);
    setup.farmerControlPlayer.setActive(false);
    GameManager::instance->fadePanel.setActive(false);
    setup.levels[entry].setActive(true);
    // Every walk ends with the hint to the driving controls, as level 1's content shows it.
    GameManager::instance->StartHand.setActive(true);
}

void FamerTrigger::reflect(qb::ClassBuilder<FamerTrigger>& c) {
    c.operation("Close", &FamerTrigger::Close, qb::kPrivate);
}
