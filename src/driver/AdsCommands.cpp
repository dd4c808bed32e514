/*
 * Registers the commands that list ad calls and the ads on screen, fire ad events by hand and
 * switch the mode, all acting on the controls that adsControls() returns. Firing looks up the
 * format and event in a table, whose row decides which further arguments are read, then hands the
 * finished event to those controls. Unknown words and refused events both end as a DriverError.
 */
#include "driver/AdsCommands.h"

#include "driver/DriverCommands.h"
#include "driver/DriverError.h"

#include "engine/InQuotes.h"

#include "sdk/StandInControls.h"

#include <array>
#include <limits>

namespace qb {
namespace {

// What an event takes after its name.
enum class Takes { Nothing, Text, Placement, PlacementText, CurrencyValue };

// Ties the two words typed to the target and kind that are fired. `takes` also fixes the argument
// count: Nothing means 2 in all, Text or Placement 3, PlacementText or CurrencyValue 4. A row that
// leaves it out takes nothing more.
struct FireRow {
    std::string_view format;
    std::string_view event;
    AdFormat target;
    AdEventKind kind;
    Takes takes = Takes::Nothing;
};

// The count is part of the type, so it has to be raised when a row is added. A new format also
// needs adding to the message in findRow(), which is written by hand, while event names in errors
// come from the rows.
constexpr std::array<FireRow, 19> kFireRows{{
    {"banner", "loaded", AdFormat::Banner, AdEventKind::Loaded, Takes::Placement},
    {"banner", "loadfailed", AdFormat::Banner, AdEventKind::LoadFailed, Takes::PlacementText},
    {"interstitial", "loaded", AdFormat::Interstitial, AdEventKind::Loaded},
    {"interstitial", "loadfailed", AdFormat::Interstitial, AdEventKind::LoadFailed, Takes::Text},
    {"interstitial", "closed", AdFormat::Interstitial, AdEventKind::Closed},
    {"rewarded", "loaded", AdFormat::Rewarded, AdEventKind::Loaded},
    {"rewarded", "loadfailed", AdFormat::Rewarded, AdEventKind::LoadFailed, Takes::Text},
    {"rewarded", "failedtoshow", AdFormat::Rewarded, AdEventKind::FailedToShow, Takes::Text},
    {"rewarded", "earned", AdFormat::Rewarded, AdEventKind::Earned},
    {"rewarded", "closed", AdFormat::Rewarded, AdEventKind::Closed},
    {"appopen", "loaded", AdFormat::AppOpen, AdEventKind::Loaded},
    {"appopen", "loadfailed", AdFormat::AppOpen, AdEventKind::LoadFailed, Takes::Text},
    {"appopen", "presented", AdFormat::AppOpen, AdEventKind::Presented},
    {"appopen", "dismissed", AdFormat::AppOpen, AdEventKind::Dismissed},
    {"appopen", "failedtopresent", AdFormat::AppOpen, AdEventKind::FailedToPresent, Takes::Text},
    {"appopen", "impression", AdFormat::AppOpen, AdEventKind::Impression},
    {"appopen", "paid", AdFormat::AppOpen, AdEventKind::Paid, Takes::CurrencyValue},
    {"app", "foreground", AdFormat::AppState, AdEventKind::Foreground},
    {"app", "background", AdFormat::AppState, AdEventKind::Background},
}};

// Goes with each earned event, as the command has no argument to change it.
const Ads::Reward kFiredReward{"Reward", 1};

// Allows 2 to 4 arguments, as the exact number is known only once the row is found. Event names of
// the format are gathered on the way, and if none were, the format itself is unknown. So "banner
// closed" is answered with "loaded|loadfailed". The reference returned points into the constant
// table and stays valid.
const FireRow& findRow(const CommandArgs& args) {
    args.expectCount(2, 4);
    const std::string& format = args.word(0);
    const std::string& event = args.word(1);
    std::string events;
    for (const FireRow& row : kFireRows) {
        if (row.format != format) continue;
        if (row.event == event) return row;
        if (!events.empty()) events += '|';
        events += row.event;
    }
    if (events.empty()) throw DriverError(inQuotes(format) + " is not one of banner|interstitial|rewarded|appopen|app");
    throw DriverError(inQuotes(event) + " is not one of the " + format + " events (" + events + ")");
}

// placementFromName() decides what is accepted; the names in the message are a separate list to
// keep in step with it.
Ads::AdPosition placement(const CommandArgs& args, std::size_t index) {
    const std::string& name = args.word(index);
    if (auto found = placementFromName(name)) return *found;
    throw DriverError(inQuotes(name) + " is not a placement (top|top-left|top-right|bottom|bottom-right)");
}

// Each case checks the exact count before it reads its arguments, so a surplus word is an error
// too.
void fire(const CommandArgs& args, Answer&) {
    const FireRow& row = findRow(args);
    AdEvent event{.kind = row.kind};
    std::optional<Ads::AdPosition> at;
    switch (row.takes) {
    case Takes::Nothing: args.expectCount(2); break;
    case Takes::Text:
        args.expectCount(3);
        event.error.message = args.word(2);
        break;
    case Takes::Placement:
        args.expectCount(3);
        at = placement(args, 2);
        break;
    case Takes::PlacementText:
        args.expectCount(4);
        at = placement(args, 2);
        event.error.message = args.word(3);
        break;
    case Takes::CurrencyValue:
        args.expectCount(4);
        // The currency comes first, then the amount as a whole number, with the full 64-bit range
        // allowed, negatives included.
        event.value = {args.word(2), args.integer(3, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max())};
        break;
    }
    if (row.kind == AdEventKind::Earned) event.reward = kFiredReward;
    try {
        // `at` stays empty for events whose row takes no placement.
        adsControls().fire(row.target, event, at);
    } catch (const AdEventRefused& refused) {
        // Passes the refusal's own text on in the error type that bad arguments use.
        throw DriverError(refused.what());
    }
}

} // namespace

void addAdsCommands(DriverCommands& commands) {
    // The journal counts from the driver's start, and nothing happens unless fired.
    adsControls().reset();
    adsControls().setMode(AdsControls::Mode::Manual);
    // The usage text names the longer forms too, but this handler takes no arguments; those forms
    // are registered under their own names below.
    commands.add("ads", "ads | ads fire FORMAT EVENT [ARGS] | ads mode auto|manual", [](const CommandArgs& args, Answer& answer) {
        args.expectCount(0);
        answer.key("calls").openList();
        for (const AdCall& call : adsControls().takeNewCalls()) answer.value(call.entry);
        answer.closeList();
    });
    commands.add("ads fire", "ads fire FORMAT EVENT [ARGS]", fire);
    commands.add("ads screen", "ads screen", [](const CommandArgs& args, Answer& answer) {
        args.expectCount(0);
        answer.key("screen").openList();
        for (const OnScreenAd& ad : adsControls().onScreen()) answer.value(screenName(ad));
        answer.closeList();
    });
    commands.add("ads mode", "ads mode auto|manual", [](const CommandArgs& args, Answer&) {
        args.expectCount(1);
        // The choice comes back as a position in the list, manual 0 and auto 1, so reordering the
        // list would swap the modes.
        adsControls().setMode(args.choice(0, {"manual", "auto"}) == 1 ? AdsControls::Mode::Auto : AdsControls::Mode::Manual);
    });
}

} // namespace qb
