// Events fired from outside (the driver, tests): which ad they reach, whether it can have them
// now, and how each changes the ad.
#include "sdk/ads/AdsStandIn.h"

#include <algorithm>

namespace qb {
namespace {

using Phase = Ads::AdObject::Phase;

std::string noun(const Ads::AdObject& ad) {
    switch (ad.format) {
    case AdFormat::Banner: return "the " + std::string(placementName(ad.position)) + " banner";
    case AdFormat::Interstitial: return "the interstitial";
    case AdFormat::Rewarded: return "the rewarded ad";
    case AdFormat::AppOpen: return "the app-open ad";
    default: return "the ad";
    }
}

bool isLoadEvent(AdEventKind kind) { return kind == AdEventKind::Loaded || kind == AdEventKind::LoadFailed; }

// Being noreturn, it lets each case in accept end in a refusal without a break: control cannot
// fall through into the next case.
[[noreturn]] void refuse(const Ads::AdObject& ad, std::string_view why) { throw AdEventRefused(noun(ad) + " " + std::string(why)); }

} // namespace

// Picks the ad, checks it, then emits. Both target and accept throw before emit touches the ad, so
// a refused event leaves its state as it was. App-state events skip both steps and go to each live
// listener, with only their kind passed on.
void AdsStandIn::fire(AdFormat format, const AdEvent& event, std::optional<Ads::AdPosition> placement) {
    if (format == AdFormat::AppState) {
        broadcastAppState(event.kind);
        return;
    }
    const auto ad = target(format, event, placement);
    accept(*ad, event);
    emit(ad, event);
}

std::shared_ptr<Ads::AdObject> AdsStandIn::target(AdFormat format, const AdEvent& event, std::optional<Ads::AdPosition> placement) {
    auto ads = live(format);
    if (format == AdFormat::Banner) {
        if (!placement) throw AdEventRefused("a banner event names its placement");
        // Narrowing by placement first means that a newer banner elsewhere cannot take an event
        // meant for this one.
        std::erase_if(ads, [&](const auto& ad) { return ad->position != *placement; });
        if (ads.empty()) throw AdEventRefused("no " + std::string(placementName(*placement)) + " banner has been created");
        return ads.back();
    }
    if (format == AdFormat::AppOpen) {
        // Loads complete in the order asked for; what is shown is an ad that has loaded.
        if (isLoadEvent(event.kind)) {
            // With two loads under way, the first Loaded goes to the older ad; emit changes its
            // phase at once, so a second Loaded reaches the other.
            const auto loading = std::find_if(ads.begin(), ads.end(), [](const auto& ad) { return ad->phase == Phase::Loading; });
            if (loading == ads.end()) throw AdEventRefused("no app-open ad is loading");
            return *loading;
        }
        // Tests loadedOnce rather than the phase, because an ad that is showing or finished must
        // still be found, while a newer one still loading must not take its events.
        std::erase_if(ads, [](const auto& ad) { return !ad->loadedOnce; });
        if (ads.empty()) throw AdEventRefused("no app-open ad has been loaded");
        return ads.back();
    }
    if (ads.empty()) throw AdEventRefused("no " + std::string(formatName(format)) + " ad has been created");
    return ads.back();
}

// Returns when the ad can have the event now and throws otherwise; it changes nothing itself. Auto
// mode calls emit directly and does not pass through here.
void AdsStandIn::accept(Ads::AdObject& ad, const AdEvent& event) const {
    if (ad.phase == Phase::Destroyed) refuse(ad, "was destroyed");
    const bool showing = ad.phase == Phase::Showing;
    switch (event.kind) {
    case AdEventKind::Loaded:
    case AdEventKind::LoadFailed:
        // A banner that has loaded keeps refreshing, so it may load again.
        if (ad.phase == Phase::Loading || (ad.format == AdFormat::Banner && ad.loadedOnce)) return;
        refuse(ad, "is not loading");
    case AdEventKind::FailedToShow:
    case AdEventKind::FailedToPresent:
        // Does not require Showing: show() on an ad still loading sets showAsked but leaves the
        // phase alone, and that request can fail too.
        if (ad.showAsked && !ad.presented && ad.phase != Phase::Finished) return;
        refuse(ad, "has no show under way");
    case AdEventKind::Presented:
        if (showing && !ad.presented) return;
        refuse(ad, ad.presented ? "is on screen already" : "has not been shown");
    case AdEventKind::Earned:
        if (showing && !ad.earned) return;
        refuse(ad, ad.earned ? "has already earned its reward" : "is not on screen");
    case AdEventKind::Impression:
    case AdEventKind::Paid:
    case AdEventKind::Dismissed:
        if (showing && ad.presented) return;
        refuse(ad, "is not on screen");
    case AdEventKind::Closed:
        if (showing) return;
        refuse(ad, "is not on screen");
    default: refuse(ad, "has no such event");
    }
}

// Runs inside emit before the event is posted, so the next event is checked against the new state:
// Presented followed directly by Dismissed is accepted.
void AdsStandIn::apply(Ads::AdObject& ad, const AdEvent& event) {
    switch (event.kind) {
    case AdEventKind::Loaded:
        ad.phase = Phase::Loaded;
        ad.loadedOnce = true;
        break;
    case AdEventKind::LoadFailed:
        // A banner whose refresh fails keeps its last ad.
        ad.phase = ad.format == AdFormat::Banner && ad.loadedOnce ? Phase::Loaded : Phase::LoadFailed;
        break;
    case AdEventKind::FailedToShow:
    case AdEventKind::FailedToPresent:
        // A show asked of an ad still loading fails, and the load goes on.
        ad.showAsked = false;
        // Only an ad that was up is used up by the failure; one still Loading keeps its phase, so
        // a later Loaded is accepted.
        if (ad.phase == Phase::Showing) ad.phase = Phase::Finished;
        break;
    case AdEventKind::Presented: ad.presented = true; break;
    case AdEventKind::Earned: ad.earned = true; break;
    case AdEventKind::Closed:
    case AdEventKind::Dismissed: ad.phase = Phase::Finished; break;
    // Opening, Impression and Paid leave the state alone; emit still posts them.
    default: break;
    }
}

} // namespace qb
