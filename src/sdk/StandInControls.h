#pragma once
// What the automation driver may do with the stand-ins of the running engine, and all it sees
// of them: read what the game asked of each, fire the ads SDK's events, and start the journals
// over. The stand-ins implement these controls; the build gives the driver no other header.
#include "platform/AdsSdk.h"
#include "platform/ObjectId.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb {

enum class AdFormat { Sdk, AppOpen, Banner, Interstitial, Rewarded, AppState };

enum class AdEventKind {
    Loaded, LoadFailed,                                            // loads
    Opening, FailedToShow, Earned, Closed,                         // interstitial and rewarded
    Presented, FailedToPresent, Impression, Paid, Dismissed,       // app-open
    Foreground, Background,                                        // app state
    Initialized,
};

struct AdEvent {
    AdEventKind kind = AdEventKind::Loaded;
    Ads::AdError error{};   // LoadFailed, FailedToShow, FailedToPresent
    Ads::Reward reward{};   // Earned
    Ads::AdValue value{};   // Paid
};

// One call the game made, as the driver's `ads` shows it ("banner.create top-left"), with the
// ad-unit identifier it named (empty for calls that name none).
struct AdCall {
    std::string entry;
    std::string unitId;
};

// An ad a player would see now: a banner at its placement, or a full-screen ad.
struct OnScreenAd {
    AdFormat format = AdFormat::Banner;
    Ads::AdPosition position = Ads::AdPosition::Top;   // banners
    Ads::AdSize size;                                  // banners
    // A rewarded video: real seconds left before it earns its reward (0 once earned), when known.
    std::optional<double> rewardIn;
};

// "banner top-left", "interstitial", "rewarded", "appopen": as the driver and the log name it.
std::string screenName(const OnScreenAd& ad);

// An event the SDK cannot deliver now (no such ad, or not in a state to have it).
class AdEventRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "top", "top-left", ... as the journal and the driver name banner placements.
std::optional<Ads::AdPosition> placementFromName(std::string_view name);

class AdsControls {
public:
    enum class Mode { Manual, Auto };

    // The calls since the last time this was asked (the driver's `ads`).
    virtual std::vector<AdCall> takeNewCalls() = 0;
    // Until set, the mode is the setting "ads.mode".
    virtual void setMode(Mode mode) = 0;
    // Makes the SDK deliver `event` at the next frame: to the newest ad of `format` (of that
    // placement, for banners) or, for the load of an app-open ad, to the oldest load under
    // way. Throws AdEventRefused, changing nothing, when there is no such ad or the event
    // cannot happen to it now.
    virtual void fire(AdFormat format, const AdEvent& event, std::optional<Ads::AdPosition> placement) = 0;
    // What is on screen now: visible banners that have loaded, in the order created, then the
    // full-screen ad (an app-open ad once presented).
    virtual std::vector<OnScreenAd> onScreen() = 0;
    // Forgets calls, ads, pending events and the mode.
    virtual void reset() = 0;

protected:
    ~AdsControls() = default;
};

struct AnalyticsEvent {
    std::string time;   // UTC, ISO 8601 with milliseconds
    std::string name;
};

class AnalyticsControls {
public:
    // Every event sent since start (or the last reset), in order. Main thread.
    virtual const std::vector<AnalyticsEvent>& events() const = 0;
    // Blocks until every dependency check started so far has delivered or been stopped; while
    // checks are held, returns at once.
    virtual void settleChecks() = 0;
    // Forgets events, unwritten lines and check results, and releases held checks.
    virtual void reset() = 0;

protected:
    ~AnalyticsControls() = default;
};

using IntentExtras = std::vector<std::pair<std::string, std::string>>;   // in the order first put

struct StartedIntent {
    std::string action;
    std::string type;
    IntentExtras extras;
    std::optional<std::string> chooserTitle;   // set when started through a chooser
};

class AndroidControls {
public:
    // Every intent started since start (or the last reset), in order.
    virtual const std::vector<StartedIntent>& started() const = 0;
    // Forgets the intents; an activity runs again.
    virtual void reset() = 0;

protected:
    ~AndroidControls() = default;
};

class VehiclePackageControls {
public:
    // What the player steers now: the one on foot while one walks, else the first vehicle in
    // the scene; unassigned when nothing drivable is about.
    virtual ObjectId steered() = 0;

protected:
    ~VehiclePackageControls() = default;
};

// The running engine's stand-ins, made at first use.
AdsControls& adsControls();
AnalyticsControls& analyticsControls();
AndroidControls& androidControls();
// The running engine's vehicle package, if one has joined it.
VehiclePackageControls* vehiclePackageControls();

} // namespace qb
