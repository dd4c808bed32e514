// The controller's table for scene data, bindings and delayed calls, and what every concern
// shares. Each operation runs its steps inside the catch-all: the first failing step ends it
// silently and keeps the steps already done.
#include "game/menu/GUIManager.h"

#include "game/ads/Ads_Manager.h"
#include "game/shell/PrefKeys.h"

#include "platform/Call.h"
#include "platform/Prefs.h"

#include <string>

void GUIManager::onCreate() { instance.publish(this); }

// Callers may pass a computed state: {selectBtn, owned} with {purchaseBtn, !owned} leaves exactly
// one of the two buttons on.
void GUIManager::showPanels(std::initializer_list<PanelStep> steps) {
    for (const PanelStep& step : steps) step.panel.setActive(step.active);
}

// Takes a member pointer, so a menu step names the ad operation without needing a manager to call
// it on. With no manager tryGet gives null and the menu step simply carries on, as when play opens
// the garage.
void GUIManager::withAds(void (Ads_Manager::*operation)()) {
    if (Ads_Manager* ads = Ads_Manager::Instance.tryGet()) qb::call(*ads, operation);
}

// Reads the stored coins rather than taking an amount, so it has to follow the write. Buying the
// 4000-coin tractor with 6000 coins stores 2000 first, and this then shows 2000.
void GUIManager::showBalance() { coin_collect->text = std::to_string(qb::Prefs::getInt(PrefKeys::coin_collect)); }

