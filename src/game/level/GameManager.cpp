// GameManager: start-up, focus and the table of fields and operations.
#include "game/level/GameManager.h"

#include "game/ads/Ads_Manager.h"
#include "game/level/LevelManager.h"
#include "game/shell/PrefKeys.h"

#include "platform/Application.h"
#include "platform/AudioSource.h"
#include "platform/Failure.h"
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
        Ads_Manager::Instance->HideLargeBrivoBannerBR();
        Ads_Manager::Instance->ShowSmallBrivoBannerTL();
        Ads_Manager::Instance->ShowSmallBrivoBannerTR();
    }
    ControlCheck();
}

// Codes other than 0, 1 and 2 leave the package's scheme as it is.
void GameManager::ControlCheck() {
    if (Control >= 0 && Control <= 2) qb::VehicleControls::select(static_cast<qb::ControlScheme>(Control));
}

// Focus gives back the clock it found, so a level frozen behind a panel stays frozen.
void GameManager::onFocusChange(bool focused) {
    qb::catchAll([&] {
        if (focused) {
            qb::Audio::setPaused(false);
            if (scaleBeforeFocusLoss_) qb::Time::setScale(*scaleBeforeFocusLoss_);
            scaleBeforeFocusLoss_.reset();
        } else {
            qb::Audio::setPaused(true);
            if (!scaleBeforeFocusLoss_) scaleBeforeFocusLoss_ = qb::Time::scale();
            qb::Time::setScale(0);
        }
    });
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

    constexpr qb::OperationDef kGuarded{.catchAll = true};
    constexpr qb::OperationDef kUnguarded{};
    constexpr qb::OperationDef kPrivate{.catchAll = true, .isPublic = false};
    c.operation("lvlStart", &GameManager::lvlStart, kGuarded);
    c.operation("CloseInstructionPanel", &GameManager::CloseInstructionPanel, kUnguarded);
    c.operation("StartHandClose", &GameManager::StartHandClose, kUnguarded);
    c.operation("StartMap", &GameManager::StartMap, kGuarded);
    c.operation("StartHealth", &GameManager::StartHealth, kGuarded);
    c.operation("OnPauseClick", &GameManager::OnPauseClick, kGuarded);
    c.operation("OnResumeClick", &GameManager::OnResumeClick, kGuarded);
    c.operation("set_coins", &GameManager::set_coins, kGuarded);
    c.operation("PreCompletePanel", &GameManager::PreCompletePanel, kUnguarded);
    c.operation("LvlComAnim", &GameManager::LvlComAnim, kGuarded);
    c.operation("callComplete", &GameManager::callComplete, kGuarded);
    c.operation("StartComp", &GameManager::StartComp, kGuarded);
    c.operation("LvlFailed", &GameManager::LvlFailed, kGuarded);
    c.operation("OnRestartClick", &GameManager::OnRestartClick, kGuarded);
    c.operation("OnHomeClick", &GameManager::OnHomeClick, kGuarded);
    c.operation("OnNextClick", &GameManager::OnNextClick, kGuarded);
    c.operation("privacy", &GameManager::privacy, kGuarded);
    // Reached by name only: a delayed call, and a panel step the scene may schedule.
    c.operation("loadRestartLevel", &GameManager::loadRestartLevel, kPrivate);
    c.operation("openFadePanel", &GameManager::openFadePanel, kPrivate);
}
