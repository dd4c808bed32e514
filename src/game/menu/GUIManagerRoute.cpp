// The route of panels from the garage to a level, the level locks and the crop-group markers.
#include "game/menu/GUIManager.h"

#include "game/ads/Ads_Manager.h"
#include "game/shell/PrefKeys.h"

#include "platform/Prefs.h"
#include "platform/Scenes.h"

#include <array>

namespace {

// Crop groups by `ModeNext`: wheat, cotton, flower, sugar.
constexpr std::array kGroupPanels{&GUIManager::WheatPanel, &GUIManager::CottonPanel, &GUIManager::FlowerPanel,
                                  &GUIManager::SugarPanel};

// A marker goes once the group before it is complete.
struct GroupMarker {
    // A pointer to member rather than an object, so the table can be a compile-time constant and
    // is applied to the menu at hand through this->*.
    qb::SceneObject GUIManager::*marker;
    int goneFromLevelPlayed;
};
// With 30 levels played the cotton and flower markers go and the sugar one stays until 45.
constexpr std::array kGroupMarkers{GroupMarker{&GUIManager::CottonLock, 15}, GroupMarker{&GUIManager::FlowerLock, 30},
                                   GroupMarker{&GUIManager::SugarLock, 45}};

// How long loadPanel and the large banner stay up after the time panel, until LoadAds takes them
// down.
constexpr double kOverlaySeconds = 3;
// The wait before the load begins, so the panel stays up for this long plus the load itself.
constexpr double kLevelLoadSeconds = 6;

} // namespace

// Each played level hides one lock and shows the level after it: with 2 played, locks 0 and 1 go
// and levels 1 and 2 appear. Level 0 is not touched here.
void GUIManager::unlockLevels() {
    const int played = qb::Prefs::getInt(PrefKeys::LevelPlayed);
    // Ends at the end of either list; the refresh below is then left to startSubMethod.
    for (int i = 0; i < played; ++i) {
        locks[i].setActive(false);
        levels[i + 1].setActive(true);
    }
    refreshGroupLocks();
}

// It only hides markers and never shows one again, so running it twice, from unlockLevels and then
// from startSubMethod, changes nothing more.
void GUIManager::refreshGroupLocks() {
    const int played = qb::Prefs::getInt(PrefKeys::LevelPlayed);
    for (const GroupMarker& group : kGroupMarkers) {
        if (played >= group.goneFromLevelPlayed) (this->*group.marker).setActive(false);
    }
}

void GUIManager::openDifficultyPanel() {
    showPanels({{DiffPanel, true}, {TractorPanel, false}});
}

void GUIManager::CloseDifficultyPanel() {
    showPanels({{DiffPanel, false}, {TractorPanel, true}});
}

void GUIManager::DifficultyNextBtnClick() {
    showPanels({{DiffPanel, false}, {EnviPanel, true}});
}

// Reveals only the next button; the season panel itself opens in EnvironmentNextBtnClick.
void GUIManager::openSeasonPanel() {
    EnvirNextBtn.setActive(true);
}

void GUIManager::EnvironmentNextBtnClick() {
    // The next button is hidden with its panel. CloseSeasonPanel brings back the panel alone, so
    // openSeasonPanel has to run again before the player can go on.
    showPanels({{SeasonPanel, true}, {EnviPanel, false}, {EnvirNextBtn, false}});
    withAds(&Ads_Manager::ShowInterstitial);
}

void GUIManager::CloseEnvirinmentPanel() {
    showPanels({{DiffPanel, true}, {EnviPanel, false}, {EnvirNextBtn, false}});
}

void GUIManager::SeasonNextBtnClick() {
    showPanels({{SeasonPanel, false}, {TimePanel, true}});
}

void GUIManager::CloseSeasonPanel() {
    showPanels({{SeasonPanel, false}, {EnviPanel, true}});
}

void GUIManager::TimeNextBtnClick() {
    // The mode panel becomes active at once, together with loadPanel, so LoadAds has only the
    // overlay and the banner to remove.
    showPanels({{ModePanel, true}, {TimePanel, false}, {loadPanel, true}});
    withAds(&Ads_Manager::ShowInterstitial);
    withAds(&Ads_Manager::ShowLargeBrivoBannerBR);
    // The method is named by a string, so renaming LoadAds means changing it here too.
    callLater("LoadAds", kOverlaySeconds);
}

void GUIManager::LoadAds() {
    loadPanel.setActive(false);
    withAds(&Ads_Manager::HideLargeBrivoBannerBR);
}

void GUIManager::CloseTimePanel() {
    showPanels({{SeasonPanel, true}, {TimePanel, false}});
}

// Only remembers the choice; ModeNextButton acts on it and does the range check.
void GUIManager::ModeButton(int index) {
    ModeNext = index;
    ModeNextBtn.setActive(true);
}

void GUIManager::ModeNextButton() {
    // openGroupPanel indexes the table unchecked, so a value outside 0 to 3 has to stop here; the
    // press then does nothing.
    if (ModeNext >= 0 && ModeNext < static_cast<int>(kGroupPanels.size())) openGroupPanel(ModeNext);
}

void GUIManager::openGroupPanel(int group) {
    showPanels({{this->*kGroupPanels[group], true}, {ModePanel, false}});
}

void GUIManager::closeGroupPanel(int group) {
    showPanels({{this->*kGroupPanels[group], false}, {ModePanel, true}});
}

void GUIManager::OpenWheatPanel() { openGroupPanel(0); }
void GUIManager::OpenCottonPanel() { openGroupPanel(1); }
void GUIManager::OpenFlowerPanel() { openGroupPanel(2); }
void GUIManager::OpenSugarPanel() { openGroupPanel(3); }
void GUIManager::CloseWheatPanel() { closeGroupPanel(0); }
void GUIManager::CloseCottonPanel() { closeGroupPanel(1); }
void GUIManager::CloseFlowerPanel() { closeGroupPanel(2); }
void GUIManager::CloseSugarPanel() { closeGroupPanel(3); }

void GUIManager::CloseModePanel() {
    showPanels({{TimePanel, true}, {ModePanel, false}});
}

// The choice goes straight to the stored preferences, where LevelNextBtnClick checks it and the
// analytics events read their level number.
void GUIManager::selectLevel(int levelNumber) { qb::Prefs::setInt(PrefKeys::levelNumber, levelNumber); }

void GUIManager::LevelNextBtnClick() {
    // Nothing picked since install (or a stored value no level has): play the first level,
    // so the gameplay scene always gets one it can set up.
    const int stored = qb::Prefs::getInt(PrefKeys::levelNumber);
    if (stored < kFirstLevel || stored > kLastLevel) qb::Prefs::setInt(PrefKeys::levelNumber, kFirstLevel);
    loadPanel.setActive(true);
    withAds(&Ads_Manager::ShowInterstitial);
    withAds(&Ads_Manager::ShowLargeBrivoBannerBR);
    startRoutine(loadScene());
}

// Runs as a routine, so the click handler returns at once and the wait does not block it.
qb::Routine GUIManager::loadScene() {
    co_await qb::waitSeconds(kLevelLoadSeconds);
    sync = qb::Scenes::loadInBackground("GamePlay");
}