// The strings are the keys by which scene data, bindings and delayed calls find members, so a name
// has to change on both sides at once. Odd spellings such as StreeingControl,
// CloseEnvirinmentPanel and GarageCamOPen are part of those keys. Members left out, such as
// currentTractor, get nothing from the scene and start from their initialisers in the class.
void GUIManager::reflect(qb::ClassBuilder<GUIManager>& c) {
    c.field("TractorPanel", &GUIManager::TractorPanel);
    c.field("mainPanel", &GUIManager::mainPanel);
    c.field("quitPanel", &GUIManager::quitPanel);
    c.field("SettingPanel", &GUIManager::SettingPanel);
    c.field("loadPanel", &GUIManager::loadPanel);
    c.field("StartRewardPanel", &GUIManager::StartRewardPanel);
    c.field("StorePanel", &GUIManager::StorePanel);
    c.field("selectBtn", &GUIManager::selectBtn);
    c.field("purchaseBtn", &GUIManager::purchaseBtn);
    c.field("purchaseWarning", &GUIManager::purchaseWarning);
    c.field("sound", &GUIManager::sound);
    c.field("mute", &GUIManager::mute);
    // SfxOn and SfxOff are scene objects; SFXOn and SFXOff, registered further down, are
    // operations. Only the case tells them apart.
    c.field("SfxOn", &GUIManager::SfxOn);
    c.field("SfxOff", &GUIManager::SfxOff);
    c.field("ModePanel", &GUIManager::ModePanel);
    c.field("WheatPanel", &GUIManager::WheatPanel);
    c.field("CottonPanel", &GUIManager::CottonPanel);
    c.field("FlowerPanel", &GUIManager::FlowerPanel);
    c.field("SugarPanel", &GUIManager::SugarPanel);
    c.field("GarageCam", &GUIManager::GarageCam);
    c.field("CottonLock", &GUIManager::CottonLock);
    c.field("FlowerLock", &GUIManager::FlowerLock);
    c.field("SugarLock", &GUIManager::SugarLock);
    c.field("ModeNextBtn", &GUIManager::ModeNextBtn);
    c.field("DiffPanel", &GUIManager::DiffPanel);
    c.field("EnviPanel", &GUIManager::EnviPanel);
    c.field("SeasonPanel", &GUIManager::SeasonPanel);
    c.field("TimePanel", &GUIManager::TimePanel);
    c.field("EnvirNextBtn", &GUIManager::EnvirNextBtn);
    c.field("TractorHitParticle", &GUIManager::TractorHitParticle);
    c.field("TiltControl", &GUIManager::TiltControl);
    c.field("StreeingControl", &GUIManager::StreeingControl);
    c.field("ButtonsControl", &GUIManager::ButtonsControl);
    // The order carries meaning. The fourth entry has index 3, costs kTractorPrices[3], 7000
    // coins, and is owned under PrefKeys::Player(4). selectTractor stores 3 as CurrentPlayer,
    // which LevelManager uses to index players and FarmerControlPlayers, so those lists need the
    // same order.
    c.field("Tractors", &GUIManager::Tractors);
    c.field("levels", &GUIManager::levels);
    c.field("locks", &GUIManager::locks);
    c.field("BGSound", &GUIManager::BGSound);
    c.field("SFX", &GUIManager::SFX);
    c.field("SFXNew", &GUIManager::SFXNew);
    c.field("coin_collect", &GUIManager::coin_collect);
    c.field("Text1", &GUIManager::Text1);
    c.field("ModeNext", &GUIManager::ModeNext);
    c.field("controlNumber", &GUIManager::controlNumber);
    // Statics belong to the class, so both values outlast a menu object and carry over to the next
    // one in the same run.
    c.staticField<&GUIManager::totalLevel>("totalLevel");
    c.staticField<&GUIManager::isAppOpen>("isAppOpen");
    c.instance(&GUIManager::instance);
    c.hooks({.catchAll = true});

    c.operation("soundOn", &GUIManager::soundOn, qb::kCatchAll);
    c.operation("soundOff", &GUIManager::soundOff, qb::kCatchAll);
    c.operation("SFXOn", &GUIManager::SFXOn, qb::kCatchAll);
    c.operation("SFXOff", &GUIManager::SFXOff, qb::kCatchAll);
    c.operation("changeControls", &GUIManager::changeControls, qb::kCatchAll);
    c.operation("SettingsPanelOpen", &GUIManager::SettingsPanelOpen, qb::kCatchAll);
    c.operation("SettingsPanelClose", &GUIManager::SettingsPanelClose, qb::kCatchAll);
    c.operation("quit", &GUIManager::quit, qb::kCatchAll);
    c.operation("closeQuit", &GUIManager::closeQuit, qb::kCatchAll);
    c.operation("quitGame", &GUIManager::quitGame, qb::kCatchAll);
    c.operation("GarageCamClose", &GUIManager::GarageCamClose, qb::kCatchAll);
    c.operation("GarageCamOPen", &GUIManager::GarageCamOPen, qb::kCatchAll);
    c.operation("rateUs", &GUIManager::rateUs, qb::kCatchAll);
    c.operation("privacy", &GUIManager::privacy, qb::kCatchAll);
    c.operation("moreGames", &GUIManager::moreGames, qb::kCatchAll);
    // Private operations use kPrivateCatchAll. Private helpers that are not registered, such as
    // openTractorPanel and showPrice, can be reached only by C++ calls within the class.
    c.operation("startSubMethod", &GUIManager::startSubMethod, qb::kPrivateCatchAll);

    c.operation("play", &GUIManager::play, qb::kCatchAll);
    c.operation("closeTractorPanel", &GUIManager::closeTractorPanel, qb::kCatchAll);
    // Browsing wraps: with five tractors, next goes from index 4 to 0 and previous from 0 to 4.
    c.operation("nextTractor", &GUIManager::nextTractor, qb::kCatchAll);
    c.operation("previousTractor", &GUIManager::previousTractor, qb::kCatchAll);
    c.operation("purchaseTractor", &GUIManager::purchaseTractor, qb::kCatchAll);
    // Leads from the garage into the route below: it stores the choice, then calls
    // openDifficultyPanel itself.
    c.operation("selectTractor", &GUIManager::selectTractor, qb::kCatchAll);
    // purchaseTractor asks for this by name, 1.5 seconds after showing the warning; without the
    // entry the delayed call would find nothing to run.
    c.operation("closePurchaseWarning", &GUIManager::closePurchaseWarning, qb::kPrivateCatchAll);

    c.operation("unlockLevels", &GUIManager::unlockLevels, qb::kCatchAll);
    c.operation("openDifficultyPanel", &GUIManager::openDifficultyPanel, qb::kCatchAll);
    c.operation("CloseDifficultyPanel", &GUIManager::CloseDifficultyPanel, qb::kCatchAll);
    c.operation("DifficultyNextBtnClick", &GUIManager::DifficultyNextBtnClick, qb::kCatchAll);
    c.operation("openSeasonPanel", &GUIManager::openSeasonPanel, qb::kCatchAll);
    c.operation("EnvironmentNextBtnClick", &GUIManager::EnvironmentNextBtnClick, qb::kCatchAll);
    c.operation("CloseEnvirinmentPanel", &GUIManager::CloseEnvirinmentPanel, qb::kCatchAll);
    c.operation("SeasonNextBtnClick", &GUIManager::SeasonNextBtnClick, qb::kCatchAll);
    c.operation("CloseSeasonPanel", &GUIManager::CloseSeasonPanel, qb::kCatchAll);
    c.operation("TimeNextBtnClick", &GUIManager::TimeNextBtnClick, qb::kCatchAll);
    c.operation("CloseTimePanel", &GUIManager::CloseTimePanel, qb::kCatchAll);
    c.operation("ModeButton", &GUIManager::ModeButton, qb::kCatchAll);
    c.operation("ModeNextButton", &GUIManager::ModeNextButton, qb::kCatchAll);
    // The group panels have one operation per crop with no argument; the int versions,
    // openGroupPanel and closeGroupPanel, stay private and unregistered.
    c.operation("OpenWheatPanel", &GUIManager::OpenWheatPanel, qb::kCatchAll);
    c.operation("OpenCottonPanel", &GUIManager::OpenCottonPanel, qb::kCatchAll);
    c.operation("OpenFlowerPanel", &GUIManager::OpenFlowerPanel, qb::kCatchAll);
    c.operation("OpenSugarPanel", &GUIManager::OpenSugarPanel, qb::kCatchAll);
    c.operation("CloseWheatPanel", &GUIManager::CloseWheatPanel, qb::kCatchAll);
    c.operation("CloseCottonPanel", &GUIManager::CloseCottonPanel, qb::kCatchAll);
    c.operation("CloseFlowerPanel", &GUIManager::CloseFlowerPanel, qb::kCatchAll);
    c.operation("CloseSugarPanel", &GUIManager::CloseSugarPanel, qb::kCatchAll);
    c.operation("CloseModePanel", &GUIManager::CloseModePanel, qb::kCatchAll);
    c.operation("selectLevel", &GUIManager::selectLevel, qb::kCatchAll);
    c.operation("LevelNextBtnClick", &GUIManager::LevelNextBtnClick, qb::kCatchAll);
    c.operation("LoadAds", &GUIManager::LoadAds, qb::kPrivateCatchAll);

    c.operation("OpenStorePanel", &GUIManager::OpenStorePanel, qb::kCatchAll);
    c.operation("CloseStorePanel", &GUIManager::CloseStorePanel, qb::kCatchAll);
    // None of the store operations takes an argument, so another pack size would need a member and
    // an entry of its own.
    c.operation("Store200Ad", &GUIManager::Store200Ad, qb::kCatchAll);
    c.operation("Store500Ad", &GUIManager::Store500Ad, qb::kCatchAll);
    c.operation("Store1000Ad", &GUIManager::Store1000Ad, qb::kCatchAll);
    c.operation("Store200CoinsReward", &GUIManager::Store200CoinsReward, qb::kCatchAll);
    c.operation("Store500CoinsReward", &GUIManager::Store500CoinsReward, qb::kCatchAll);
    c.operation("Store1000CoinsReward", &GUIManager::Store1000CoinsReward, qb::kCatchAll);
    c.operation("StartReward", &GUIManager::StartReward, qb::kCatchAll);
}
