// The SDK's handles: each call is journaled and handed to the stand-in.
#include "sdk/ads/AdsStandIn.h"

#include "platform/Failure.h"

#include <algorithm>
#include <cctype>

namespace qb::Ads {
namespace {

// The emptiness test is needed because all_of is true for an empty range, so "/1234567890" would
// otherwise pass with no account. Taking each character as unsigned char keeps isdigit defined for
// bytes above 127.
bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// ACCOUNT/UNIT: the account's digits, a slash, a ten-digit unit number.
void checkUnitId(std::string_view unitId) {
    // Only the first slash splits the text; a second one lands in the unit part and fails the
    // digit test there. For "123/4567890123" the slash is at 3 and the size is 14, so 14 - 3 - 1 =
    // 10 and the identifier passes.
    const auto slash = unitId.find('/');
    if (slash == std::string_view::npos || !allDigits(unitId.substr(0, slash)) || unitId.size() - slash - 1 != 10 ||
        !allDigits(unitId.substr(slash + 1))) {
        throw Failure("malformed ad-unit identifier '" + std::string(unitId) + "'");
    }
}

// The identifier is checked first, so a malformed one throws before anything is journaled or
// created. The entry is put together here, as in "banner.create top-left", because callEntry needs
// an ad that already exists.
std::shared_ptr<AdObject> make(AdFormat format, std::string_view unitId, std::string_view placement = "") {
    checkUnitId(unitId);
    std::string entry(formatName(format));
    entry += ".create";
    if (!placement.empty()) {
        entry += ' ';
        entry += placement;
    }
    return adsStandIn().create(format, unitId, std::move(entry));
}

// Adapts a handler that wants one part of an event to the signature the ad's record stores. The
// member pointer picks the part: with &AdEvent::error the handler receives event.error.
template <class Payload>
std::function<void(const AdEvent&)> passing(std::function<void(const Payload&)> handler, Payload AdEvent::*field) {
    return [handler = std::move(handler), field](const AdEvent& event) { handler(event.*field); };
}

std::function<void(const AdEvent&)> plain(Handler handler) {
    return [handler = std::move(handler)](const AdEvent&) { handler(); };
}

} // namespace

// An empty handle, such as the AppOpenAd a failed load passes on, throws here before anything is
// journaled.
AdObject& AdHandle::object(std::string_view kind) const {
    if (!object_) throw MissingReference("no " + std::string(kind));
    return *object_;
}

void initialize(std::function<void(const InitializationStatus&)> done) { adsStandIn().initialize(std::move(done)); }

BannerView BannerView::create(std::string_view unitId, AdSize size, AdPosition position) {
    // The size and position are filled in before the handle is returned, since later journal
    // entries take the placement from the record. Until then it holds the default, Top.
    auto ad = make(AdFormat::Banner, unitId, placementName(position));
    ad->size = size;
    ad->position = position;
    return BannerView(std::move(ad));
}

// Handlers add up rather than replace each other, and those of one kind run in the order they were
// added.
void BannerView::onLoaded(Handler handler) { object("banner view").add(AdEventKind::Loaded, plain(std::move(handler))); }
void BannerView::onLoadFailed(ErrorHandler handler) {
    object("banner view").add(AdEventKind::LoadFailed, passing(std::move(handler), &AdEvent::error));
}
// The request is not used. Loading a destroyed view is still journaled but leaves its phase alone.
void BannerView::load(const AdRequest&) { adsStandIn().load(object("banner view")); }
void BannerView::show() { adsStandIn().show(object("banner view")); }
// Hiding sets a flag apart from the phase, so a load under way carries on.
void BannerView::hide() { adsStandIn().hide(object("banner view")); }
void BannerView::destroy() { adsStandIn().destroy(object("banner view")); }

InterstitialAd InterstitialAd::create(std::string_view unitId) { return InterstitialAd(make(AdFormat::Interstitial, unitId)); }

void InterstitialAd::onLoaded(Handler handler) { object("interstitial").add(AdEventKind::Loaded, plain(std::move(handler))); }
void InterstitialAd::onLoadFailed(ErrorHandler handler) {
    object("interstitial").add(AdEventKind::LoadFailed, passing(std::move(handler), &AdEvent::error));
}
void InterstitialAd::onClosed(Handler handler) { object("interstitial").add(AdEventKind::Closed, plain(std::move(handler))); }
void InterstitialAd::load(const AdRequest&) { adsStandIn().load(object("interstitial")); }
// True only in the Loaded phase itself: calling load again makes it false at once, until that load
// completes.
bool InterstitialAd::isLoaded() const { return object("interstitial").phase == AdObject::Phase::Loaded; }
void InterstitialAd::show() { adsStandIn().show(object("interstitial")); }

RewardedAd RewardedAd::create(std::string_view unitId) { return RewardedAd(make(AdFormat::Rewarded, unitId)); }

void RewardedAd::onLoaded(Handler handler) { object("rewarded ad").add(AdEventKind::Loaded, plain(std::move(handler))); }
void RewardedAd::onLoadFailed(ErrorHandler handler) {
    object("rewarded ad").add(AdEventKind::LoadFailed, passing(std::move(handler), &AdEvent::error));
}
void RewardedAd::onOpening(Handler handler) { object("rewarded ad").add(AdEventKind::Opening, plain(std::move(handler))); }
void RewardedAd::onFailedToShow(ErrorHandler handler) {
    object("rewarded ad").add(AdEventKind::FailedToShow, passing(std::move(handler), &AdEvent::error));
}
void RewardedAd::onEarnedReward(std::function<void(const Reward&)> handler) {
    object("rewarded ad").add(AdEventKind::Earned, passing(std::move(handler), &AdEvent::reward));
}
void RewardedAd::onClosed(Handler handler) { object("rewarded ad").add(AdEventKind::Closed, plain(std::move(handler))); }
void RewardedAd::load(const AdRequest&) { adsStandIn().load(object("rewarded ad")); }
bool RewardedAd::isLoaded() const { return object("rewarded ad").phase == AdObject::Phase::Loaded; }
void RewardedAd::show() { adsStandIn().show(object("rewarded ad")); }

// The check is called directly and the journal entry left empty, so an app-open ad's first entry
// is "appopen.load", with no create before it.
AppOpenLoad AppOpenAd::load(std::string_view unitId, ScreenOrientation, const AdRequest&, AppOpenLoaded done) {
    checkUnitId(unitId);
    auto ad = adsStandIn().create(AdFormat::AppOpen, unitId, "");
    // The load's outcome reaches `done` through the load's own record, so dropping the load
    // drops the callback with it.
    std::weak_ptr<AdObject> self = ad;
    // This handler is stored in the ad it refers to, so a shared pointer here would form a cycle
    // and the ad would never be freed. The lock succeeds because delivery holds the ad during the
    // call.
    ad->add(AdEventKind::Loaded, [done, self](const AdEvent&) { done(AdObject::appOpenHandle(self.lock()), std::nullopt); });
    ad->add(AdEventKind::LoadFailed, [done](const AdEvent& event) { done(AppOpenAd(), event.error); });
    adsStandIn().load(*ad);
    // Until the ad has loaded, the returned object is its lasting owner. The handle given to the
    // callback shares that ownership, so keeping it lets the ad outlive the load.
    return AppOpenLoad(std::move(ad));
}

void AppOpenAd::onPresented(Handler handler) { object("app-open ad").add(AdEventKind::Presented, plain(std::move(handler))); }
void AppOpenAd::onDismissed(Handler handler) { object("app-open ad").add(AdEventKind::Dismissed, plain(std::move(handler))); }
void AppOpenAd::onFailedToPresent(ErrorHandler handler) {
    object("app-open ad").add(AdEventKind::FailedToPresent, passing(std::move(handler), &AdEvent::error));
}
void AppOpenAd::onImpression(Handler handler) { object("app-open ad").add(AdEventKind::Impression, plain(std::move(handler))); }
void AppOpenAd::onPaid(std::function<void(const AdValue&)> handler) {
    object("app-open ad").add(AdEventKind::Paid, passing(std::move(handler), &AdEvent::value));
}
void AppOpenAd::show() { adsStandIn().show(object("app-open ad")); }

// A listener is an ordinary record of format AppState, created with an empty entry so that
// subscribing is not journaled. The subscription owns it, and dropping the subscription ends the
// notifications.
AppStateSubscription subscribeAppState(std::function<void(AppState)> handler) {
    auto listener = adsStandIn().create(AdFormat::AppState, "", "");
    listener->add(AdEventKind::Foreground, [handler](const AdEvent&) { handler(AppState::Foreground); });
    listener->add(AdEventKind::Background, [handler](const AdEvent&) { handler(AppState::Background); });
    return AppStateSubscription(std::move(listener));
}

} // namespace qb::Ads
