// The stand-in's core: the journal, its place in its engine's frame, and the delivery of events at
// the start of the frame after the one that raised them.
#include "sdk/ads/AdsStandIn.h"

#include "platform/Settings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qb {
namespace {

// "auto" as in the game; "manual" leaves every event to whoever fires it.
constexpr std::array<std::string_view, 2> kModes{"auto", "manual"};
const WordSetting kMode{"ads.mode", "auto", kModes};

constexpr std::array<std::string_view, 7> kPlacements{"top",         "bottom",       "top-left", "top-right",
                                                      "bottom-left", "bottom-right", "center"};

} // namespace

std::string callEntry(const Ads::AdObject& ad, std::string_view action) {
    // Appended piece by piece: GCC 12 misreads `"." + std::string` as an overlapping copy.
    std::string text(formatName(ad.format));
    text += '.';
    text += action;
    if (ad.format == AdFormat::Banner) {
        text += ' ';
        text += placementName(ad.position);
    }
    return text;
}

std::string_view formatName(AdFormat format) {
    switch (format) {
    case AdFormat::Sdk: return "sdk";
    case AdFormat::AppOpen: return "appopen";
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppState: return "app";
    }
    return "unknown";
}

std::string_view placementName(Ads::AdPosition position) {
    const auto index = static_cast<std::size_t>(position);
    return index < kPlacements.size() ? kPlacements[index] : "unknown";
}

std::optional<Ads::AdPosition> placementFromName(std::string_view name) {
    const auto found = std::find(kPlacements.begin(), kPlacements.end(), name);
    if (found == kPlacements.end()) return std::nullopt;
    return static_cast<Ads::AdPosition>(found - kPlacements.begin());
}

AdsStandIn& adsStandIn() { return Engine::current().part<AdsStandIn>(); }
AdsControls& adsControls() { return adsStandIn(); }

AdsStandIn::AdsStandIn(Engine& engine) : engine_(engine), focused_(engine.app().focused) {
    engine_.addFrameListener(this);
    // An unknown word is named in the log on the first read.
    (void)Settings::get(kMode);
}

AdsStandIn::~AdsStandIn() { engine_.removeFrameListener(this); }

std::vector<AdCall> AdsStandIn::takeNewCalls() {
    std::vector<AdCall> fresh(calls_.begin() + static_cast<std::ptrdiff_t>(callsTaken_), calls_.end());
    callsTaken_ = calls_.size();
    return fresh;
}

void AdsStandIn::setMode(Mode mode) {
    const bool becomesAuto = mode == Mode::Auto && this->mode() != Mode::Auto;
    mode_ = mode;
    if (mode == Mode::Manual) timers_.clear();
    if (becomesAuto) adoptForAuto();
}

AdsStandIn::Mode AdsStandIn::mode() const {
    if (mode_) return *mode_;
    return Settings::get(kMode) == "manual" ? Mode::Manual : Mode::Auto;
}

bool AdsStandIn::autoMode() { return mode() == Mode::Auto; }

void AdsStandIn::reset() {
    calls_.clear();
    callsTaken_ = 0;
    mode_.reset();
    ads_.clear();
    initializations_.clear();
    queue_.clear();
    timers_.clear();
    nextTimer_ = 0;
    focused_ = engine_.app().focused;
    fillCredit_ = 0;
}

// A long run keeps only the newest calls, so the journal cannot grow without end.
void AdsStandIn::record(AdCall call) {
    if (calls_.size() >= kJournalLimit) {
        const std::size_t dropped = calls_.size() / 2;
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(dropped));
        callsTaken_ = callsTaken_ > dropped ? callsTaken_ - dropped : 0;
    }
    calls_.push_back(std::move(call));
}

std::shared_ptr<Ads::AdObject> AdsStandIn::create(AdFormat format, std::string_view unitId, std::string journalEntry) {
    auto ad = std::make_shared<Ads::AdObject>();
    ad->format = format;
    ad->unitId = std::string(unitId);
    if (!journalEntry.empty()) record({std::move(journalEntry), ad->unitId});
    std::erase_if(ads_, [](const std::weak_ptr<Ads::AdObject>& known) { return known.expired(); });
    ads_.push_back(ad);
    return ad;
}

void AdsStandIn::initialize(std::function<void(const Ads::InitializationStatus&)> done) {
    record({"sdk.initialize", ""});
    if (!autoMode()) return;
    // Held here until it has reported: the game keeps no handle to an initialisation.
    auto status = std::make_shared<Ads::AdObject>();
    status->add(AdEventKind::Initialized, [done = std::move(done)](const AdEvent&) { done(Ads::InitializationStatus{}); });
    initializations_.push_back(status);
    post(status, {.kind = AdEventKind::Initialized});
}

void AdsStandIn::load(Ads::AdObject& ad) {
    record({callEntry(ad, "load"), ad.unitId});
    if (ad.phase == Ads::AdObject::Phase::Destroyed) return;
    ad.phase = Ads::AdObject::Phase::Loading;
    if (autoMode()) startTimer(ad.shared_from_this(), Due::Load);
}

void AdsStandIn::hide(Ads::AdObject& ad) {
    record({callEntry(ad, "hide"), ""});
    ad.hidden = true;
}

void AdsStandIn::destroy(Ads::AdObject& ad) {
    record({callEntry(ad, "destroy"), ""});
    ad.phase = Ads::AdObject::Phase::Destroyed;
}

std::vector<std::shared_ptr<Ads::AdObject>> AdsStandIn::live(AdFormat format) {
    std::vector<std::shared_ptr<Ads::AdObject>> found;
    for (const auto& known : ads_) {
        if (auto ad = known.lock(); ad && ad->format == format) found.push_back(std::move(ad));
    }
    return found;
}

std::size_t AdsStandIn::appStateListeners() { return live(AdFormat::AppState).size(); }

void AdsStandIn::post(const std::shared_ptr<Ads::AdObject>& target, AdEvent event) {
    queue_.push_back({target, std::move(event)});
}

void AdsStandIn::onFrameStart() {
    if (autoMode()) {
        watchFocus();
        runDueTimers();
    } else {
        focused_ = engine_.app().focused;
    }
    // What the handlers raise waits for the next frame.
    std::vector<Delivery> batch;
    batch.swap(queue_);
    for (const Delivery& delivery : batch) deliver(delivery);
    std::erase_if(initializations_, [](const std::shared_ptr<Ads::AdObject>& status) { return status->phase == Ads::AdObject::Phase::Finished; });
}

void AdsStandIn::deliver(const Delivery& delivery) {
    // Held for the call, so a handler that drops the last handle to its own ad stays safe.
    const std::shared_ptr<Ads::AdObject> ad = delivery.target.lock();
    if (!ad) return;
    std::vector<std::function<void(const AdEvent&)>> handlers;
    for (const auto& [kind, handler] : ad->handlers) {
        if (kind == delivery.event.kind) handlers.push_back(handler);
    }
    if (delivery.event.kind == AdEventKind::Initialized) ad->phase = Ads::AdObject::Phase::Finished;
    for (const auto& handler : handlers) {
        engine_.guarded("ads SDK", [&] { handler(delivery.event); });
    }
}

} // namespace qb
