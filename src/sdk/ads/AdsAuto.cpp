// Showing ads, and what the SDK does by itself in auto mode: loads that complete a little later
// (filled at the set rate), shown ads that present and close after a while, and the app-state
// changes that follow the app's focus.
#include "sdk/ads/AdsStandIn.h"

#include "platform/Settings.h"

#include <algorithm>

namespace qb {
namespace {

const NumberSetting kLoadSeconds{"ads.loadSeconds", 1.5, 0, 60};
// The share of loads that fill; the rest fail with the load error.
const NumberSetting kFillRate{"ads.fillRate", 1, 0, 1};
const TextSetting kLoadError{"ads.loadError", "No fill"};
// How long a full-screen ad stays up before the SDK closes it; with the player closing, how long
// a rewarded video plays before it earns its reward.
const NumberSetting kCloseSeconds{"ads.closeSeconds", 5, 0.1, 600};

const Ads::Reward kReward{"Reward", 1};
const Ads::AdValue kPaidValue{"USD", 1200};
const Ads::AdError kNotReady{"The ad is not ready."};

// Clocks add up frame steps; a timer that lands within this of its end is due.
constexpr double kClockSlack = 1e-6;

using Phase = Ads::AdObject::Phase;

} // namespace

void AdsStandIn::show(Ads::AdObject& ad) {
    record({callEntry(ad, "show"), ""});
    if (ad.phase == Phase::Destroyed) return;
    if (ad.format == AdFormat::Banner) {
        ad.hidden = false;
        return;
    }
    ad.showAsked = true;
    const auto self = ad.shared_from_this();
    if (ad.phase == Phase::Loaded) {
        ad.phase = Phase::Showing;
        if (autoMode()) {
            present(self);
            startShowTimer(self);
        }
        return;
    }
    if (!autoMode() || ad.phase == Phase::Showing) return;
    if (ad.format == AdFormat::Rewarded) emit(self, {.kind = AdEventKind::FailedToShow, .error = kNotReady});
    if (ad.format == AdFormat::AppOpen) emit(self, {.kind = AdEventKind::FailedToPresent, .error = kNotReady});
}

void AdsStandIn::emit(const std::shared_ptr<Ads::AdObject>& target, AdEvent event) {
    apply(*target, event);
    post(target, std::move(event));
}

void AdsStandIn::present(const std::shared_ptr<Ads::AdObject>& ad) {
    if (ad->format != AdFormat::AppOpen) {
        emit(ad, {.kind = AdEventKind::Opening});
        return;
    }
    emit(ad, {.kind = AdEventKind::Presented});
    emit(ad, {.kind = AdEventKind::Impression});
    // Filled in two steps: GCC 12 takes the one-line temporary's unset reward for a read.
    AdEvent paid{.kind = AdEventKind::Paid};
    paid.value = kPaidValue;
    emit(ad, paid);
}

void AdsStandIn::startTimer(const std::shared_ptr<Ads::AdObject>& target, Due what) {
    const double seconds = Settings::get(what == Due::Load ? kLoadSeconds : kCloseSeconds);
    timers_.push_back({engine_.realNow() + seconds, nextTimer_++, target, what});
}

void AdsStandIn::startShowTimer(const std::shared_ptr<Ads::AdObject>& ad) {
    if (closer_ == Closer::Sdk) {
        startTimer(ad, Due::Close);
    } else if (ad->format == AdFormat::Rewarded) {
        startTimer(ad, Due::Reward);
    }
}

void AdsStandIn::runDueTimers() {
    const double now = engine_.realNow() + kClockSlack;
    std::vector<Timer> due;
    for (const Timer& timer : timers_) {
        if (timer.due <= now) due.push_back(timer);
    }
    std::erase_if(timers_, [now](const Timer& timer) { return timer.due <= now; });
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (const Timer& timer : due) {
        const auto ad = timer.target.lock();
        if (!ad) continue;
        switch (timer.what) {
        case Due::Load: completeLoad(ad); break;
        case Due::Close: closeShown(ad, true); break;
        case Due::Reward: earn(ad); break;
        }
    }
}

// Fills at the set rate without chance: at 0.5 every other load fills, so runs repeat.
void AdsStandIn::completeLoad(const std::shared_ptr<Ads::AdObject>& ad) {
    if (ad->phase != Phase::Loading) return;
    fillCredit_ += Settings::get(kFillRate);
    if (fillCredit_ >= 1 - 1e-9) {
        fillCredit_ -= 1;
        emit(ad, {.kind = AdEventKind::Loaded});
    } else {
        emit(ad, {.kind = AdEventKind::LoadFailed, .error = {Settings::get(kLoadError)}});
    }
}

void AdsStandIn::earn(const std::shared_ptr<Ads::AdObject>& ad) {
    if (ad->phase == Phase::Showing && !ad->earned) emit(ad, {.kind = AdEventKind::Earned, .reward = kReward});
}

// A rewarded video watched to the end earns its reward before it closes.
void AdsStandIn::closeShown(const std::shared_ptr<Ads::AdObject>& ad, bool watchedToEnd) {
    if (ad->phase != Phase::Showing) return;
    switch (ad->format) {
    case AdFormat::Rewarded:
        if (watchedToEnd) earn(ad);
        emit(ad, {.kind = AdEventKind::Closed});
        break;
    case AdFormat::Interstitial: emit(ad, {.kind = AdEventKind::Closed}); break;
    case AdFormat::AppOpen: emit(ad, {.kind = AdEventKind::Dismissed}); break;
    default: break;
    }
}

void AdsStandIn::watchFocus() {
    const bool focused = engine_.app().focused;
    if (focused == focused_) return;
    focused_ = focused;
    broadcastAppState(focused ? AdEventKind::Foreground : AdEventKind::Background);
}

void AdsStandIn::broadcastAppState(AdEventKind kind) {
    for (const auto& listener : live(AdFormat::AppState)) emit(listener, {.kind = kind});
}

// Switched to auto mid-run: what was waiting on a fired event now finishes by itself.
void AdsStandIn::adoptForAuto() {
    focused_ = engine_.app().focused;
    for (const auto& known : ads_) {
        const auto ad = known.lock();
        if (!ad) continue;
        if (ad->phase == Phase::Loading) startTimer(ad, Due::Load);
        if (ad->phase == Phase::Showing) startShowTimer(ad);
    }
}

} // namespace qb
