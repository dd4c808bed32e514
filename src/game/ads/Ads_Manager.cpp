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

    constexpr qb::OperationDef kBound{.catchAll = true};
    c.operation("ShowSmallBrivoBannerTop", &Ads_Manager::ShowSmallBrivoBannerTop, kBound);
    c.operation("ShowSmallBrivoBannerTL", &Ads_Manager::ShowSmallBrivoBannerTL, kBound);
    c.operation("ShowSmallBrivoBannerTR", &Ads_Manager::ShowSmallBrivoBannerTR, kBound);
    c.operation("ShowSmallBrivoBannerBottom", &Ads_Manager::ShowSmallBrivoBannerBottom, kBound);
    c.operation("ShowLargeBrivoBannerBR", &Ads_Manager::ShowLargeBrivoBannerBR, kBound);
    c.operation("HideSmallBrivoBannerTop", &Ads_Manager::HideSmallBrivoBannerTop, kBound);
    c.operation("HideSmallBrivoBannerTL", &Ads_Manager::HideSmallBrivoBannerTL, kBound);
    c.operation("HideSmallBrivoBannerTR", &Ads_Manager::HideSmallBrivoBannerTR, kBound);
    c.operation("HideSmallBrivoBannerBottom", &Ads_Manager::HideSmallBrivoBannerBottom, kBound);
    c.operation("HideLargeBrivoBannerBR", &Ads_Manager::HideLargeBrivoBannerBR, kBound);
    c.operation("DestroySmallBanner", &Ads_Manager::DestroySmallBanner, kBound);
    c.operation("DestroySmallBannerTL", &Ads_Manager::DestroySmallBannerTL, kBound);
    c.operation("DestroySmallBannerTR", &Ads_Manager::DestroySmallBannerTR, kBound);
    c.operation("DestroyLargeBannerRight", &Ads_Manager::DestroyLargeBannerRight, kBound);
    c.operation("ShowInterstitial", &Ads_Manager::ShowInterstitial, kBound);
    c.operation("LoadAd", &Ads_Manager::LoadAd, kBound);
    c.operation("ShowAdIfAvailable", &Ads_Manager::ShowAdIfAvailable, kBound);
    c.operation("ShowAppOpenAd", &Ads_Manager::ShowAppOpenAd, kBound);
    c.operation("ShowFelmoRewardedVideoAd", &Ads_Manager::ShowFelmoRewardedVideoAd, kBound);
    c.operation("UserChoseToWatchAd", &Ads_Manager::UserChoseToWatchAd, kBound);
    c.operation("GetReward", &Ads_Manager::GetReward, kBound);
    c.operation("GetReward_Failed", &Ads_Manager::GetReward_Failed, kBound);
    c.operation("Remove_No_Ad_Panel_arcade", &Ads_Manager::Remove_No_Ad_Panel_arcade, kBound);
    c.operation("checkNo_AdWarnign", &Ads_Manager::checkNo_AdWarnign, kBound);

    // Private: reached only by delayed calls.
    constexpr qb::OperationDef kPrivate{.isPublic = false};
    c.operation("InitializeAds", &Ads_Manager::InitializeAds, kPrivate);
    c.operation("RequestBannerTop", &Ads_Manager::RequestBannerTop, kPrivate);
    c.operation("RequestBannerTL", &Ads_Manager::RequestBannerTL, kPrivate);
    c.operation("RequestBannerTR", &Ads_Manager::RequestBannerTR, kPrivate);
    c.operation("RequestBannerBottom", &Ads_Manager::RequestBannerBottom, kPrivate);
    c.operation("RequestLargeBannerRight", &Ads_Manager::RequestLargeBannerRight, kPrivate);
    c.operation("RequestInterstitial", &Ads_Manager::RequestInterstitial, kPrivate);
    c.operation("RequestReward", &Ads_Manager::RequestReward, kPrivate);

    c.instance(&Ads_Manager::Instance);
}
