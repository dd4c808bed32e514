// The five banner placements: each view is made, loaded and hidden once at initialisation; the
// game only shows and hides it after that.
#include "game/ads/Ads_Manager.h"

// Runs the five banner placements through four shared routines, request, show, hide and destroy,
// with a table of member pointers supplying what differs between them. A row is found by its
// Placement value, so the rows must keep the enum's order. The view's loaded callback raises the
// placement's once-loaded flag, and show and hide leave the view alone until that flag is set. The
// same placement number, cast to AdLoad, selects the retry record of its loads.
const std::array<Ads_Manager::BannerPlacement, Ads_Manager::kPlacements> Ads_Manager::kBannerPlacements{{
    {&Ads_Manager::bannerSmallTop, &Ads_Manager::bannerSmallPositionTop, &Ads_Manager::smallbannerView,
     &Ads_Manager::SmallBannerOnceLoaded, &Ads_Manager::HandleAdLoadedTop, qb::Ads::kStandardBanner},
    {&Ads_Manager::bannerSmallTL, &Ads_Manager::bannerSmallPositionTL, &Ads_Manager::smallbannerViewTL,
     &Ads_Manager::SmallBannerOnceLoadedTL, &Ads_Manager::HandleAdLoadedTL, qb::Ads::kStandardBanner},
    {&Ads_Manager::bannerSmallTR, &Ads_Manager::bannerSmallPositionTR, &Ads_Manager::smallbannerViewTR,
     &Ads_Manager::SmallBannerOnceLoadedTR, &Ads_Manager::HandleAdLoadedTR, qb::Ads::kStandardBanner},
    {&Ads_Manager::bannerSmallBottom, &Ads_Manager::bannerSmallPositionBottom, &Ads_Manager::smallbannerViewBottom,
     &Ads_Manager::SmallBannerOnceLoadedBottom, &Ads_Manager::HandleAdLoadedBottom, qb::Ads::kStandardBanner},
    {&Ads_Manager::bannerLargeBR, &Ads_Manager::bannerLargePositionRight, &Ads_Manager::largebannerViewRight,
     &Ads_Manager::LargeBannerOnceLoaded, &Ads_Manager::HandleLargeBannerAdLoaded, qb::Ads::kMediumRectangle},
}};

// One parameterless method per placement, so InitializeAds can go through them as member pointers
// and contain each one's failure separately.
void Ads_Manager::RequestBannerTop() { requestBanner(kTop); }
void Ads_Manager::RequestBannerTL() { requestBanner(kTopLeft); }
void Ads_Manager::RequestBannerTR() { requestBanner(kTopRight); }
void Ads_Manager::RequestBannerBottom() { requestBanner(kBottom); }
void Ads_Manager::RequestLargeBannerRight() { requestBanner(kBottomRight); }

void Ads_Manager::ShowSmallBrivoBannerTop() { showBanner(kTop); }
void Ads_Manager::ShowSmallBrivoBannerTL() { showBanner(kTopLeft); }
void Ads_Manager::ShowSmallBrivoBannerTR() { showBanner(kTopRight); }
void Ads_Manager::ShowSmallBrivoBannerBottom() { showBanner(kBottom); }
void Ads_Manager::ShowLargeBrivoBannerBR() { showBanner(kBottomRight); }

void Ads_Manager::HideSmallBrivoBannerTop() { hideBanner(kTop); }
void Ads_Manager::HideSmallBrivoBannerTL() { hideBanner(kTopLeft); }
void Ads_Manager::HideSmallBrivoBannerTR() { hideBanner(kTopRight); }
void Ads_Manager::HideSmallBrivoBannerBottom() { hideBanner(kBottom); }
void Ads_Manager::HideLargeBrivoBannerBR() { hideBanner(kBottomRight); }

void Ads_Manager::DestroySmallBanner() { destroyBanner(kTop); }
void Ads_Manager::DestroySmallBannerTL() { destroyBanner(kTopLeft); }
void Ads_Manager::DestroySmallBannerTR() { destroyBanner(kTopRight); }
void Ads_Manager::DestroyLargeBannerRight() { destroyBanner(kBottomRight); }

// Reached through the table's loadedHandler when a load succeeds; a later failed load leaves the
// flag set.
void Ads_Manager::HandleAdLoadedTop() { SmallBannerOnceLoaded = true; }
void Ads_Manager::HandleAdLoadedTL() { SmallBannerOnceLoadedTL = true; }
void Ads_Manager::HandleAdLoadedTR() { SmallBannerOnceLoadedTR = true; }
void Ads_Manager::HandleAdLoadedBottom() { SmallBannerOnceLoadedBottom = true; }
void Ads_Manager::HandleLargeBannerAdLoaded() { LargeBannerOnceLoaded = true; }

// At most once per run: a placement that holds a view, even a destroyed one, is not requested again.
void Ads_Manager::requestBanner(Placement placement) {
    const BannerPlacement& banner = kBannerPlacements[placement];
    qb::Ads::BannerView& view = this->*banner.view;
    if (view) return;
    view = qb::Ads::BannerView::create(this->*banner.id, banner.size, this->*banner.position);
    // Both handlers are attached before load() so that no result is missed, and they capture the
    // placement by value because they run after this method has returned.
    view.onLoaded([this, placement] {
        (this->*kBannerPlacements[placement].loadedHandler)();
        // The cast holds because AdLoad's own values start at kPlacements: kBottomRight is 4 and
        // kInterstitialLoad is 5.
        loadSucceeded(static_cast<AdLoad>(placement));
    });
    // The retry loads this same view again instead of coming back here, where the check for an
    // existing view would return early.
    view.onLoadFailed([this, placement](const qb::Ads::AdError&) { loadFailed(static_cast<AdLoad>(placement)); });
    view.load(CreateAdRequest());
    view.hide();
}

// A show before the first load does nothing and is not remembered.
void Ads_Manager::showBanner(Placement placement) {
    // Checked first, so that a show while offline does not start initialisation through the next
    // guard.
    if (!IsInternetConnection()) return;
    // When this call is what starts initialisation it still returns false, so that show is dropped
    // and the game must ask again.
    if (!CheckInitialization()) return;
    const BannerPlacement& banner = kBannerPlacements[placement];
    if (this->*banner.onceLoaded) (this->*banner.view).show();
}

// Works offline, and never starts initialisation: no flag is set before it.
void Ads_Manager::hideBanner(Placement placement) {
    const BannerPlacement& banner = kBannerPlacements[placement];
    if (!(this->*banner.onceLoaded)) return;
    if (!CheckInitialization()) return;
    (this->*banner.view).hide();
}

void Ads_Manager::destroyBanner(Placement placement) {
    qb::Ads::BannerView& view = this->*kBannerPlacements[placement].view;
    // The view is empty until its placement has been requested, and then there is nothing to
    // destroy.
    if (view) view.destroy();
}
