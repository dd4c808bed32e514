#include "game/ads/Ads_Manager.h"

// The manager's body arrives with the ads SDK; until then no scene holds one.
void Ads_Manager::ShowSmallBrivoBannerTL() {}
void Ads_Manager::ShowSmallBrivoBannerTR() {}
void Ads_Manager::HideSmallBrivoBannerTL() {}
void Ads_Manager::HideSmallBrivoBannerTR() {}
void Ads_Manager::ShowLargeBrivoBannerBR() {}
void Ads_Manager::HideLargeBrivoBannerBR() {}
void Ads_Manager::ShowInterstitial() {}
void Ads_Manager::ShowAdIfAvailable() {}
void Ads_Manager::ShowFelmoRewardedVideoAd() {}

void Ads_Manager::reflect(qb::ClassBuilder<Ads_Manager>& c) {
    c.field("videoCondition", &Ads_Manager::videoCondition);
    c.instance(&Ads_Manager::Instance);
}
