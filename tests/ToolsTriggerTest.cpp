// ToolsTrigger on a small gameplay scene: patches counted once, the bar, the two completions
// and their once-per-play guard, the look table, the field-area table and the leave rule.
#include "support/FieldFixture.h"

#include "game/field/ToolsTrigger.h"

#include "platform/Animator.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

class ToolsTriggerTest : public FieldFixture {
protected:
    qb::SceneObject rake() const { return at("Rake"); }
    // Asks for both signs of a completion. A test can switch Controls back on afterwards and see
    // whether a second completion hides them again.
    bool completed() const { return shown("CompleteSound") && !shown("Controls"); }
    // Counts log lines whose whole text is "ssss", whatever their level, by adding each comparison
    // as 0 or 1.
    int ssssLines() const {
        int count = 0;
        for (const auto& line : engine->log().lines()) count += line.text == "ssss";
        return count;
    }
};

TEST_F(ToolsTriggerTest, AToolRestingOnAPatchCountsItOnce) {
    writeFieldScene({patchField("Field", "Grass", 1)});
    start(3);
    // The first of the 50 steps switches the patch's collider off, which keeps the other 49 from
    // counting it again. One patch fills 1/200 of the bar, 0.005; counted 50 times it would stand
    // at 0.25.
    for (int step = 0; step < 50; ++step) stay(rake(), patch("Field", 1));
    EXPECT_NEAR(barFill(), 0.005f, 1e-6);
    EXPECT_FALSE(patch("Field", 1).get<qb::BoxCollider>().enabled());
    EXPECT_TRUE(game().isFieldBar);
    EXPECT_TRUE(shown("HUD/FieldBar"));
}

TEST_F(ToolsTriggerTest, AGrassFieldRunsOnAt199AndCompletesOnThe200th) {
    // Ten patches more than a grass field needs, so that there is something left to work after the
    // completion.
    writeFieldScene({patchField("Field", "Grass", 210)});
    start(3);
    work("Field", 1, 199);
    // 199 of 200 patches give 0.995, and nothing of the finish may show yet.
    EXPECT_NEAR(barFill(), 0.995f, 1e-4);
    EXPECT_FALSE(completed());
    EXPECT_FALSE(tractorHeld());
    EXPECT_EQ(balance(), 0);

    // This one patch stops the tractor, swaps the controls and the bar for the sound and confetti,
    // and pays 100 coins.
    work("Field", 200, 200);
    EXPECT_TRUE(tractorHeld());
    EXPECT_TRUE(shown("CompleteSound"));
    EXPECT_TRUE(shown("Confetti"));
    EXPECT_FALSE(shown("Controls"));
    EXPECT_FALSE(shown("HUD/PauseBtn"));
    EXPECT_FALSE(game().isFieldBar);
    EXPECT_FALSE(shown("HUD/FieldBar"));
    EXPECT_EQ(balance(), 100);

    // The finish sequence: the fade 2 seconds on, the pre-complete panel 3 after that.
    seconds(1.9);
    // The checks stand a tenth of a second to either side of each change: 1.9 and 2.1 seconds
    // around the fade at 2, then 4.9 and 5.1 around the panel at 5.
    EXPECT_FALSE(shown("FadePanel"));
    seconds(0.2);
    EXPECT_TRUE(shown("FadePanel"));
    seconds(2.8);
    EXPECT_FALSE(shown("PreCompletePanel"));
    seconds(0.2);
    EXPECT_TRUE(shown("PreCompletePanel"));
    EXPECT_FALSE(shown("FadePanel"));

    // Later patches still count and fill the bar, and complete nothing.
    work("Field", 201, 210);
    // 210 patches over 200 would be 1.05, so the fill is held at 1.
    EXPECT_FLOAT_EQ(barFill(), 1.0f);
    EXPECT_EQ(balance(), 100);
    EXPECT_FALSE(shown("HUD/FieldBar"));
    EXPECT_FALSE(anyError());
}

