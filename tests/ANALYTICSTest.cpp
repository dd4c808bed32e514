// The level analytics reporter: event names from the stored level, the dependency check's
// outcome, and its worker outliving neither the reporter nor the engine.
#include "support/ServicesFixture.h"

#include "engine/PreferenceStore.h"

#include "game/services/ANALYTICS.h"
#include "game/shell/PrefKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

class ANALYTICSTest : public ServicesFixture {
protected:
    // A scene holding the reporter; its creation step has run, its first frame has not.
    ANALYTICS& loadReporter() {
        // No frame runs here, so the check has not started when the reporter is returned.
        loadJson({{"scene", "Reporter"}, {"objects", {{{"name", "Analytics"}, {"behaviours", {{{"class", "ANALYTICS"}}}}}}}});
        return ANALYTICS::instance.get();
    }
    // Without this wait, assertions on the check's outcome would race with its worker.
    void settleChecks() { qb::analyticsStandIn().waitForChecks(); }
};

// One reporter serves all the rows, so the level must be read at each call: a value kept from
// loading would still say 3 when the fourth row expects LevelStart12.
TEST_F(ANALYTICSTest, EachEventCarriesTheStoredLevelNumberInItsName) {
    using Op = void (ANALYTICS::*)();
    struct Row {
        std::optional<int> level;   // none: never stored
        std::vector<Op> calls;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {3, {&ANALYTICS::levelStartAnalytics}, {"LevelStart3"}},
        {3, {&ANALYTICS::levelFailAnalytics}, {"LevelFail3"}},
        {3, {&ANALYTICS::levelCompleteAnalytics}, {"LevelComplete3"}},
        {12, {&ANALYTICS::levelStartAnalytics}, {"LevelStart12"}},
        {7, {&ANALYTICS::levelStartAnalytics, &ANALYTICS::levelStartAnalytics}, {"LevelStart7", "LevelStart7"}},
        {std::nullopt, {&ANALYTICS::levelCompleteAnalytics}, {"LevelComplete0"}},
    };
    startWith();
    ANALYTICS& reporter = loadReporter();
    for (const Row& row : rows) {
        // Takes the first expected name, so a row needs at least one.
        SCOPED_TRACE(row.expected.front());
        qb::analyticsStandIn().reset();
        if (row.level) {
            engine->prefs().setInt(PrefKeys::levelNumber, *row.level);
        } else {
            // The row before left 7 in the store. Removing the key brings back the unset case,
            // which reports level 0.
            engine->prefs().deleteKey(PrefKeys::levelNumber);
        }
        // The log is not cleared between rows, so its position is marked and just the lines after
        // it are compared.
        const auto logged = engine->log().written();
        for (Op call : row.calls) (reporter.*call)();

        EXPECT_THAT(eventNames(), ElementsAreArray(row.expected));
        std::vector<std::string> infoLines;
        for (const auto& line : engine->log().since(logged)) infoLines.push_back(line.text);
        // Each event also writes one log line with the same text, and nothing else is logged.
        EXPECT_THAT(infoLines, ElementsAreArray(row.expected));
    }
}

TEST_F(ANALYTICSTest, PublishesItselfAndSurvivesSceneLoads) {
    startWith();
    ANALYTICS& reporter = loadReporter();
    EXPECT_EQ(ANALYTICS::instance.tryGet(), &reporter);
    engine->requestLoad("Splash");
    frames(1, kFrame);
    ASSERT_EQ(engine->currentScene(), "Splash");
    // The reference from before the load may still be used because its object was carried over
    // into the new scene.
    EXPECT_TRUE(reporter.sceneObject().alive());
    // The splash brings a second reporter: it takes over the instance, and both live on.
    ASSERT_TRUE(ANALYTICS::instance.exists());
    EXPECT_NE(ANALYTICS::instance.tryGet(), &reporter);
}

TEST_F(ANALYTICSTest, PassingCheckStoresTheDefaultAppAndLogsNothing) {
    startWith();
    ANALYTICS& reporter = loadReporter();
    frames(1, kFrame);
    settleChecks();
    EXPECT_EQ(reporter.app.load(), &qb::Analytics::defaultApp());
    EXPECT_THAT(logLines(qb::LogLevel::Error), IsEmpty());
}

TEST_F(ANALYTICSTest, FailingCheckLogsOneErrorAndEventsStillGo) {
    startWith({{"analytics", {{"failDependencyCheck", true}}}});
    engine->prefs().setInt(PrefKeys::levelNumber, 4);
    ANALYTICS& reporter = loadReporter();
    // Three frames rather than one, so an error repeated on later frames would show up as extra
    // lines.
    frames(3, kFrame);
    settleChecks();
    reporter.levelStartAnalytics();

    EXPECT_THAT(logLines(qb::LogLevel::Error), ElementsAre("Could not resolve all analytics dependencies: missing"));
    // A failed check leaves the app null, yet the event below still goes out: sending does not
    // depend on it.
    EXPECT_EQ(reporter.app.load(), nullptr);
    EXPECT_THAT(eventNames(), ElementsAre("LevelStart4"));
}

TEST_F(ANALYTICSTest, EventsGoWhileTheCheckIsStillRunning) {
    startWith();
    engine->prefs().setInt(PrefKeys::levelNumber, 2);
    // Held before the first frame, or the check could finish before the event is sent.
    qb::analyticsStandIn().holdChecks();
    ANALYTICS& reporter = loadReporter();
    frames(1, kFrame);
    reporter.levelStartAnalytics();
    EXPECT_THAT(eventNames(), ElementsAre("LevelStart2"));
    EXPECT_EQ(reporter.app.load(), nullptr);

    qb::analyticsStandIn().releaseChecks();
    settleChecks();
    EXPECT_EQ(reporter.app.load(), &qb::Analytics::defaultApp());
}

TEST_F(ANALYTICSTest, CheckStillRunningWhenItsReporterOrTheEngineGoesNeverReports) {
    struct Row {
        const char* what;
        std::function<void(ANALYTICS&)> end;
    };
    const std::vector<Row> rows = {
        {"reporter destroyed", [this](ANALYTICS& reporter) {
             // Destruction completes in the next frame, after which the instance is empty.
             reporter.sceneObject().destroy();
             frames(1, kFrame);
             EXPECT_FALSE(ANALYTICS::instance.exists());
         }},
        {"engine destroyed", [this](ANALYTICS&) { engine.reset(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row needs a new engine, since the one before ended with its engine gone.
        startWith();
        qb::analyticsStandIn().holdChecks();
        ANALYTICS& reporter = loadReporter();
        frames(1, kFrame);   // the check starts
        row.end(reporter);
        // Its stand-in went with the engine, and nothing can release the check any more: had
        // the engine's end not stopped it, that end would still be waiting for it.
        if (!engine) continue;

        qb::analyticsStandIn().releaseChecks();
        settleChecks();
        // No status was recorded even though the check was released, so the reporter's end
        // cancelled it.
        EXPECT_FALSE(qb::analyticsStandIn().lastStatus());
        engine.reset();
    }
}

} // namespace
