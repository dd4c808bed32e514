// The player's hands: keyboard and gamepad into driving input, and Escape asking before quitting.
#include "frontend/DriveInput.h"
#include "frontend/QuitPrompt.h"

#include <gtest/gtest.h>

#include <limits>

using qb::DriveAxes;
using qb::DriveKeys;
using qb::DrivePad;

namespace {

// Each axis is settled by itself, so a key takes over just the axis it drives. In the "a key beats
// the stick" row the right key sets steer to 1 over a stick at -1, while the half-pulled trigger
// still gives 0.5.
TEST(DriveInputMapping, KeysGiveFullDeflectionAndWinOverThePad) {
    struct Row {
        DriveKeys keys;
        DrivePad pad;
        DriveAxes expected;
        const char* what;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The expected numbers read forward, backward, steer, with left negative. In the last row a
    // NaN stick steers 0, and triggers of -3 and 9 are held to 0 and 1.
    const Row rows[] = {
        {{}, {}, {0, 0, 0}, "at rest"},
        {{.forward = true, .left = true}, {}, {1, 0, -1}, "up and left"},
        {{.backward = true, .right = true}, {}, {0, 1, 1}, "down and right"},
        {{.left = true, .right = true}, {.stickX = 0.9f}, {0, 0, 0}, "both ways cancel, even over the stick"},
        {{}, {.stickX = -1, .leftTrigger = 0.25f, .rightTrigger = 0.75f}, {0.75f, 0.25f, -1}, "the pad alone"},
        {{}, {.stickX = 0.1f}, {0, 0, 0}, "a resting stick inside the dead zone"},
        {{.right = true}, {.stickX = -1, .rightTrigger = 0.5f}, {0.5f, 0, 1}, "a key beats the stick"},
        {{.forward = true}, {.rightTrigger = 0.3f}, {1, 0, 0}, "a key beats the trigger"},
        {{}, {.stickX = nan, .leftTrigger = -3, .rightTrigger = 9}, {1, 0, 0}, "nonsense from a pad is tamed"},
    };
    for (const Row& row : rows) EXPECT_EQ(qb::driveAxes(row.keys, row.pad), row.expected) << row.what;
}

TEST(DriveInputMapping, TheStickRisesSmoothlyFromTheEdgeOfItsDeadZone) {
    // A stick at 0.1 gives 0 in the table above, and 0.2 must give less than 0.05: travel is
    // measured from the dead zone's edge, so the wheels don't jump as the stick leaves it. Full
    // travel must still reach exactly -1.
    float justOut = qb::driveAxes({}, {.stickX = 0.2f}).steer;
    EXPECT_GT(justOut, 0);
    EXPECT_LT(justOut, 0.05f);
    EXPECT_FLOAT_EQ(qb::driveAxes({}, {.stickX = -1}).steer, -1);
}

// The return value of press means "quit now"; whether the prompt is up is read apart, through
// shown.
TEST(DriveInputQuit, EscapeAsksFirstAndOnlyEscapeOrEnterConfirm) {
    using Key = qb::QuitPrompt::Key;
    qb::QuitPrompt prompt;
    EXPECT_FALSE(prompt.press(Key::Enter)) << "Enter alone does nothing";
    EXPECT_FALSE(prompt.shown());
    EXPECT_FALSE(prompt.press(Key::Escape));
    EXPECT_TRUE(prompt.shown());
    EXPECT_FALSE(prompt.press(Key::Other)) << "any other key goes back to the game";
    EXPECT_FALSE(prompt.shown());
    prompt.press(Key::Escape);
    prompt.dismiss();
    EXPECT_FALSE(prompt.shown()) << "a click dismisses it";
    prompt.press(Key::Escape);
    EXPECT_TRUE(prompt.press(Key::Escape));
    // Puts the prompt in a known closed state after the confirmed quit, so the Enter case starts
    // from a first Escape of its own.
    prompt.dismiss();
    prompt.press(Key::Escape);
    EXPECT_TRUE(prompt.press(Key::Enter));
}

} // namespace
