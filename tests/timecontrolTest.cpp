// timecontrol on a small gameplay scene: the allowance, the countdown in scaled time, the bar as
// the share of the allowance left, and the one time-out that fails the level.
#include "support/FieldFixture.h"

#include "platform/Image.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class timecontrolTest : public FieldFixture {
protected:
    // The level's first frame with the clock already stopped, so no time is taken off yet.
    void openFrozen(int levelNumber) {
        qb::Prefs::setInt(PrefKeys::levelNumber, levelNumber);
        open();
        engine->setTimeScale(0);
        frames(1);
    }
    float remaining() const { return timecontrol::instance->timeofEach; }
    float bar() const { return at("HUD/TimeBar").get<qb::Image>().fill(); }
    const std::string& number() const { return at("HUD/Seconds").get<qb::Text>().text; }

    // A level won three ways: the finish line, its field, its last creature.
    struct Win {
        const char* route;
        std::function<void()> make;
        bool preComplete;   // the route passes the pre-complete panel
    };
    std::vector<Win> wins() {
        return {{"finish line", [this] { enter(at("Tractor"), at("Line")); }, true},
                {"field", [this] { work("Field", 1, 200); }, true},
                {"last creature", [this] { call("LvlComAnim"); }, false}};
    }
    void writeWinnableScene() {
        writeFieldScene({patchField("Field", "Grass", 200), {{"name", "Line"}, {"tag", "Finish"}, {"components", triggerBox()}}});
    }
};

// However the play is won, the countdown stops there for good: the level never times out behind
// its panels and no failure follows the completion.
TEST_F(timecontrolTest, ACompletedPlayNeverTimesOut) {
    writeWinnableScene();
    for (const Win& win : wins()) {
        SCOPED_TRACE(win.route);
        start(2);
        seconds(20);
        win.make();
        EXPECT_EQ(timecontrol::StopLevelTime, 0);
        const float left = remaining();
        seconds(5.2);
        if (win.preComplete) call("callComplete");
        ASSERT_TRUE(shown("CompletePanel"));
        seconds(400);
        EXPECT_TRUE(shown("CompletePanel"));
        EXPECT_FALSE(shown("FailPanel"));
        EXPECT_TRUE(shown("MainCamera"));
        EXPECT_TRUE(shown("HUD/TimeBar"));
        EXPECT_EQ(remaining(), left);
    }
    EXPECT_FALSE(anyError());
}

// The other way round: once the clock has beaten the player, a win in the two seconds before the
// fail panel is no win.
TEST_F(timecontrolTest, AfterATimeOutNoCompletionIsGranted) {
    writeWinnableScene();
    for (const Win& win : wins()) {
        SCOPED_TRACE(win.route);
        qb::Prefs::setInt(PrefKeys::coin_collect, 0);
        start(2);
        while (timecontrol::StopLevelTime == 1) frames(1);
        win.make();
        seconds(8);
        EXPECT_TRUE(shown("FailPanel"));
        EXPECT_FALSE(shown("PreCompletePanel"));
        EXPECT_FALSE(shown("CompletePanel"));
        EXPECT_EQ(balance(), 0);
    }
}

TEST_F(timecontrolTest, LevelsOutsideTheTableKeepTheSceneValueOrGetFiveHundred) {
    struct Row {
        int level;
        float allowance;
    };
    const Row rows[] = {{0, 42}, {-3, 42}, {61, 500}, {2147483647, 500}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        openFrozen(row.level);
        EXPECT_EQ(remaining(), row.allowance);
        EXPECT_EQ(timecontrol::StopLevelTime, 1);
    }
}

TEST_F(timecontrolTest, NothingMovesWhileTheClockIsStopped) {
    openFrozen(8);
    seconds(2);
    const std::string shownNumber = number();
    seconds(60);
    EXPECT_EQ(remaining(), 500);
    EXPECT_EQ(bar(), 1);
    EXPECT_EQ(number(), shownNumber);
}

TEST_F(timecontrolTest, TheBarShowsTheShareOfTheAllowanceLeft) {
    openFrozen(1);
    call("CloseInstructionPanel");
    seconds(25);
    // A 32-bit count drifts by a few milliseconds over a level.
    EXPECT_NEAR(remaining(), 75, 0.01);
    EXPECT_NEAR(bar(), 0.75, 1e-4);
    EXPECT_EQ(number(), "75");
    seconds(65);   // where a bar falling ever faster used to end the level
    EXPECT_NEAR(bar(), 0.1, 1e-3);
    EXPECT_EQ(number(), "10");
    EXPECT_EQ(timecontrol::StopLevelTime, 1);
}

TEST_F(timecontrolTest, LevelOneTimesOutAfterAHundredSecondsOfPlayAndFailsOnce) {
    openFrozen(1);
    call("CloseInstructionPanel");
    at("Controls").setActive(true);
    const double started = engine->now();
    seconds(99.9);
    EXPECT_TRUE(shown("HUD/TimeBar"));
    EXPECT_TRUE(shown("Controls"));
    EXPECT_EQ(timecontrol::StopLevelTime, 1);

    while (timecontrol::StopLevelTime == 1 && engine->now() - started < 101) frames(1);
    EXPECT_NEAR(engine->now() - started, 100, 2.0 / 60);
    EXPECT_FALSE(shown("HUD/TimeBar"));
    EXPECT_FALSE(shown("Controls"));
    EXPECT_EQ(number(), "0");
    EXPECT_EQ(bar(), 0);
    const float atTimeOut = remaining();

    seconds(1.95);
    EXPECT_FALSE(shown("FailPanel"));
    seconds(0.05);
    EXPECT_TRUE(shown("FailPanel"));
    EXPECT_FALSE(shown("MainCamera"));

    // Put back what the failure changed: a second failure would change it again.
    at("FailPanel").setActive(false);
    at("MainCamera").setActive(true);
    seconds(30);
    EXPECT_FALSE(shown("FailPanel"));
    EXPECT_TRUE(shown("MainCamera"));
    EXPECT_EQ(remaining(), atTimeOut);
    EXPECT_EQ(number(), "0");
    EXPECT_EQ(engine->scheduler().pendingCalls(), 0u);
    EXPECT_FALSE(anyError());
}

TEST_F(timecontrolTest, AnAllowanceOfNothingTimesOutAtOnceWithAnEmptyBar) {
    writeScene({.startingTime = 0});
    openFrozen(0);
    call("lvlStart");
    frames(1);
    EXPECT_EQ(bar(), 0);
    EXPECT_EQ(timecontrol::StopLevelTime, 0);
}

TEST_F(timecontrolTest, TheFailureCallEndsSilentlyWithoutAGameManager) {
    writeScene({.gameManager = false});
    openFrozen(1);
    engine->setTimeScale(1);
    seconds(103);
    EXPECT_FALSE(shown("FailPanel"));
    EXPECT_EQ(timecontrol::StopLevelTime, 0);
    EXPECT_FALSE(logged(qb::LogLevel::Error, "timecontrol"));
}

} // namespace
