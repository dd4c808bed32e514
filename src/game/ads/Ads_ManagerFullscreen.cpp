// The interstitial of the game's transitions and the app-open ad of the menu's first start and
// of every return to the foreground. Each keeps one ad at a time and loads the next only after
// the last one was used.
#include "game/ads/Ads_Manager.h"

#include "platform/Application.h"
#include "platform/Log.h"

void Ads_Manager::RequestInterstitial() {
    interstitial = qb::Ads::InterstitialAd::create(interstitialID);
    interstitial.onClosed([this] { HandleInterstitialClosed(); });
    interstitial.onLoaded([this] { loadSucceeded(kInterstitialLoad); });
    interstitial.onLoadFailed([this](const qb::Ads::AdError&) { loadFailed(kInterstitialLoad); });
    interstitial.load(CreateAdRequest());
}

// No pacing: what limits the count is that a new interstitial loads only after one closed.
void Ads_Manager::ShowInterstitial() {
    if (!IsInternetConnection()) return;
    if (!CheckInitialization()) return;
    qb::Log::info("Interstitial asked for");
    if (!interstitial || !interstitial.isLoaded()) return;
    interstitialShowing_ = true;
    interstitial.show();
}

void Ads_Manager::HandleInterstitialClosed() {
    interstitialShowing_ = false;
    RequestInterstitial();
}

void Ads_Manager::LoadAd() {
    // A load still under way is dropped with its callback: one app-open load at a time.
    appOpenLoad_ = qb::Ads::AppOpenAd::load(AppopenID, qb::Ads::ScreenOrientation::LandscapeLeft, qb::Ads::AdRequest::Builder().build(),
                                            [this](qb::Ads::AppOpenAd ad, const std::optional<qb::Ads::AdError>& error) {
                                                onAppOpenLoaded(std::move(ad), error);
                                            });
}

void Ads_Manager::onAppOpenLoaded(qb::Ads::AppOpenAd ad, const std::optional<qb::Ads::AdError>& error) {
    if (error) {
        qb::Log::info("Failed to load the ad. (reason: {0})", error->message);
        loadFailed(kAppOpenLoad);
        return;
    }
    adAppOpen = std::move(ad);
    appOpenHandlersRegistered_ = false;
    loadSucceeded(kAppOpenLoad);
}

// No expiry: an ad loaded long ago counts.
bool Ads_Manager::IsAdAvailable() const { return static_cast<bool>(adAppOpen); }

void Ads_Manager::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd) return;
    // Once per ad, so each of its events runs its handler once however often it is shown.
    if (!appOpenHandlersRegistered_) {
        adAppOpen.onDismissed([this] { HandleAdDidDismissFullScreenContent(); });
        adAppOpen.onFailedToPresent([this](const qb::Ads::AdError& error) { HandleAdFailedToPresentFullScreenContent(error); });
        adAppOpen.onPresented([this] { HandleAdDidPresentFullScreenContent(); });
        adAppOpen.onImpression([this] { HandleAdDidRecordImpression(); });
        adAppOpen.onPaid([this](const qb::Ads::AdValue& value) { HandlePaidEventAppOpen(value); });
        appOpenHandlersRegistered_ = true;
    }
    adAppOpen.show();
}

void Ads_Manager::ShowAppOpenAd() { ShowAdIfAvailable(); }

void Ads_Manager::HandleAdDidPresentFullScreenContent() {
    qb::Log::info("Displayed app open ad");
    isShowingAd = true;
}

void Ads_Manager::HandleAdDidDismissFullScreenContent() {
    qb::Log::info("Closed app open ad");
    adAppOpen = {};
    isShowingAd = false;
    LoadAd();
}

void Ads_Manager::HandleAdFailedToPresentFullScreenContent(const qb::Ads::AdError& error) {
    qb::Log::info("Failed to present the ad (reason: {0})", error.message);
    adAppOpen = {};
    LoadAd();
}

void Ads_Manager::HandleAdDidRecordImpression() { qb::Log::info("Recorded ad impression"); }

void Ads_Manager::HandlePaidEventAppOpen(const qb::Ads::AdValue& value) {
    qb::Log::info("Received paid event. (currency: {0}, value: {1}", value.currencyCode, value.value);
}
