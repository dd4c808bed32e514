// FamerTrigger on a small gameplay scene: the farmer's arrival, the fade, and the tractor at the
// level's start 2 seconds later; other arrivals, a missing manager and a level beyond the lists.
#include "support/FieldFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The object under test: arrive finds it by this name, and its trigger box lets contacts be
// delivered to it.
qb::Json meetingPoint() {
    return {{"name", "Meeting point"}, {"components", triggerBox()}, {"behaviours", {{{"class", "FamerTrigger"}}}}};
}

class FamerTriggerTest : public FieldFixture {
protected:
    qb::SceneObject farmer() const { return at("Farmer"); }
    bool arrive(qb::SceneObject who) { return enter(at("Meeting point"), who); }
    // Puts the assets out of sight before the arrival, so that assetsShown can afterwards be true
    // only if the trigger showed them.
    void hideAssets() {
        for (qb::SceneObject asset : level().Assets) asset.setActive(false);
    }
    // Checks each object's own flag, whatever its parents are; an empty list counts as shown.
    bool assetsShown() const {
        for (qb::SceneObject asset : level().Assets) {
            if (!asset.activeSelf()) return false;
        }
        return true;
    }
};

TEST_F(FamerTriggerTest, TheHandOverFadesAndTwoSecondsLaterTheTractorStandsAtTheLevelsStart) {
    // The two levels begin differently: level 1 by closing the instruction panel, level 13 through
    // lvlStart with its farmer switched on by hand. Level n uses entry n - 1 of the lists, so 13
    // reads startPos[12].
    for (int n : {1, 13}) {
        SCOPED_TRACE("level " + std::to_string(n));
        writeFieldScene({meetingPoint()});
        play(n);
        if (n == 1) {
            call("CloseInstructionPanel");
        } else {
            call("lvlStart");
            farmer().setActive(true);   // the level's own farmer
        }
        hideAssets();
        qb::SceneObject tractor = at("Tractor");
        // Moved and turned away from the start, so position and heading match later only if the
        // hand-over really places the tractor.
        tractor.setPosition({50, 0, 50});
        tractor.setEulerAngles({0, 200, 0});
        // The chosen tractor waits where the drivable one will appear.
        const qb::SceneObject waiting = at("Parked/Parked 1");
        EXPECT_TRUE(waiting.activeSelf());
        EXPECT_EQ(waiting.position(), level().startPos[n - 1].position());
        EXPECT_NEAR(waiting.eulerAngles().y, level().startPos[n - 1].eulerAngles().y, 1e-3);

        // What follows is checked before any time has passed: the farmer, his controls and the
        // fade change inside the contact itself.
        ASSERT_TRUE(arrive(farmer()));
        EXPECT_FALSE(farmer().activeSelf());
        EXPECT_TRUE(shown("FadePanel"));
        EXPECT_FALSE(shown("FarmerControls"));
        EXPECT_FALSE(game().isFarmerControl);

        // 1.9 seconds and then 0.2 more, 2.1 in all, put one check on each side of the 2 second
        // delay.
        seconds(1.9);
        EXPECT_FALSE(tractor.activeSelf());
        EXPECT_TRUE(shown("FadePanel"));
        EXPECT_FALSE(assetsShown());

        seconds(0.2);
        const qb::SceneObject start = level().startPos[n - 1];
        EXPECT_TRUE(assetsShown());
        EXPECT_TRUE(tractor.activeSelf());
        EXPECT_EQ(tractor.position(), start.position());
        EXPECT_NEAR(tractor.eulerAngles().y, start.eulerAngles().y, 1e-3);
        EXPECT_TRUE(level().player.activeSelf());
        EXPECT_FALSE(waiting.activeSelf()) << "one tractor, the drivable one";
        EXPECT_FALSE(level().farmerControlPlayer.activeSelf());
        EXPECT_FALSE(shown("FadePanel"));
        EXPECT_TRUE(level().levels[n - 1].activeSelf());
        // The driving controls are not this rule's to show: the hint to them is.
        EXPECT_FALSE(shown("Controls"));
        EXPECT_TRUE(shown("HUD/StartHand"));
    }
    EXPECT_FALSE(anyError());
}

TEST_F(FamerTriggerTest, AnyoneButTheFarmerChangesNothing) {
    // Has a trigger box and the "Player" tag, so the contact is delivered and the rule itself must
    // turn the stranger away; the tag is not enough.
    writeFieldScene({meetingPoint(), {{"name", "Stranger"}, {"tag", "Player"}, {"components", triggerBox()}}});
    play(1);
    call("CloseInstructionPanel");
    ASSERT_TRUE(arrive(at("Stranger")));
    // Well past the 2 second delay, so a hand-over started by mistake would have shown the tractor
    // by now.
    seconds(3);
    EXPECT_TRUE(shown("Stranger"));
    EXPECT_TRUE(farmer().activeSelf());
    EXPECT_FALSE(shown("FadePanel"));
    EXPECT_TRUE(shown("FarmerControls"));
    EXPECT_TRUE(game().isFarmerControl);
    EXPECT_FALSE(shown("Tractor"));
}

// No guard: the failing step is logged and the steps before it stay done.
TEST_F(FamerTriggerTest, WithoutTheLevelFlowControllerTheFarmerGoesAndNothingFollows) {
    writeFieldScene({meetingPoint()}, true, {.gameManager = false});
    play(1);
    arrive(farmer());
    EXPECT_FALSE(farmer().activeSelf());
    EXPECT_TRUE(logged(qb::LogLevel::Error, "FamerTrigger: no published instance"));
    seconds(3);
    EXPECT_FALSE(shown("Tractor"));
}

TEST_F(FamerTriggerTest, ALevelNumberBeyondTheListsStopsThePlacementAfterTheAssets) {
    for (int n : {0, std::numeric_limits<int>::min(), 61}) {
        SCOPED_TRACE(n);
        writeFieldScene({meetingPoint()});
        play(1);
        call("CloseInstructionPanel");
        hideAssets();
        // Changed only after the level has started normally, so the bad number is first met by the
        // delayed placement.
        level().levelNumber = n;
        arrive(farmer());
        seconds(2.1);
        EXPECT_TRUE(assetsShown());
        EXPECT_FALSE(shown("Tractor"));
        // The fade is taken away after the tractor is placed, so a failed placement leaves it up.
        EXPECT_TRUE(shown("FadePanel"));
        // 61 gives "index 60" and 0 gives "index -1". The smallest int has no n - 1 without
        // overflow, so -1 is expected for it too.
        EXPECT_TRUE(logged(qb::LogLevel::Error, "FamerTrigger.Close: index " + std::to_string(n > 0 ? n - 1 : -1)));
    }
}

} // namespace