// A play completes once: of 210 crop patches only the 201st pays and starts the finish.
TEST_F(ToolsTriggerTest, ACropFieldCompletesOnThe201stPatchOnlyAndOnce) {
    writeFieldScene({patchField("Field", "Wheat", 210)});
    start(2);
    work("Field", 1, 200);
    // A crop field fills its bar at the 200th patch, as grass does, but needs one more to
    // complete. A full bar is therefore no sign of a finished field.
    EXPECT_NEAR(barFill(), 1.0f, 1e-4);
    EXPECT_FALSE(completed());
    EXPECT_EQ(balance(), 0);

    work("Field", 201, 201);
    EXPECT_TRUE(completed());
    EXPECT_TRUE(tractorHeld());
    EXPECT_EQ(balance(), 100);

    // Controls are switched back on so that a second completion would give itself away by hiding
    // them.
    at("Controls").setActive(true);
    work("Field", 202, 210);
    EXPECT_EQ(balance(), 100);
    EXPECT_TRUE(shown("Controls"));
    // The patches after the completion keep the bar away from the panels.
    EXPECT_FALSE(shown("HUD/FieldBar"));
    EXPECT_FALSE(game().isFieldBar);
    // Late patches still change their look, child 0 giving way to child 1, though they no longer
    // pay or show the bar.
    for (int n = 202; n <= 210; ++n) {
        EXPECT_FALSE(patch("Field", n).child(0).activeSelf()) << n;
        EXPECT_TRUE(patch("Field", n).child(1).activeSelf()) << n;
    }

    seconds(5.2);
    EXPECT_TRUE(shown("PreCompletePanel"));
    call("callComplete");
    // Six seconds outlast a whole finish sequence of five, so a second one begun by now would have
    // brought its panel up.
    seconds(6);
    EXPECT_FALSE(shown("PreCompletePanel"));
    EXPECT_FALSE(shown("FadePanel"));
    EXPECT_EQ(balance(), 100);
}

// The look a worked patch takes, by level; crop patches look the same at every level.
TEST_F(ToolsTriggerTest, APatchChangesItsLookByItsLevel) {
    using Children = std::array<bool, 4>;
    // before and after say which of the patch's four children are active, in child order. ssss
    // says whether working the patch writes that line to the log.
    struct Row {
        int level;
        const char* tag;
        Children before;
        Children after;
        bool ssss;
    };
    // On grass, levels 6, 3 and 48 switch child 0 on; 9, 58, 12 and 28 replace child 0 with child
    // 1, the last two also logging; 21 adds child 1 and keeps child 0; 36 shows child 2 and 51
    // child 3. Level 0 and the smallest int change nothing, yet their patch is still counted.
    const Row rows[] = {
        {6, "Grass", {false, false, false, false}, {true, false, false, false}, false},
        {9, "Grass", {true, false, false, false}, {false, true, false, false}, false},
        {58, "Grass", {true, false, false, false}, {false, true, false, false}, false},
        {12, "Grass", {true, false, false, false}, {false, true, false, false}, true},
        {28, "Grass", {true, false, false, false}, {false, true, false, false}, true},
        {21, "Grass", {true, false, false, false}, {true, true, false, false}, false},
        {36, "Grass", {false, false, false, false}, {false, false, true, false}, false},
        {51, "Grass", {false, false, false, false}, {false, false, false, true}, false},
        {3, "Grass", {false, false, false, false}, {true, false, false, false}, false},
        {48, "Grass", {false, false, false, false}, {true, false, false, false}, false},
        {0, "Grass", {true, false, false, false}, {true, false, false, false}, false},
        {std::numeric_limits<int>::min(), "Grass", {true, false, false, false}, {true, false, false, false}, false},
        {6, "Wheat", {true, false, false, false}, {false, true, false, false}, false},
        {40, "Wheat", {true, false, false, false}, {false, true, false, false}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level) + " " + row.tag);
        writeFieldScene({patchField("Field", row.tag, 1, std::vector<bool>(row.before.begin(), row.before.end()))});
        play(row.level);
        // Taken after the level has started, so that the difference below holds just the lines
        // this one patch wrote.
        const int ssssBefore = ssssLines();
        stay(rake(), patch("Field", 1));
        for (int k = 0; k < 4; ++k) EXPECT_EQ(patch("Field", 1).child(k).activeSelf(), row.after[k]) << "child " << k;
        EXPECT_EQ(ssssLines() - ssssBefore, row.ssss ? 1 : 0);
        EXPECT_NEAR(barFill(), 0.005f, 1e-6);
    }
}

TEST_F(ToolsTriggerTest, APatchLackingTheChildItsLevelNamesIsSpentWithoutCounting) {
    // These patches have child 0 alone, while the look table wants child 1 at levels 9 and 21 and
    // child 2 at level 36.
    for (int level : {9, 21, 36}) {
        SCOPED_TRACE(level);
        writeFieldScene({patchField("Field", "Grass", 2, {true})});
        play(level);
        stay(rake(), patch("Field", 1));
        EXPECT_FALSE(patch("Field", 1).get<qb::BoxCollider>().enabled());
        // The collider is already off, so a second touch reaches nothing: the patch can't be tried
        // again, and the bar stays at 0.
        EXPECT_FALSE(stay(rake(), patch("Field", 1)));
        EXPECT_EQ(barFill(), 0.0f);
    }
}

