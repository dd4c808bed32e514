// GameManager: starting play, pause and resume, and coins.
#include "game/level/GameManager.h"

#include "game/ads/Ads_Manager.h"
#include "game/level/LevelManager.h"
#include "game/level/timecontrol.h"
#include "game/shell/CoinBalance.h"

#include "platform/Call.h"
#include "platform/Failure.h"
#include "platform/Physics.h"
#include "platform/Time.h"

#include <string>

namespace {

constexpr int kCoinReward = 100;

} // namespace

// A level that starts on foot shows the walking controls, whichever start button was pressed.
void GameManager::lvlStart() {
    if (isFarmerControl) {
        CloseInstructionPanel();
        return;
    }
    qb::Time::setScale(1);
    InstructionPanel.setActive(false);
    LevelManager::instance->Controls.setActive(true);
}

void GameManager::CloseInstructionPanel() {
    qb::Time::setScale(1);
    if (isFarmerControl) LevelManager::instance->farmerControls.setActive(true);
    InstructionPanel.setActive(false);
}

void GameManager::StartHandClose() { StartHand.setActive(false); }

void GameManager::StartMap() {
    LevelManager::instance->Controls.setActive(true);
}

void GameManager::StartHealth() {
    LevelManager::instance->Controls.setActive(true);
}

// Pausing stops the clock, so the countdown, delayed calls and routines wait for the resume.
void GameManager::OnPauseClick() {
    pauseMenu.setActive(true);
    if (isFarmerControl) {
        LevelManager::instance->farmerControls.setActive(false);
    } else {
        MainCamera.setActive(false);
        if (playGoesOn()) stopPlayer();
    }
    qb::Time::setScale(0);
    if (isFieldBar) FieldBar.setActive(false);
    if (Ads_Manager::Instance.exists()) qb::call(Ads_Manager::Instance, &Ads_Manager::ShowLargeBrivoBannerBR);
}

void GameManager::OnResumeClick() {
    qb::Time::setScale(1);
    pauseMenu.setActive(false);
    if (isFarmerControl) {
        LevelManager::instance->farmerControls.setActive(true);
    } else {
        if (playGoesOn()) {
            startPlayer();
            LevelManager::instance->Controls.setActive(true);
        }
        MainCamera.setActive(true);
    }
    if (isFieldBar) FieldBar.setActive(true);
    if (Ads_Manager::Instance.exists()) qb::call(Ads_Manager::Instance, &Ads_Manager::HideLargeBrivoBannerBR);
}

// Once the play has had its ending, the tractor and the controls stay as the ending left them:
// a pause in the finish sequence gives back only the clock and the view.
bool GameManager::playGoesOn() const {
    return !(timecontrol::instance.exists() && timecontrol::instance->playEnded());
}

// Not in the table: a step of its own, so its failure ends only this step and the caller goes on.
void GameManager::stopPlayer() {
    qb::catchAll([&] {
        LevelManager::instance->Tractor.setActive(false);
        LevelManager::instance->Tractor.get<qb::RigidBody>().isKinematic = true;
    });
}

// Not in the table: a step of its own, so its failure ends only this step and the caller goes on.
void GameManager::startPlayer() {
    qb::catchAll([&] {
        qb::Time::setScale(1);
        LevelManager::instance->Tractor.setActive(true);
        LevelManager::instance->Tractor.get<qb::RigidBody>().isKinematic = false;
    });
}

void GameManager::set_coins() {
    const int balance = CoinBalance::add(kCoinReward);
    LevelCoins = CoinBalance::plus(LevelCoins, kCoinReward);
    coin_collect->text = std::to_string(balance);
    lvlcoins->text = std::to_string(LevelCoins);
}
