#pragma once
// The Android bridge stand-in as tests and the driver see it: the intents the game started
// (the front end will show their chooser) and whether an activity is running. A part of the
// running engine, made at the first call and gone with the engine.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb {

// The key of the text an intent sends.
inline constexpr std::string_view kExtraText = "android.intent.extra.TEXT";

using IntentExtras = std::vector<std::pair<std::string, std::string>>;   // in the order first put

inline std::optional<std::string> findExtra(const IntentExtras& extras, std::string_view key) {
    for (const auto& [known, value] : extras) {
        if (known == key) return value;
    }
    return std::nullopt;
}

struct StartedIntent {
    std::string action;
    std::string type;
    IntentExtras extras;
    std::optional<std::string> chooserTitle;   // set when started through a chooser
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
