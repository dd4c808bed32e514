#pragma once
// The ads SDK stand-in as tests and the front end see it: a part of the running engine, made at
// the game's first call and gone with the engine, that delivers its events at the start of
// that engine's frames.
//
// Manual mode records calls and delivers only what is fired. Auto mode, the game's own, also
// completes loads a little later, presents shown ads and closes them after a while (or, in the
// window, leaves that to the player), and tells the app-state listeners when the app loses or
// regains focus.
#include "engine/Engine.h"

#include "platform/AdsSdk.h"

#include "sdk/StandInControls.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// "sdk", "appopen", "banner", "interstitial", "rewarded", "app": the journal's and the driver's words.
std::string_view formatName(AdFormat format);

// "top", "top-left", ... as the journal and the driver name banner placements.
std::string_view placementName(Ads::AdPosition position);

// A call's journal entry: "interstitial.load", "banner.show top-left".
std::string callEntry(const Ads::AdObject& ad, std::string_view action);

class AdsStandIn : public AdsControls, public FrameListener {
public:
    // Who ends a full-screen ad in auto mode: the SDK itself, `ads.closeSeconds` after it
    // opened (headless runs, the built-in player), or the player at its close button (the
    // window), a rewarded video then earning its reward once it has played that long.
    enum class Closer { Sdk, Player };

    static constexpr std::size_t kJournalLimit = 65536;

    explicit AdsStandIn(Engine& engine);
    ~AdsStandIn() override;
    AdsStandIn(const AdsStandIn&) = delete;
    AdsStandIn& operator=(const AdsStandIn&) = delete;

    // The calls since start (or the last reset), in order; the newest ones past the limit.
    const std::vector<AdCall>& calls() const { return calls_; }
    std::vector<AdCall> takeNewCalls() override;

    void setMode(Mode mode) override;
    Mode mode() const;

    void fire(AdFormat format, const AdEvent& event, std::optional<Ads::AdPosition> placement = std::nullopt) override;

    // Set before anything is shown; kept by reset, as it belongs to the front end.
    void setCloser(Closer closer) { closer_ = closer; }
    Closer closer() const { return closer_; }

    std::vector<OnScreenAd> onScreen() override;
    // The player closes the full-screen ad of `format`: a rewarded video closed before its
    // reward earns nothing. False, changing nothing, when no such ad is on screen.
    bool closeByPlayer(AdFormat format);

    // App-state listeners alive now.
    std::size_t appStateListeners();

    void reset() override;

    void onFrameStart() override;

    // For the SDK's own handles (AdsSdk.cpp).
    std::shared_ptr<Ads::AdObject> create(AdFormat format, std::string_view unitId, std::string entry);
    void record(AdCall call);
    void load(Ads::AdObject& ad);
    void show(Ads::AdObject& ad);
    void hide(Ads::AdObject& ad);
    void destroy(Ads::AdObject& ad);
    void initialize(std::function<void(const Ads::InitializationStatus&)> done);

private:
    struct Delivery {
        std::weak_ptr<Ads::AdObject> target;
        AdEvent event;
    };
    enum class Due { Load, Close, Reward };
    struct Timer {
        double due;   // the engine's real time
        std::uint64_t order;
        std::weak_ptr<Ads::AdObject> target;
        Due what;
    };

    bool autoMode();
    void post(const std::shared_ptr<Ads::AdObject>& target, AdEvent event);
    // The SDK has decided: the ad's state changes now, the game hears of it next frame.
    void emit(const std::shared_ptr<Ads::AdObject>& target, AdEvent event);
    void startTimer(const std::shared_ptr<Ads::AdObject>& target, Due what);
    // What ends a shown ad by itself: its close, or with the player closing, a video's reward.
    void startShowTimer(const std::shared_ptr<Ads::AdObject>& ad);
    void runDueTimers();
    void completeLoad(const std::shared_ptr<Ads::AdObject>& ad);
    void earn(const std::shared_ptr<Ads::AdObject>& ad);
    void closeShown(const std::shared_ptr<Ads::AdObject>& ad, bool watchedToEnd);
    std::optional<double> rewardIn(const Ads::AdObject& ad) const;
    void present(const std::shared_ptr<Ads::AdObject>& ad);
    void watchFocus();
    void adoptForAuto();
    void broadcastAppState(AdEventKind kind);
    std::shared_ptr<Ads::AdObject> target(AdFormat format, const AdEvent& event, std::optional<Ads::AdPosition> placement);
    void accept(Ads::AdObject& ad, const AdEvent& event) const;   // throws AdEventRefused
    void apply(Ads::AdObject& ad, const AdEvent& event);
    void deliver(const Delivery& delivery);
    std::vector<std::shared_ptr<Ads::AdObject>> live(AdFormat format);

    Engine& engine_;
    std::vector<AdCall> calls_;
    std::size_t callsTaken_ = 0;
    std::optional<Mode> mode_;
    Closer closer_ = Closer::Sdk;
    std::vector<std::weak_ptr<Ads::AdObject>> ads_;   // in the order created
    std::vector<std::shared_ptr<Ads::AdObject>> initializations_;
    std::vector<Delivery> queue_;
    std::vector<Timer> timers_;
    std::uint64_t nextTimer_ = 0;
    bool focused_ = true;
    double fillCredit_ = 0;
};

// The running engine's.
AdsStandIn& adsStandIn();

} // namespace qb

namespace qb::Ads {

// The SDK's record of one ad (or of one app-state listener, or one initialisation).
struct AdObject : std::enable_shared_from_this<AdObject> {
    enum class Phase { Created, Loading, Loaded, LoadFailed, Showing, Finished, Destroyed };

    AdFormat format = AdFormat::Sdk;
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    Phase phase = Phase::Created;
    bool loadedOnce = false;   // banners keep showing their last ad while a new one loads
    bool hidden = false;       // a banner view shows once loaded, until hidden
    bool showAsked = false;
    bool presented = false;
    bool earned = false;
    std::vector<std::pair<AdEventKind, std::function<void(const AdEvent&)>>> handlers;

    void add(AdEventKind kind, std::function<void(const AdEvent&)> handler) {
        handlers.emplace_back(kind, std::move(handler));
    }
    static AppOpenAd appOpenHandle(std::shared_ptr<AdObject> object) { return AppOpenAd(std::move(object)); }
};

} // namespace qb::Ads
