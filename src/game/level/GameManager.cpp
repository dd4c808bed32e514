// GameManager: start-up, focus and the table of fields and operations.
#include "game/level/GameManager.h"

#include "game/ads/Ads_Manager.h"
#include "game/level/LevelManager.h"
#include "game/shell/PrefKeys.h"

#include "platform/Application.h"
#include "platform/AudioSource.h"
#include "platform/Call.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/Vehicle.h"

#include <algorithm>

void GameManager::onCreate() { instance.publish(this); }

// No catch-all here: a failing step ends the first frame and the engine logs it.
void GameManager::onFirstFrame() {
    qb::Time::setScale(0);
    Control = qb::Prefs::getInt(PrefKeys::controls);
    // Stored values beyond on and off are held to the range an audio source plays.
    const float volume = static_cast<float>(qb::Prefs::getInt(PrefKeys::Sound));
    BGSound.get<qb::AudioSource>().volume = std::clamp(volume, 0.0f, 1.0f);
    levelNumber = qb::Prefs::getInt(PrefKeys::levelNumber);
    // Every level that starts on foot walks as level 1 does, until the hand-over.
    if (LevelManager::playedOnFoot(levelNumber)) isFarmerControl = true;
    ObjectiveText->text = objectives[qb::Prefs::getInt(PrefKeys::levelNumber)];
    InstructionPanel.setActive(true);
    if (Ads_Manager::Instance.exists()) {
        qb::call(Ads_Manager::Instance, &Ads_Manager::HideLargeBrivoBannerBR);
        qb::call(Ads_Manager::Instance, &Ads_Manager::ShowSmallBrivoBannerTL);
        qb::call(Ads_Manager::Instance, &Ads_Manager::ShowSmallBrivoBannerTR);
    }
    ControlCheck();
}

// Codes other than 0, 1 and 2 leave the package's scheme as it is.
void GameManager::ControlCheck() {
    if (Control >= 0 && Control <= 2) qb::VehicleControls::select(static_cast<qb::ControlScheme>(Control));
}

// Focus gives back the clock it found, so a level frozen behind a panel stays frozen.
void GameManager::onFocusChange(bool focused) {
    if (focused) {
        qb::Audio::setPaused(false);
        if (scaleBeforeFocusLoss_) qb::Time::setScale(*scaleBeforeFocusLoss_);
        scaleBeforeFocusLoss_.reset();
    } else {
        qb::Audio::setPaused(true);
        if (!scaleBeforeFocusLoss_) scaleBeforeFocusLoss_ = qb::Time::scale();
        qb::Time::setScale(0);
    }
}

void GameManager::reflect(qb::ClassBuilder<GameManager>& c) {
    c.instance(&GameManager::instance);
    c.field("levelNumber", &GameManager::levelNumber);
    c.field("LevelCoins", &GameManager::LevelCoins);
    c.field("levelCompleteMenu", &GameManager::levelCompleteMenu);
    c.field("PrelevelCompleteMenu", &GameManager::PrelevelCompleteMenu);
    c.field("pauseMenu", &GameManager::pauseMenu);
    c.field("loadingPanel", &GameManager::loadingPanel);
    c.field("fadePanel", &GameManager::fadePanel);
    c.field("failpanel", &GameManager::failpanel);
    c.field("MainCamera", &GameManager::MainCamera);
    c.field("InstructionPanel", &GameManager::InstructionPanel);
    c.field("BGSound", &GameManager::BGSound);
    c.field("FieldBar", &GameManager::FieldBar);
    c.field("PauseBtn", &GameManager::PauseBtn);
    c.field("StartHand", &GameManager::StartHand);
    c.field("objectives", &GameManager::objectives);
    c.field("ObjectiveText", &GameManager::ObjectiveText);
    c.field("coin_collect", &GameManager::coin_collect);
    c.field("isFarmerControl", &GameManager::isFarmerControl);
    c.field("isFieldBar", &GameManager::isFieldBar);
    c.field("lvlcoins", &GameManager::lvlcoins);
    c.field("Control", &GameManager::Control);

    c.operation("lvlStart", &GameManager::lvlStart, qb::kCatchAll);
    c.operation("CloseInstructionPanel", &GameManager::CloseInstructionPanel);
    c.operation("StartHandClose", &GameManager::StartHandClose);
    c.operation("StartMap", &GameManager::StartMap, qb::kCatchAll);
    c.operation("StartHealth", &GameManager::StartHealth, qb::kCatchAll);
    c.operation("OnPauseClick", &GameManager::OnPauseClick, qb::kCatchAll);
    c.operation("OnResumeClick", &GameManager::OnResumeClick, qb::kCatchAll);
    c.operation("set_coins", &GameManager::set_coins, qb::kCatchAll);
    c.operation("PreCompletePanel", &GameManager::PreCompletePanel);
    c.operation("LvlComAnim", &GameManager::LvlComAnim, qb::kCatchAll);
    c.operation("callComplete", &GameManager::callComplete, qb::kCatchAll);
    c.operation("StartComp", &GameManager::StartComp, qb::kCatchAll);
    c.operation("LvlFailed", &GameManager::LvlFailed, qb::kCatchAll);
    c.operation("OnRestartClick", &GameManager::OnRestartClick, qb::kCatchAll);
    c.operation("OnHomeClick", &GameManager::OnHomeClick, qb::kCatchAll);
    c.operation("OnNextClick", &GameManager::OnNextClick, qb::kCatchAll);
    c.operation("privacy", &GameManager::privacy, qb::kCatchAll);
    // Reached by name only: a delayed call, and a panel step the scene may schedule.
    c.operation("loadRestartLevel", &GameManager::loadRestartLevel, qb::kPrivateCatchAll);
    c.operation("openFadePanel", &GameManager::openFadePanel, qb::kPrivateCatchAll);
}
