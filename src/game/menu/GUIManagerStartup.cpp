// Menu start-up, the settings and quit panels, the outward links and focus changes.
#include "game/menu/GUIManager.h"

#include "game/ads/Ads_Manager.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/StoreLink.h"

#include "platform/Application.h"
#include "platform/Call.h"
#include "platform/Failure.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/WebAddress.h"

#include <string>

namespace {

const qb::TextSetting kPublisherHome{"publisher.home", "", &qb::WebAddress::isSafe, "an https address"};

constexpr double kLockRefreshDelay = 0.3;

// Shows `on` and hides `off` for a stored 1, the other way round for 0; any other value
// leaves both and the volumes alone.
bool applyToggle(int stored, qb::SceneObject on, qb::SceneObject off) {
    if (stored != 0 && stored != 1) return false;
    on.setActive(stored == 1);
    off.setActive(stored == 0);
    return true;
}

} // namespace

void GUIManager::onFirstFrame() {
    currentTractor = 0;
    if (!qb::Prefs::hasKey(PrefKeys::Sound)) qb::Prefs::setInt(PrefKeys::Sound, 1);
    setSound();
    if (!qb::Prefs::hasKey(PrefKeys::SFX)) qb::Prefs::setInt(PrefKeys::SFX, 1);
    setSFX();
    qb::Prefs::setInt(PrefKeys::Player(1), 1);
    qb::Time::setScale(1);
    totalLevel = locks.size() + 1;
    showBalance();
    callLater("startSubMethod", kLockRefreshDelay);
    if (qb::Prefs::getInt(PrefKeys::PanelShown, 0) == 0) {
        qb::Time::setScale(0);
        StartRewardPanel.setActive(true);
    }
    if (isAppOpen) {
        withAds(&Ads_Manager::ShowAdIfAvailable);
        isAppOpen = false;
    }
    withAds(&Ads_Manager::HideLargeBrivoBannerBR);
    withAds(&Ads_Manager::HideSmallBrivoBannerTL);
    withAds(&Ads_Manager::HideSmallBrivoBannerTR);
    check_controls_Highlight();
    controlNumber = qb::Prefs::getInt(PrefKeys::controls);
}

void GUIManager::startSubMethod() {
    qb::call(*this, &GUIManager::unlockLevels);
    refreshGroupLocks();
}

// Focus keeps the clock it found: a menu frozen behind the first-run reward stays frozen when
// focus returns. A second loss without a return in between keeps the first remembered scale.
void GUIManager::onFocusChange(bool focused) {
    qb::Audio::setPaused(!focused);
    if (!focused) {
        if (!scaleBeforeFocusLoss_) scaleBeforeFocusLoss_ = qb::Time::scale();
        qb::Time::setScale(0);
    } else if (scaleBeforeFocusLoss_) {
        qb::Time::setScale(*scaleBeforeFocusLoss_);
        scaleBeforeFocusLoss_.reset();
    }
}

void GUIManager::soundOn() {
    qb::Prefs::setInt(PrefKeys::Sound, 1);
    setSound();
}

void GUIManager::soundOff() {
    qb::Prefs::setInt(PrefKeys::Sound, 0);
    setSound();
}

// Not in the table: a step of its own, so its failure ends only this step and the caller goes on.
void GUIManager::setSound() {
    qb::catchAll([&] {
        const int stored = qb::Prefs::getInt(PrefKeys::Sound);
        if (applyToggle(stored, mute, sound)) BGSound->volume = static_cast<float>(stored);
    });
}

void GUIManager::SFXOn() {
    qb::Prefs::setInt(PrefKeys::SFX, 1);
    setSFX();
}

void GUIManager::SFXOff() {
    qb::Prefs::setInt(PrefKeys::SFX, 0);
    setSFX();
}

// Not in the table: a step of its own, so its failure ends only this step and the caller goes on.
void GUIManager::setSFX() {
    qb::catchAll([&] {
        const int stored = qb::Prefs::getInt(PrefKeys::SFX);
        if (!applyToggle(stored, SfxOn, SfxOff)) return;
        SFX->volume = static_cast<float>(stored);
        SFXNew->volume = static_cast<float>(stored);
    });
}

void GUIManager::changeControls(int controlNum) {
    controlNumber = controlNum;
    qb::Prefs::setInt(PrefKeys::controls, controlNum);
    check_controls_Highlight();
}

// Not in the table: a step of its own, so its failure ends only this step and the caller goes on.
void GUIManager::check_controls_Highlight() {
    qb::catchAll([&] {
        const int scheme = qb::Prefs::getInt(PrefKeys::controls);
        if (scheme < 0 || scheme > 2) return;
        showPanels({{ButtonsControl, scheme == 0}, {StreeingControl, scheme == 1}, {TiltControl, scheme == 2}});
    });
}

void GUIManager::SettingsPanelOpen() {
    showPanels({{SettingPanel, true}, {mainPanel, false}});
    qb::call(*this, &GUIManager::GarageCamClose);
    withAds(&Ads_Manager::ShowLargeBrivoBannerBR);
}

void GUIManager::SettingsPanelClose() {
    showPanels({{mainPanel, true}, {SettingPanel, false}});
    qb::call(*this, &GUIManager::GarageCamOPen);
    withAds(&Ads_Manager::HideLargeBrivoBannerBR);
}

void GUIManager::quit() {
    showPanels({{quitPanel, true}, {mainPanel, false}});
    qb::call(*this, &GUIManager::GarageCamClose);
    withAds(&Ads_Manager::ShowLargeBrivoBannerBR);
}

void GUIManager::closeQuit() {
    showPanels({{mainPanel, true}, {quitPanel, false}});
    qb::call(*this, &GUIManager::GarageCamOPen);
    withAds(&Ads_Manager::HideLargeBrivoBannerBR);
}

void GUIManager::quitGame() { qb::Application::quit(); }

void GUIManager::GarageCamClose() {
    GarageCam.setActive(false);
}

void GUIManager::GarageCamOPen() {
    GarageCam.setActive(true);
}

void GUIManager::rateUs() { openStorePage(); }

void GUIManager::moreGames() { openStorePage(); }

void GUIManager::openStorePage() {
    if (qb::Application::internetReachable()) qb::Application::openUrl(storeDetailsLink());
}

void GUIManager::privacy() {
    if (qb::Application::internetReachable()) qb::Application::openUrl(qb::Settings::get(kPublisherHome));
}
