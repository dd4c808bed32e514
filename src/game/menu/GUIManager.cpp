// The controller's table for scene data, bindings and delayed calls, and what every concern
// shares. Each operation runs its steps inside the catch-all: the first failing step ends it
// silently and keeps the steps already done.
#include "game/menu/GUIManager.h"

#include "game/ads/Ads_Manager.h"
#include "game/shell/PrefKeys.h"

#include "platform/Prefs.h"

#include <string>

void GUIManager::onCreate() { instance.publish(this); }

void GUIManager::showPanels(std::initializer_list<PanelStep> steps) {
    for (const PanelStep& step : steps) step.panel.setActive(step.active);
}

void GUIManager::withAds(void (Ads_Manager::*call)()) {
    if (Ads_Manager* ads = Ads_Manager::Instance.tryGet()) (ads->*call)();
}

void GUIManager::showBalance() { coin_collect->text = std::to_string(qb::Prefs::getInt(PrefKeys::coin_collect)); }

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
    c.staticField<&GUIManager::totalLevel>("totalLevel");
    c.staticField<&GUIManager::isAppOpen>("isAppOpen");
    c.instance(&GUIManager::instance);

    c.operation("soundOn", &GUIManager::soundOn);
    c.operation("soundOff", &GUIManager::soundOff);
    c.operation("SFXOn", &GUIManager::SFXOn);
    c.operation("SFXOff", &GUIManager::SFXOff);
    c.operation("changeControls", &GUIManager::changeControls);
    c.operation("SettingsPanelOpen", &GUIManager::SettingsPanelOpen);
    c.operation("SettingsPanelClose", &GUIManager::SettingsPanelClose);
    c.operation("quit", &GUIManager::quit);
    c.operation("closeQuit", &GUIManager::closeQuit);
    c.operation("quitGame", &GUIManager::quitGame);
    c.operation("GarageCamClose", &GUIManager::GarageCamClose);
    c.operation("GarageCamOPen", &GUIManager::GarageCamOPen);
    c.operation("rateUs", &GUIManager::rateUs);
    c.operation("privacy", &GUIManager::privacy);
    c.operation("moreGames", &GUIManager::moreGames);
    c.operation("startSubMethod", &GUIManager::startSubMethod, {.isPublic = false});

    c.operation("play", &GUIManager::play);
    c.operation("closeTractorPanel", &GUIManager::closeTractorPanel);
    c.operation("nextTractor", &GUIManager::nextTractor);
    c.operation("previousTractor", &GUIManager::previousTractor);
    c.operation("purchaseTractor", &GUIManager::purchaseTractor);
    c.operation("selectTractor", &GUIManager::selectTractor);
    c.operation("closePurchaseWarning", &GUIManager::closePurchaseWarning, {.isPublic = false});

    c.operation("unlockLevels", &GUIManager::unlockLevels);
    c.operation("openDifficultyPanel", &GUIManager::openDifficultyPanel);
    c.operation("CloseDifficultyPanel", &GUIManager::CloseDifficultyPanel);
    c.operation("DifficultyNextBtnClick", &GUIManager::DifficultyNextBtnClick);
    c.operation("openSeasonPanel", &GUIManager::openSeasonPanel);
    c.operation("EnvironmentNextBtnClick", &GUIManager::EnvironmentNextBtnClick);
    c.operation("CloseEnvirinmentPanel", &GUIManager::CloseEnvirinmentPanel);
    c.operation("SeasonNextBtnClick", &GUIManager::SeasonNextBtnClick);
    c.operation("CloseSeasonPanel", &GUIManager::CloseSeasonPanel);
    c.operation("TimeNextBtnClick", &GUIManager::TimeNextBtnClick);
    c.operation("CloseTimePanel", &GUIManager::CloseTimePanel);
    c.operation("ModeButton", &GUIManager::ModeButton);
    c.operation("ModeNextButton", &GUIManager::ModeNextButton);
    c.operation("OpenWheatPanel", &GUIManager::OpenWheatPanel);
    c.operation("OpenCottonPanel", &GUIManager::OpenCottonPanel);
    c.operation("OpenFlowerPanel", &GUIManager::OpenFlowerPanel);
    c.operation("OpenSugarPanel", &GUIManager::OpenSugarPanel);
    c.operation("CloseWheatPanel", &GUIManager::CloseWheatPanel);
    c.operation("CloseCottonPanel", &GUIManager::CloseCottonPanel);
    c.operation("CloseFlowerPanel", &GUIManager::CloseFlowerPanel);
    c.operation("CloseSugarPanel", &GUIManager::CloseSugarPanel);
    c.operation("CloseModePanel", &GUIManager::CloseModePanel);
    c.operation("selectLevel", &GUIManager::selectLevel);
    c.operation("LevelNextBtnClick", &GUIManager::LevelNextBtnClick);
    c.operation("LoadAds", &GUIManager::LoadAds, {.isPublic = false});

    c.operation("OpenStorePanel", &GUIManager::OpenStorePanel);
    c.operation("CloseStorePanel", &GUIManager::CloseStorePanel);
    c.operation("Store200Ad", &GUIManager::Store200Ad);
    c.operation("Store500Ad", &GUIManager::Store500Ad);
    c.operation("Store1000Ad", &GUIManager::Store1000Ad);
    c.operation("Store200CoinsReward", &GUIManager::Store200CoinsReward);
    c.operation("Store500CoinsReward", &GUIManager::Store500CoinsReward);
    c.operation("Store1000CoinsReward", &GUIManager::Store1000CoinsReward);
    c.operation("StartReward", &GUIManager::StartReward);
}
