#pragma once
// The Android bridge stand-in as tests and the front end see it: the intents the game started
// (the front end shows their chooser) and whether an activity is running. A part of the running
// engine, made at the first call and gone with the engine.
#include "sdk/StandInControls.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb {

// The keys of the text an intent sends, and of its subject line.
inline constexpr std::string_view kExtraText = "android.intent.extra.TEXT";
inline constexpr std::string_view kExtraSubject = "android.intent.extra.SUBJECT";

inline std::optional<std::string> findExtra(const IntentExtras& extras, std::string_view key) {
    for (const auto& [known, value] : extras) {
        if (known == key) return value;
    }
    return std::nullopt;
}

class AndroidStandIn final : public AndroidControls {
public:
    const std::vector<StartedIntent>& started() const override { return started_; }
    void recordStart(StartedIntent intent) { started_.push_back(std::move(intent)); }

    // Without a running activity the player class's "currentActivity" is null.
    bool activityRunning() const { return activityRunning_; }
    void setActivityRunning(bool running) { activityRunning_ = running; }

    void reset() override { *this = AndroidStandIn(); }

private:
    std::vector<StartedIntent> started_;
    bool activityRunning_ = true;
};

// The running engine's.
AndroidStandIn& androidStandIn();

} // namespace qb
