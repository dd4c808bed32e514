#include "driver/ServiceCommands.h"

#include "driver/DriverCommands.h"

#include "sdk/StandInControls.h"

namespace qb {
namespace {

void answerAnalytics(const CommandArgs& args, Answer& answer) {
    args.expectCount(0);
    Answer names = Answer::array();
    for (const AnalyticsEvent& event : analyticsControls().events()) names.push_back(event.name);
    answer["events"] = std::move(names);
}

void answerShares(const CommandArgs& args, Answer& answer) {
    args.expectCount(0);
    Answer shares = Answer::array();
    for (const StartedIntent& intent : androidControls().started()) {
        Answer extras = Answer::object();
        for (const auto& [key, value] : intent.extras) extras[key] = value;
        shares.push_back({{"action", intent.action},
                          {"type", intent.type},
                          {"extras", std::move(extras)},
                          {"chooser", intent.chooserTitle ? Answer(*intent.chooserTitle) : Answer(nullptr)}});
    }
    answer["shares"] = std::move(shares);
}

} // namespace

void addServiceCommands(DriverCommands& commands) {
    // Both journals count from the driver's start.
    analyticsControls().reset();
    androidControls().reset();
    commands.add("analytics", "analytics", answerAnalytics);
    commands.add("shares", "shares", answerShares);
}

} // namespace qb
