// The manager's table for scene data, bindings, delayed calls and the driver.
#include "game/ads/Ads_Manager.h"

// Describes the class to the builder by pairing text names with member pointers. No manager object
// is involved, so nothing here reads or changes a live one. The names are plain strings which the
// compiler does not compare with the members: a renamed member still builds under its old text,
// and a changed text breaks whatever refers to it. A new member that must be reachable by name
// needs its own line here.
void Ads_Manager::reflect(qb::ClassBuilder<Ads_Manager>& c) {
    // No type is written down, because the builder can take it from the member pointer; changing a
    // member's type therefore changes what its entry stands for without any edit here.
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
    // Running state is listed along with the settings above it, so these flags can be reached by
    // name just as the identifiers can.
    c.field("isShowingAd", &Ads_Manager::isShowingAd);
    c.field("enableTestMode", &Ads_Manager::enableTestMode);
    // Each of the five banners has a flag of its own, so the order of the lines does not matter
    // but the pairing of name and member does.
    c.field("SmallBannerOnceLoaded", &Ads_Manager::SmallBannerOnceLoaded);
    c.field("SmallBannerOnceLoadedTL", &Ads_Manager::SmallBannerOnceLoadedTL);
    c.field("SmallBannerOnceLoadedTR", &Ads_Manager::SmallBannerOnceLoadedTR);
    c.field("SmallBannerOnceLoadedBottom", &Ads_Manager::SmallBannerOnceLoadedBottom);
    c.field("LargeBannerOnceLoaded", &Ads_Manager::LargeBannerOnceLoaded);
    c.field("isInternet", &Ads_Manager::isInternet);
    c.field("isAdInitialized", &Ads_Manager::isAdInitialized);
    c.field("reqRewardedAdVideo", &Ads_Manager::reqRewardedAdVideo);

    // An ad step stops at its own failure and says so; whoever asked for it goes on.
    constexpr qb::OperationDef kOwnFailure{.logsFailure = true};
    // Differs from kOwnFailure only in isPublic. Whatever neither constant names keeps the default
    // from OperationDef, so a change to those defaults reaches every operation below.
    constexpr qb::OperationDef kPrivateOwnFailure{.isPublic = false, .logsFailure = true};
    // The show and hide operations come as one pair per banner place, under the public definition,
    // so a binding can name them.
    c.operation("ShowSmallBrivoBannerTop", &Ads_Manager::ShowSmallBrivoBannerTop, kOwnFailure);
    c.operation("ShowSmallBrivoBannerTL", &Ads_Manager::ShowSmallBrivoBannerTL, kOwnFailure);
    c.operation("ShowSmallBrivoBannerTR", &Ads_Manager::ShowSmallBrivoBannerTR, kOwnFailure);
    c.operation("ShowSmallBrivoBannerBottom", &Ads_Manager::ShowSmallBrivoBannerBottom, kOwnFailure);
    c.operation("ShowLargeBrivoBannerBR", &Ads_Manager::ShowLargeBrivoBannerBR, kOwnFailure);
    c.operation("HideSmallBrivoBannerTop", &Ads_Manager::HideSmallBrivoBannerTop, kOwnFailure);
    c.operation("HideSmallBrivoBannerTL", &Ads_Manager::HideSmallBrivoBannerTL, kOwnFailure);
    c.operation("HideSmallBrivoBannerTR", &Ads_Manager::HideSmallBrivoBannerTR, kOwnFailure);
    c.operation("HideSmallBrivoBannerBottom", &Ads_Manager::HideSmallBrivoBannerBottom, kOwnFailure);
    c.operation("HideLargeBrivoBannerBR", &Ads_Manager::HideLargeBrivoBannerBR, kOwnFailure);
    c.operation("DestroySmallBanner", &Ads_Manager::DestroySmallBanner, kOwnFailure);
    c.operation("DestroySmallBannerTL", &Ads_Manager::DestroySmallBannerTL, kOwnFailure);
    c.operation("DestroySmallBannerTR", &Ads_Manager::DestroySmallBannerTR, kOwnFailure);
    c.operation("DestroyLargeBannerRight", &Ads_Manager::DestroyLargeBannerRight, kOwnFailure);
    // Every operation passes one of the two constants explicitly; one added without it would get
    // whatever the builder assumes, and might not log its own failure.
    c.operation("ShowInterstitial", &Ads_Manager::ShowInterstitial, kOwnFailure);
    c.operation("LoadAd", &Ads_Manager::LoadAd, kOwnFailure);
    c.operation("ShowAdIfAvailable", &Ads_Manager::ShowAdIfAvailable, kOwnFailure);
    c.operation("ShowAppOpenAd", &Ads_Manager::ShowAppOpenAd, kOwnFailure);
    c.operation("ShowFelmoRewardedVideoAd", &Ads_Manager::ShowFelmoRewardedVideoAd, kOwnFailure);
    c.operation("UserChoseToWatchAd", &Ads_Manager::UserChoseToWatchAd, kOwnFailure);
    c.operation("GetReward", &Ads_Manager::GetReward, kOwnFailure);
    c.operation("GetReward_Failed", &Ads_Manager::GetReward_Failed, kOwnFailure);
    c.operation("Remove_No_Ad_Panel_arcade", &Ads_Manager::Remove_No_Ad_Panel_arcade, kOwnFailure);
    // The text repeats the member's spelling letter for letter; correcting it only here would cut
    // off any data that uses the name.
    c.operation("checkNo_AdWarnign", &Ads_Manager::checkNo_AdWarnign, kOwnFailure);

    // Private: reached only by delayed calls.
    c.operation("InitializeAds", &Ads_Manager::InitializeAds, kPrivateOwnFailure);
    // A delayed call finds its target by text, so even these private steps need an entry; without
    // one the call would have nothing to resolve to.
    c.operation("RequestBannerTop", &Ads_Manager::RequestBannerTop, kPrivateOwnFailure);
    c.operation("RequestBannerTL", &Ads_Manager::RequestBannerTL, kPrivateOwnFailure);
    c.operation("RequestBannerTR", &Ads_Manager::RequestBannerTR, kPrivateOwnFailure);
    c.operation("RequestBannerBottom", &Ads_Manager::RequestBannerBottom, kPrivateOwnFailure);
    c.operation("RequestLargeBannerRight", &Ads_Manager::RequestLargeBannerRight, kPrivateOwnFailure);
    c.operation("RequestInterstitial", &Ads_Manager::RequestInterstitial, kPrivateOwnFailure);
    c.operation("RequestReward", &Ads_Manager::RequestReward, kPrivateOwnFailure);

    // Passes the address of Instance and not a value, so the registration does not depend on a
    // manager existing when reflect runs.
    c.instance(&Ads_Manager::Instance);
}
