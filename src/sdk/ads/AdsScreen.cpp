// What a player would see of the ads: the banners that show and the full-screen ad, and the
// player closing that one.
#include "sdk/ads/AdsStandIn.h"

#include <algorithm>

namespace qb {
namespace {

using Phase = Ads::AdObject::Phase;

bool fullScreen(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded || format == AdFormat::AppOpen;
}

// An app-open ad is on screen from its presentation; the others from the show.
bool onScreenNow(const Ads::AdObject& ad) {
    if (ad.format == AdFormat::Banner) return ad.loadedOnce && !ad.hidden && ad.phase != Phase::Destroyed;
    return fullScreen(ad.format) && ad.phase == Phase::Showing && (ad.format != AdFormat::AppOpen || ad.presented);
}

} // namespace

std::string screenName(const OnScreenAd& ad) {
    std::string name(formatName(ad.format));
    if (ad.format == AdFormat::Banner) {
        name += ' ';
        name += placementName(ad.position);
    }
    return name;
}

std::optional<double> AdsStandIn::rewardIn(const Ads::AdObject& ad) const {
    if (ad.earned) return 0.0;
    for (const Timer& timer : timers_) {
        if (timer.what != Due::Load && timer.target.lock().get() == &ad) return std::max(0.0, timer.due - engine_.realNow());
    }
    return std::nullopt;
}

std::vector<OnScreenAd> AdsStandIn::onScreen() {
    std::vector<OnScreenAd> banners, full;
    for (const auto& known : ads_) {
        const auto ad = known.lock();
        if (!ad || !onScreenNow(*ad)) continue;
        OnScreenAd shown{.format = ad->format, .position = ad->position, .size = ad->size, .rewardIn = std::nullopt};
        if (ad->format == AdFormat::Rewarded) shown.rewardIn = rewardIn(*ad);
        (ad->format == AdFormat::Banner ? banners : full).push_back(shown);
    }
    banners.insert(banners.end(), full.begin(), full.end());
    return banners;
}

bool AdsStandIn::closeByPlayer(AdFormat format) {
    if (!fullScreen(format)) return false;
    auto ads = live(format);
    const auto shown = std::find_if(ads.rbegin(), ads.rend(), [](const auto& ad) { return onScreenNow(*ad); });
    if (shown == ads.rend()) return false;
    closeShown(*shown, false);
    return true;
}

} // namespace qb
