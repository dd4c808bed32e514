// Creation, the first frame, the SDK's initialisation with the first request of every format,
// and the two guards the ad operations share.
#include "game/ads/Ads_Manager.h"

#include "platform/Application.h"
#include "platform/Call.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

const qb::TextSetting kBannerId{"ads.banner"};
const qb::TextSetting kInterstitialId{"ads.interstitial"};
const qb::TextSetting kRewardedId{"ads.rewarded"};
const qb::TextSetting kAppOpenId{"ads.appOpen"};
// The SDK maker's public sample units, for the test mode.
const qb::TextSetting kSampleBannerId{"ads.sample.banner"};
const qb::TextSetting kSampleInterstitialId{"ads.sample.interstitial"};
const qb::TextSetting kSampleRewardedId{"ads.sample.rewarded"};
const qb::TextSetting kSampleAppOpenId{"ads.sample.appOpen"};
const qb::FlagSetting kTestMode{"ads.testMode", false};

} // namespace

Ads_Manager::Ads_Manager()
    : bannerSmallTop(qb::Settings::get(kBannerId)),
      bannerSmallTL(bannerSmallTop),
      bannerSmallTR(bannerSmallTop),
      bannerSmallBottom(bannerSmallTop),
      bannerLargeBR(bannerSmallTop),
      interstitialID(qb::Settings::get(kInterstitialId)),
      rewardedID(qb::Settings::get(kRewardedId)),
      AppopenID(qb::Settings::get(kAppOpenId)),
      enableTestMode(qb::Settings::get(kTestMode)) {}

void Ads_Manager::onCreate() {
    // Every manager keeps the screen awake, also one that is about to go.
    qb::Application::setSleepTimeout(qb::Application::kNeverSleep);
    if (Instance.exists() && Instance.tryGet() != this) {
        sceneObject().destroy();
        return;
    }
    Instance.publish(this);
    sceneObject().keepAcrossLoads();
}

void Ads_Manager::onFirstFrame() {
    // A second manager lives on until the end of its first frame; it does nothing meanwhile.
    if (Instance.tryGet() != this) return;
    attachAppStateListener();
    if (enableTestMode) {
        const std::string sampleBanner = qb::Settings::get(kSampleBannerId);
        for (const BannerPlacement& placement : kBannerPlacements) this->*placement.id = sampleBanner;
        interstitialID = qb::Settings::get(kSampleInterstitialId);
        AppopenID = qb::Settings::get(kSampleAppOpenId);
        rewardedID = qb::Settings::get(kSampleRewardedId);
    }
    for (const BannerPlacement& placement : kBannerPlacements) this->*placement.onceLoaded = false;
    if (IsInternetConnection()) {
        InitializeAds();
    } else {
        isAdInitialized = false;
    }
}

// Each format's request stops at its own failure (a malformed identifier, say), so one bad
// identifier turns off its own format and no other.
void Ads_Manager::InitializeAds() {
    qb::call(*this, &Ads_Manager::LoadAd);
    attachAppStateListener();
    isAdInitialized = true;
    // Not waited for: the requests go out at once.
    qb::Ads::initialize(initializationStatusCallback());
    for (void (Ads_Manager::*request)() : {&Ads_Manager::RequestBannerTop, &Ads_Manager::RequestBannerTL,
                                           &Ads_Manager::RequestBannerTR, &Ads_Manager::RequestBannerBottom,
                                           &Ads_Manager::RequestLargeBannerRight, &Ads_Manager::RequestInterstitial})
        qb::call(*this, request);
    try {
        reqRewardedAdVideo = true;
        requestRewardedVideo();
    } catch (const qb::Failure& failure) {
        qb::Log::error("Request Rewarded{0}", failure.what());
    }
}

// Stateless and shared by every initialisation; the outcome does not matter to the manager.
const std::function<void(const qb::Ads::InitializationStatus&)>& Ads_Manager::initializationStatusCallback() {
    static const std::function<void(const qb::Ads::InitializationStatus&)> callback = [](const qb::Ads::InitializationStatus&) {};
    return callback;
}

// Once per run: the first frame subscribes, and the subscription of the initialisation finds
// it made, so one return to the foreground asks for one app-open ad.
void Ads_Manager::attachAppStateListener() {
    if (appStateListener_) return;
    appStateListener_ = qb::Ads::subscribeAppState([this](qb::Ads::AppState state) { OnAppStateChanged(state); });
}

bool Ads_Manager::CheckInitialization() {
    if (isAdInitialized) return true;
    isAdInitialized = false;
    InitializeAds();
    return false;
}

bool Ads_Manager::IsInternetConnection() {
    isInternet = qb::Application::internetReachable();
    return isInternet;
}

qb::Ads::AdRequest Ads_Manager::CreateAdRequest() const { return qb::Ads::AdRequest::Builder().build(); }

void Ads_Manager::OnAppStateChanged(qb::Ads::AppState state) {
    if (state == qb::Ads::AppState::Foreground) ShowAdIfAvailable();
}
