// The manager's table for scene data, bindings, delayed calls and the driver.
#include "game/ads/Ads_Manager.h"

void Ads_Manager::reflect(qb::ClassBuilder<Ads_Manager>& c) {
    c.field("videoCondition", &Ads_Manager::videoCondition);
    c.field("bannerSmallTop", &Ads_Manager::bannerSmallTop);
    c.field("bannerSmallTL", &Ads_Manager::bannerSmallTL);
    c.field("bannerSmallTR", &Ads_Manager::bannerSmallTR);
    c.field("bannerSmallBottom", &Ads_Manager::bannerSmallBottom);
    c.field("bannerLargeBR", &Ads_Manager::bannerLargeBR);
    c.field("bannerSmallPositionTop", &Ads_Manager::bannerSmallPositionTop);
    c.field("bannerSmallPositionTL", &Ads_Manager::bannerSmallPositionTL);
    c.field("bannerSmallPositionTR", &Ads_Manager::bannerSmallPositionTR);
    c.field("bannerSmallPositionBottom", &Ads_Manager::bannerSmallPositionBottom);
    c.field("bannerLargePositionRight", &Ads_Manager::bannerLargePositionRight);
    c.field("interstitialID", &Ads_Manager::interstitialID);
    c.field("rewardedID", &Ads_Manager::rewardedID);
    c.field("AppopenID", &Ads_Manager::AppopenID);
    c.field("isShowingAd", &Ads_Manager::isShowingAd);
    c.field("enableTestMode", &Ads_Manager::enableTestMode);
    c.field("SmallBannerOnceLoaded", &Ads_Manager::SmallBannerOnceLoaded);
    c.field("SmallBannerOnceLoadedTL", &Ads_Manager::SmallBannerOnceLoadedTL);
    c.field("SmallBannerOnceLoadedTR", &Ads_Manager::SmallBannerOnceLoadedTR);
    c.field("SmallBannerOnceLoadedBottom", &Ads_Manager::SmallBannerOnceLoadedBottom);
    c.field("LargeBannerOnceLoaded", &Ads_Manager::LargeBannerOnceLoaded);
    c.field("isInternet", &Ads_Manager::isInternet);
    c.field("isAdInitialized", &Ads_Manager::isAdInitialized);
    c.field("reqRewardedAdVideo", &Ads_Manager::reqRewardedAdVideo);

    c.operation("ShowSmallBrivoBannerTop", &Ads_Manager::ShowSmallBrivoBannerTop, qb::kCatchAll);
    c.operation("ShowSmallBrivoBannerTL", &Ads_Manager::ShowSmallBrivoBannerTL, qb::kCatchAll);
    c.operation("ShowSmallBrivoBannerTR", &Ads_Manager::ShowSmallBrivoBannerTR, qb::kCatchAll);
    c.operation("ShowSmallBrivoBannerBottom", &Ads_Manager::ShowSmallBrivoBannerBottom, qb::kCatchAll);
    c.operation("ShowLargeBrivoBannerBR", &Ads_Manager::ShowLargeBrivoBannerBR, qb::kCatchAll);
    c.operation("HideSmallBrivoBannerTop", &Ads_Manager::HideSmallBrivoBannerTop, qb::kCatchAll);
    c.operation("HideSmallBrivoBannerTL", &Ads_Manager::HideSmallBrivoBannerTL, qb::kCatchAll);
    c.operation("HideSmallBrivoBannerTR", &Ads_Manager::HideSmallBrivoBannerTR, qb::kCatchAll);
    c.operation("HideSmallBrivoBannerBottom", &Ads_Manager::HideSmallBrivoBannerBottom, qb::kCatchAll);
    c.operation("HideLargeBrivoBannerBR", &Ads_Manager::HideLargeBrivoBannerBR, qb::kCatchAll);
    c.operation("DestroySmallBanner", &Ads_Manager::DestroySmallBanner, qb::kCatchAll);
    c.operation("DestroySmallBannerTL", &Ads_Manager::DestroySmallBannerTL, qb::kCatchAll);
    c.operation("DestroySmallBannerTR", &Ads_Manager::DestroySmallBannerTR, qb::kCatchAll);
    c.operation("DestroyLargeBannerRight", &Ads_Manager::DestroyLargeBannerRight, qb::kCatchAll);
    c.operation("ShowInterstitial", &Ads_Manager::ShowInterstitial, qb::kCatchAll);
    c.operation("LoadAd", &Ads_Manager::LoadAd, qb::kCatchAll);
    c.operation("ShowAdIfAvailable", &Ads_Manager::ShowAdIfAvailable, qb::kCatchAll);
    c.operation("ShowAppOpenAd", &Ads_Manager::ShowAppOpenAd, qb::kCatchAll);
    c.operation("ShowFelmoRewardedVideoAd", &Ads_Manager::ShowFelmoRewardedVideoAd, qb::kCatchAll);
    c.operation("UserChoseToWatchAd", &Ads_Manager::UserChoseToWatchAd, qb::kCatchAll);
    c.operation("GetReward", &Ads_Manager::GetReward, qb::kCatchAll);
    c.operation("GetReward_Failed", &Ads_Manager::GetReward_Failed, qb::kCatchAll);
    c.operation("Remove_No_Ad_Panel_arcade", &Ads_Manager::Remove_No_Ad_Panel_arcade, qb::kCatchAll);
    c.operation("checkNo_AdWarnign", &Ads_Manager::checkNo_AdWarnign, qb::kCatchAll);

    // Private: reached only by delayed calls.
    c.operation("InitializeAds", &Ads_Manager::InitializeAds, qb::kPrivate);
    c.operation("RequestBannerTop", &Ads_Manager::RequestBannerTop, qb::kPrivate);
    c.operation("RequestBannerTL", &Ads_Manager::RequestBannerTL, qb::kPrivate);
    c.operation("RequestBannerTR", &Ads_Manager::RequestBannerTR, qb::kPrivate);
    c.operation("RequestBannerBottom", &Ads_Manager::RequestBannerBottom, qb::kPrivate);
    c.operation("RequestLargeBannerRight", &Ads_Manager::RequestLargeBannerRight, qb::kPrivate);
    c.operation("RequestInterstitial", &Ads_Manager::RequestInterstitial, qb::kPrivate);
    c.operation("RequestReward", &Ads_Manager::RequestReward, qb::kPrivate);

    c.instance(&Ads_Manager::Instance);
}
