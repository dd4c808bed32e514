// GameManager: the end of a level and leaving it.
#include "game/level/GameManager.h"

#include "game/ads/Ads_Manager.h"
#include "game/level/LevelManager.h"
#include "game/level/timecontrol.h"
#include "game/menu/GUIManager.h"
#include "game/services/ANALYTICS.h"
#include "game/shell/PrefKeys.h"

#include "platform/Application.h"
#include "platform/Call.h"
#include "platform/Prefs.h"
#include "platform/Scenes.h"
#include "platform/Settings.h"
#include "platform/Time.h"

namespace {

constexpr std::string_view kGamePlayScene = "GamePlay";
constexpr std::string_view kMenuScene = "MainMenu";
constexpr int kLastLevel = 60;
constexpr double kCompleteDelay = 1;
constexpr double kReloadDelay = 5;   // the loading overlay's time on screen

const qb::TextSetting kPrivacyPage{"publisher.privacy"};

} // namespace

void GameManager::PreCompletePanel() { PrelevelCompleteMenu.setActive(true); }

// Where a countdown exists it must grant the completion first; if it refuses, the controls stay
// and callComplete is never scheduled from here. Without a countdown the level completes
// unconditionally.
void GameManager::LvlComAnim() {
    if (timecontrol::instance.exists() && !timecontrol::instance->claimCompletion()) return;
    LevelManager::instance->Controls.setActive(false);
    callLater("callComplete", kCompleteDelay);
}

void GameManager::callComplete() {
    PrelevelCompleteMenu.setActive(false);
    levelCompleteMenu.setActive(true);
    LevelManager::instance->Tractor.setActive(false);
    // Progress only grows, and the last level of the menu records none.
    const int played = qb::Prefs::getInt(PrefKeys::levelNumber);
    // With 5 recorded, finishing level 7 stores 7; replaying level 3 afterwards leaves the 7 in
    // place.
    if (played < GUIManager::totalLevel && qb::Prefs::getInt(PrefKeys::LevelPlayed) < played) {
        qb::Prefs::setInt(PrefKeys::LevelPlayed, played);
    }
    qb::call(ANALYTICS::instance, &ANALYTICS::levelCompleteAnalytics);
}

void GameManager::StartComp() {
    levelCompleteMenu.setActive(true);
}

void GameManager::LvlFailed() {
    failpanel.setActive(true);
    MainCamera.setActive(false);
    qb::call(ANALYTICS::instance, &ANALYTICS::levelFailAnalytics);
}

void GameManager::openFadePanel() {
    failpanel.setActive(true);
    stopPlayer();
}

void GameManager::OnRestartClick() {
    // A pause leaves the clock at 0 and the delayed reload waits on that clock, so without this
    // the loading panel would stay up.
    qb::Time::setScale(1);
    levelCompleteMenu.setActive(false);
    pauseMenu.setActive(false);
    loadingPanel.setActive(true);
    callLater("loadRestartLevel", kReloadDelay);
}

// One scene serves the levels: which one is played comes from the stored level number, read again
// once the scene starts.
void GameManager::loadRestartLevel() {
    qb::Scenes::load(kGamePlayScene);
}

// Unlike a restart, the load begins at once in the background, with the loading panel already
// shown.
void GameManager::OnHomeClick() {
    qb::Time::setScale(1);
    levelCompleteMenu.setActive(false);
    pauseMenu.setActive(false);
    loadingPanel.setActive(true);
    qb::Scenes::loadInBackground(kMenuScene);
}

void GameManager::OnNextClick() {
    qb::Time::setScale(1);
    const int stored = qb::Prefs::getInt(PrefKeys::levelNumber);
    // From 59 the stored number becomes 60 and the scene reloads; from 60 on there is no next
    // level, so the player goes to the menu and the number stays.
    if (stored >= kLastLevel) {
        qb::call(*this, &GameManager::OnHomeClick);
    } else {
        loadingPanel.setActive(true);
        // Stored before the restart is set going, because the reloaded scene picks its level from
        // this value.
        qb::Prefs::setInt(PrefKeys::levelNumber, stored + 1);
        qb::call(*this, &GameManager::OnRestartClick);
    }
    if (Ads_Manager::Instance.exists()) qb::call(Ads_Manager::Instance, &Ads_Manager::ShowInterstitial);
}

void GameManager::privacy() {
    // Offline, or with no page configured, the button does nothing.
    if (!qb::Application::internetReachable()) return;
    const std::string page = qb::Settings::get(kPrivacyPage);
    if (!page.empty()) qb::Application::openUrl(page);
}
