// The Android bridge stand-in: the share intent's classes, and every misstep a Failure that
// leaves nothing started.
#include "support/EngineFixture.h"

#include "platform/AndroidBridge.h"
#include "platform/Failure.h"

#include "sdk/android/AndroidStandIn.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace qb::Android;
using Extras = std::vector<std::pair<std::string, std::string>>;

namespace {

// The bridge stand-in belongs to the running engine.
class AndroidBridge : public EngineFixture {
protected:
    // The helpers below and the tests use the bridge, so the engine has to be running before each
    // test body.
    void SetUp() override { startEngine(); }

    static Class intentClass() { return Class("android.content.Intent"); }
    // Looked up anew on each call, so it follows setActivityRunning(): with no activity running it
    // gives a null object.
    static Object activity() { return Class(kPlayerClass).staticField("currentActivity").object(); }
};

TEST_F(AndroidBridge, MisstepsAreFailuresThatStartNothing) {
    struct Row {
        const char* what;
        // Kept as a function so that the misstep happens inside the loop's try block, not while
        // the table is being built.
        std::function<void()> call;
        const char* message;
    };
    // The rows go from failed lookups through wrong argument counts and kinds to null objects and
    // a result that isn't there. Each message is matched as a part of the whole text.
    const std::vector<Row> rows = {
        {"unknown class", [] { Class("android.content.Nope"); }, "no Android class 'android.content.Nope'"},
        {"unknown static field", [] { intentClass().staticField("EXTRA_NOPE"); },
         "android.content.Intent has no static field 'EXTRA_NOPE'"},
        {"unknown method", [] { intentClass().create().call("setFlags", {"1"}); },
         "android.content.Intent has no method 'setFlags'"},
        {"unknown static method", [] { intentClass().callStatic("parseUri", {"x"}); },
         "android.content.Intent has no static method 'parseUri'"},
        {"no public constructor", [] { Class(kPlayerClass).create(); }, "has no public constructor"},
        {"too few arguments", [] { intentClass().create().call("putExtra", {"key"}); },
         "Intent.putExtra takes (String, String)"},
        {"an object for a text", [] { intentClass().create().call("setType", {intentClass().create()}); },
         "Intent.setType takes (String)"},
        {"a text for an intent", [] { intentClass().callStatic("createChooser", {"intent", "Share Via"}); },
         "Intent.createChooser takes (android.content.Intent, String)"},
        {"a null intent", [] { activity().call("startActivity", {Object()}); },
         "Activity.startActivity takes (android.content.Intent)"},
        {"a void result used", [] { intentClass().create().call("setType", {"text/plain"}).object(); },
         "expected an object"},
        {"no running activity",
         [] {
             // The field lookup itself still succeeds here; the failure comes from calling a
             // method on the null object it gives.
             qb::androidStandIn().setActivityRunning(false);
             activity().call("startActivity", {intentClass().create()});
         },
         "call of 'startActivity' on a null object"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        try {
            row.call();
            // Records the missing exception without leaving the loop, so the remaining rows still
            // run.
            ADD_FAILURE() << "no failure";
        } catch (const qb::Failure& e) {
            EXPECT_THAT(e.what(), HasSubstr(row.message));
        }
        EXPECT_THAT(qb::androidStandIn().started(), IsEmpty());
        // Undoes the last row's change; for the other rows it changes nothing.
        qb::androidStandIn().setActivityRunning(true);
    }
}

TEST_F(AndroidBridge, StartingAChooserRecordsTheIntentItWasMadeFor) {
    const Class intents = intentClass();
    const Object intent = intents.create();
    // The field's value is passed straight on as an argument and arrives as the text
    // "android.intent.action.SEND".
    intent.call("setAction", {intents.staticField("ACTION_SEND")});
    intent.call("setType", {"text/plain"});
    intent.call("putExtra", {intents.staticField("EXTRA_TEXT"), "first"});
    intent.call("putExtra", {intents.staticField("EXTRA_SUBJECT"), "subject"});
    intent.call("putExtra", {intents.staticField("EXTRA_TEXT"), "second"});   // replaces, keeps its place
    const Value chooser = intents.callStatic("createChooser", {intent, "Pick one"});
    // The chooser and then the bare intent are started, so the two records can be compared: same
    // extras, but only the first has a title.
    activity().call("startActivity", {chooser});
    activity().call("startActivity", {intent});

    const auto& started = qb::androidStandIn().started();
    // Stops the test here if a record is missing, as the lines below index both.
    ASSERT_EQ(started.size(), 2u);
    // The record for the chooser shows the wrapped intent's own action, not one for the chooser.
    EXPECT_EQ(started[0].action, "android.intent.action.SEND");
    EXPECT_EQ(started[0].type, "text/plain");
    // The order counts in this comparison: TEXT was put first and keeps that place, though its
    // value "second" was set after SUBJECT.
    EXPECT_EQ(started[0].extras, (Extras{{"android.intent.extra.TEXT", "second"}, {"android.intent.extra.SUBJECT", "subject"}}));
    EXPECT_EQ(started[0].chooserTitle, "Pick one");
    EXPECT_EQ(started[1].extras, started[0].extras);
    // No value at all, which differs from a chooser with an empty title.
    EXPECT_EQ(started[1].chooserTitle, std::nullopt);
}

} // namespace