// Over the field area the level's tool works on every physics step; any leave stops them all.
TEST_F(ToolsTriggerTest, TheFieldAreaStartsTheLevelsEffectEveryStepAndAnyLeaveStopsAll) {
    // Equal to none of the slots 0 to 3, so the comparison in the loop expects all four effects to
    // be off.
    constexpr int kNoSlot = -1;
    struct Row {
        int level;
        int slot;
        bool circle;
    };
    std::vector<Row> rows;
    // The effects repeat every 15 levels over four groups. Slot 1, for example, belongs to levels
    // 6, 21, 36 and 51. Slot 0 is the one that also puts the animator in "circle".
    for (int group = 0; group < 4; ++group) {
        rows.push_back({3 + 15 * group, 0, true});
        rows.push_back({6 + 15 * group, 1, false});
        rows.push_back({9 + 15 * group, 2, false});
        rows.push_back({12 + 15 * group, 3, false});
    }
    // Levels with no effect: some between the table's steps, 0 and 60 on a multiple of 15, 63
    // where a fifth group would begin, and the smallest int.
    for (int level : {2, 8, 14, 60, 0, 63, std::numeric_limits<int>::min()}) rows.push_back({level, kNoSlot, false});

    const qb::Json area = {{"name", "Area"}, {"tag", "Feild"}, {"components", triggerBox()}};
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        writeFieldScene({area, {{"name", "Stone"}, {"components", triggerBox()}}});
        play(row.level);
        auto& animator = at("Tractor").get<qb::Animator>();
        // The effects and the animator are set back before both steps, so the second pass shows
        // that the effect is started again and not just left on from the first.
        for (int step = 0; step < 2; ++step) {
            animator.play("drive");
            for (int slot = 0; slot < 4; ++slot) effect(slot).setActive(false);
            stay(rake(), at("Area"));
            for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(effect(slot).activeSelf(), slot == row.slot) << "slot " << slot;
            EXPECT_EQ(animator.state(), row.circle ? "circle" : "drive");
        }
        // All five are switched on, then the tool leaves a stone and not the field area. The first
        // four must go off whatever was left, and the fifth must stay as it was.
        for (int slot = 0; slot < 5; ++slot) effect(slot).setActive(true);
        leave(rake(), at("Stone"));
        for (int slot = 0; slot < 4; ++slot) EXPECT_FALSE(effect(slot).activeSelf()) << "slot " << slot;
        EXPECT_TRUE(effect(4).activeSelf());
    }
}

// One finish per play, whichever rule comes first: the second starts no hold, sound, coins or
// panel of its own.
TEST_F(ToolsTriggerTest, AFieldCompletionAndAFinishLineShareOneFinishSequence) {
    for (bool fieldFirst : {true, false}) {
        SCOPED_TRACE(fieldFirst ? "field, then finish line" : "finish line, then field");
        // The coins are stored in the preferences and would carry over from the first order to the
        // second.
        qb::Prefs::setInt(PrefKeys::coin_collect, 0);
        writeFieldScene({patchField("Field", "Grass", 200),
                         {{"name", "Line"}, {"tag", "Finish"}, {"components", triggerBox()}}});
        start(3);
        if (fieldFirst) work("Field", 1, 200); else enter(at("Tractor"), at("Line"));
        // Whatever the first rule paid is the mark; the second must leave the balance there.
        const int paid = balance();
        // These three lines undo what the first finish did to the controls, the sound and the
        // tractor. A second finish would do it again, and the checks below would see it.
        at("Controls").setActive(true);
        at("CompleteSound").setActive(false);
        at("Tractor").get<qb::RigidBody>().isKinematic = false;
        if (fieldFirst) enter(at("Tractor"), at("Line")); else work("Field", 1, 200);
        EXPECT_EQ(balance(), paid);
        EXPECT_TRUE(shown("Controls"));
        EXPECT_FALSE(shown("CompleteSound"));
        EXPECT_FALSE(tractorHeld());
        // The sequence begun by the first rule still runs to its panel, 5 seconds on, even though
        // its other effects were undone.
        seconds(5.2);
        EXPECT_TRUE(shown("PreCompletePanel"));
        call("callComplete");
        seconds(3);
        EXPECT_FALSE(shown("PreCompletePanel"));
    }
}

// The once-per-play guard lives with the pickups, so without them a completion starts nothing.
TEST_F(ToolsTriggerTest, WithoutThePickupsInstanceACompletionStopsSilently) {
    writeFieldScene({patchField("Field", "Grass", 200)}, /*pickups=*/false);
    start(3);
    work("Field", 1, 200);
    // The patches count and fill the bar as usual; what is missing is the payment, the hold and
    // the finish.
    EXPECT_NEAR(barFill(), 1.0f, 1e-4);
    EXPECT_EQ(balance(), 0);
    EXPECT_FALSE(tractorHeld());
    EXPECT_TRUE(shown("Controls"));
    // Long enough to pass the 2 second mark of the fade, so an error raised there would be in the
    // log by now.
    seconds(3);
    EXPECT_FALSE(anyError());
}

} // namespace
