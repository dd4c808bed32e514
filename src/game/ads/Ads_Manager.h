#pragma once
#include "game/ads/VideoCondition.h"

#include "platform/AdsSdk.h"
#include "platform/Behaviour.h"
#include "platform/Instance.h"
#include "platform/Reflection.h"
#include "platform/Routine.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// The one ad manager of the run: banners, interstitial, app-open ad and rewarded videos. By
// concern: set-up and the two guards (Ads_ManagerSetup.cpp), the five banner placements
// (Ads_ManagerBanners.cpp), the interstitial and the app-open ad (Ads_ManagerFullscreen.cpp),
// rewarded videos and their rewards (Ads_ManagerRewarded.cpp), the retry of failed loads
// (Ads_ManagerRetry.cpp), and the class's table (Ads_Manager.cpp).
class Ads_Manager : public qb::Behaviour {
public:
    qb::Ads::AppOpenAd adAppOpen;
    VideoCondition videoCondition = VideoCondition::none;
    static inline qb::Instance<Ads_Manager> Instance;
    std::string bannerSmallTop, bannerSmallTL, bannerSmallTR, bannerSmallBottom, bannerLargeBR;
    qb::Ads::AdPosition bannerSmallPositionTop = qb::Ads::AdPosition::Top;
    qb::Ads::AdPosition bannerSmallPositionTL = qb::Ads::AdPosition::TopLeft;
    qb::Ads::AdPosition bannerSmallPositionTR = qb::Ads::AdPosition::TopRight;
    qb::Ads::AdPosition bannerSmallPositionBottom = qb::Ads::AdPosition::Bottom;
    qb::Ads::AdPosition bannerLargePositionRight = qb::Ads::AdPosition::BottomRight;
    std::string interstitialID;
    std::string rewardedID;
    std::string AppopenID;
    bool isShowingAd = false;
    bool enableTestMode = false;   // set in the scene data
    qb::Ads::BannerView smallbannerView, smallbannerViewTL, smallbannerViewTR, smallbannerViewBottom, largebannerViewRight;
    qb::Ads::InterstitialAd interstitial;
    qb::Ads::RewardedAd rewardedAd;
    bool SmallBannerOnceLoaded = false;
    bool SmallBannerOnceLoadedTL = false;
    bool SmallBannerOnceLoadedTR = false;
    bool SmallBannerOnceLoadedBottom = false;
    bool LargeBannerOnceLoaded = false;
    bool isInternet = false;         // every reachability check writes it; nothing reads it
    bool isAdInitialized = false;
    bool reqRewardedAdVideo = false; // a rewarded-video request is due

    // The identifiers and the test-mode switch start from the build's settings.
    Ads_Manager();

    void onCreate() override;
    void onFirstFrame() override;

    // The two guards.
    bool CheckInitialization();
    bool IsInternetConnection();
    void OnAppStateChanged(qb::Ads::AppState state);

    // Banners.
    void ShowSmallBrivoBannerTop();
    void ShowSmallBrivoBannerTL();
    void ShowSmallBrivoBannerTR();
    void ShowSmallBrivoBannerBottom();
    void ShowLargeBrivoBannerBR();
    void HideSmallBrivoBannerTop();
    void HideSmallBrivoBannerTL();
    void HideSmallBrivoBannerTR();
    void HideSmallBrivoBannerBottom();
    void HideLargeBrivoBannerBR();
    void DestroySmallBanner();
    void DestroySmallBannerTL();
    void DestroySmallBannerTR();
    void DestroyLargeBannerRight();
    void HandleAdLoadedTop();
    void HandleAdLoadedTL();
    void HandleAdLoadedTR();
    void HandleAdLoadedBottom();
    void HandleLargeBannerAdLoaded();

    // Interstitial and app-open ad.
    void ShowInterstitial();
    void HandleInterstitialClosed();
    void LoadAd();
    void ShowAdIfAvailable();
    void ShowAppOpenAd();

    // Rewarded videos.
    void ShowFelmoRewardedVideoAd();
    void UserChoseToWatchAd();
    void HandleRewardedAdFailedToShow(const qb::Ads::AdError& error);
    void HandleUserEarnedReward(const qb::Ads::Reward& reward);
    void HandleRewardedAdClosed();
    void GetReward();
    void GetReward_Failed();
    void Remove_No_Ad_Panel_arcade();
    void checkNo_AdWarnign();
    // A rewarded video, an interstitial or the app-open ad is on screen.
    bool fullScreenAdShowing() const;

    static void reflect(qb::ClassBuilder<Ads_Manager>& c);

private:
    // What the five placements differ in.
    struct BannerPlacement {
        std::string Ads_Manager::*id;
        qb::Ads::AdPosition Ads_Manager::*position;
        qb::Ads::BannerView Ads_Manager::*view;
        bool Ads_Manager::*onceLoaded;
        void (Ads_Manager::*loadedHandler)();
        qb::Ads::AdSize size;
    };
    enum Placement : std::size_t { kTop, kTopLeft, kTopRight, kBottom, kBottomRight, kPlacements };
    static const std::array<BannerPlacement, kPlacements> kBannerPlacements;

    // Every load that can fail and be tried again: the five placements, then the full-screen formats.
    enum AdLoad : std::size_t { kInterstitialLoad = kPlacements, kRewardedLoad, kAppOpenLoad, kAdLoads };
    struct LoadRetry {
        int failuresInARow = 0;
        bool pending = false;
    };

    void InitializeAds();
    qb::Ads::AdRequest CreateAdRequest() const;
    void attachAppStateListener();
    static const std::function<void(const qb::Ads::InitializationStatus&)>& initializationStatusCallback();

    void RequestBannerTop();
    void RequestBannerTL();
    void RequestBannerTR();
    void RequestBannerBottom();
    void RequestLargeBannerRight();
    void requestBanner(Placement placement);
    void showBanner(Placement placement);
    void hideBanner(Placement placement);
    void destroyBanner(Placement placement);

    void RequestInterstitial();
    bool IsAdAvailable() const;
    void onAppOpenLoaded(qb::Ads::AppOpenAd ad, const std::optional<qb::Ads::AdError>& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const qb::Ads::AdError& error);
    void HandleAdDidRecordImpression();
    void HandlePaidEventAppOpen(const qb::Ads::AdValue& value);

    void RequestReward();
    void requestRewardedVideo();   // RequestReward's steps, its failure left to the caller
    void showRewardedIfLoaded();
    qb::Routine giveReward(VideoCondition pack);
    void payPack(VideoCondition pack);

    void loadSucceeded(AdLoad load);
    void loadFailed(AdLoad load);
    qb::Routine retryLoad(AdLoad load, double seconds);
    void reload(AdLoad load);

    qb::Ads::AppStateSubscription appStateListener_;
    qb::Ads::AppOpenLoad appOpenLoad_;
    bool appOpenHandlersRegistered_ = false;   // on the ad now in adAppOpen
    VideoCondition videoShownFor_ = VideoCondition::none;   // the pack of the video on screen
    bool rewardedShowing_ = false;
    bool interstitialShowing_ = false;
    std::array<LoadRetry, kAdLoads> retries_{};
};
