#pragma once
// The Android bridge stand-in as tests and the driver see it: the intents the game started
// (the front end will show their chooser) and whether an activity is running. A part of the
// running engine, made at the first call and gone with the engine.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qb {

struct StartedIntent {
    std::string action;
    std::string type;
    std::vector<std::pair<std::string, std::string>> extras;   // in the order first put
    std::optional<std::string> chooserTitle;                   // set when started through a chooser
};

class AndroidStandIn {
public:
    // Every intent started since start (or the last reset), in order.
    const std::vector<StartedIntent>& started() const { return started_; }
    void recordStart(StartedIntent intent) { started_.push_back(std::move(intent)); }

    // Without a running activity the player class's "currentActivity" is null.
    bool activityRunning() const { return activityRunning_; }
    void setActivityRunning(bool running) { activityRunning_ = running; }

    void reset() { *this = AndroidStandIn(); }

private:
    std::vector<StartedIntent> started_;
    bool activityRunning_ = true;
};

// The running engine's.
AndroidStandIn& androidStandIn();

} // namespace qb
