#include "driver/ServiceCommands.h"

#include "driver/DriverCommands.h"

#include "sdk/StandInControls.h"

namespace qb {
namespace {

void answerAnalytics(const CommandArgs& args, Answer& answer) {
    args.expectCount(0);
    answer.key("events").openList();
    for (const AnalyticsEvent& event : analyticsControls().events()) answer.value(event.name);
    answer.closeList();
}

void answerShares(const CommandArgs& args, Answer& answer) {
    args.expectCount(0);
    answer.key("shares").openList();
    for (const StartedIntent& intent : androidControls().started()) {
        answer.openObject().add("action", intent.action).add("type", intent.type);
        answer.key("extras").openObject();
        for (const auto& [key, value] : intent.extras) answer.add(key, value);
        // The extras object has to be closed before this key, or the chooser would land among the
        // extras. The key is written even without a title, with null as its value.
        answer.closeObject().key("chooser");
        if (intent.chooserTitle) answer.value(*intent.chooserTitle);
        else answer.null();
        answer.closeObject();
    }
    answer.closeList();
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
