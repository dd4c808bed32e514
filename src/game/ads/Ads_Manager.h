#pragma once
#include "game/ads/VideoCondition.h"

#include "platform/Behaviour.h"
#include "platform/Instance.h"
#include "platform/Reflection.h"

// The one ad manager of the run: banners, interstitial, app-open ad and rewarded videos.
class Ads_Manager : public qb::Behaviour {
public:
    static inline qb::Instance<Ads_Manager> Instance;
    VideoCondition videoCondition = VideoCondition::none;

    void ShowSmallBrivoBannerTL();
    void ShowSmallBrivoBannerTR();
    void HideSmallBrivoBannerTL();
    void HideSmallBrivoBannerTR();
    void ShowLargeBrivoBannerBR();
    void HideLargeBrivoBannerBR();
    void ShowInterstitial();
    void ShowAdIfAvailable();
    void ShowFelmoRewardedVideoAd();

    static void reflect(qb::ClassBuilder<Ads_Manager>& c);
};
