// The input road into the vehicle package: which on-screen controls each scheme shows, keys
// that drive under every scheme, fingers on the controls, the wheel, tilt, and bad input.
#include "support/PhysicsFixture.h"

#include "frontend/PointerRoute.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using qb::ControlScheme;
using qb::DriveAxes;

qb::Vec2 away(qb::Vec2 from, float dx, float dy) { return {from.x + dx, from.y + dy}; }

class VehicleInputTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        open("Driving");
    }
    void scheme(ControlScheme chosen) {
        // A frame with no time in it applies the chosen scheme without moving the world on.
        qb::VehicleControls::select(chosen);
        engine->runFrame(0);   // the package shows its controls at the start of a frame
    }
    // A finger going down, by the window's road.
    void touch(int finger, qb::Vec2 point) { qb::PointerRoute(*engine).down(finger, point); }
    // Works for a hidden control too, which lets a test touch the place where one would be.
    qb::Vec2 centerOf(std::string_view control) { return engine->ui().rectOf(at(control).id()).center(); }
    // Names come out in the order of this list, so expected lists must follow it. A control under
    // an inactive parent is left out.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (const char* name : {"Gas", "Brake", "Left", "Right", "Wheel", "Turn"}) {
            if (at(std::string("Controls/") + name).activeInHierarchy()) out.push_back(name);
        }
        return out;
    }
};

TEST_F(VehicleInputTest, EachSchemeShowsItsOnScreenControls) {
    struct Row {
        ControlScheme scheme;
        std::vector<std::string> shown;
    };
    // Gas, Brake and Turn stay in all three schemes; the wheel or the two arrows come on top of
    // them.
    const std::vector<Row> rows = {
        {ControlScheme::SteeringWheel, {"Gas", "Brake", "Wheel", "Turn"}},
        {ControlScheme::Tilt, {"Gas", "Brake", "Turn"}},
        {ControlScheme::Buttons, {"Gas", "Brake", "Left", "Right", "Turn"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.scheme));
        scheme(row.scheme);
        EXPECT_EQ(shown(), row.shown);
    }
    // A scene loaded later starts with the scheme already chosen.
    qb::VehicleControls::select(ControlScheme::SteeringWheel);
    // The last row left the Buttons scheme on screen, so seeing the wheel here shows that the new
    // scene took up the choice made before it opened.
    open("Driving");
    engine->runFrame(0);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Gas", "Brake", "Wheel", "Turn"}));
}

TEST_F(VehicleInputTest, KeysDriveUnderEverySchemeAndTheirSteeringWins) {
    for (ControlScheme chosen : {ControlScheme::Buttons, ControlScheme::SteeringWheel, ControlScheme::Tilt}) {
        SCOPED_TRACE(static_cast<int>(chosen));
        restart();
        open("Driving");
        scheme(chosen);
        // Full tilt to the right and a finger on a control are both in play before the keys ask
        // for full left, so the result of -1 can come from the keys alone.
        qb::VehicleInput::setTilt(1);
        touch(1, centerOf(chosen == ControlScheme::SteeringWheel ? "Controls/Wheel" : "Controls/Turn"));
        qb::VehicleInput::touchMove(1, away(centerOf("Controls/Wheel"), 0, 150));
        qb::VehicleInput::setKeys({.throttle = 1, .steer = -1});
        EXPECT_EQ(qb::VehicleInput::current().steer, -1);
        steps(100);
        EXPECT_GT(at("Rover").position().length(), 5);
        // Angles may be reported from 0 to 360, so std::remainder folds them to between -180 and
        // 180: a heading of 350 becomes -10, which counts as a left turn of more than 5 degrees.
        EXPECT_GT(std::remainder(at("Rover").eulerAngles().y, 360.0f), -180);
        EXPECT_LT(std::remainder(at("Rover").eulerAngles().y, 360.0f), -5) << "it turned left, as the keys said";
    }
}

TEST_F(VehicleInputTest, FingersHoldTheShownControlsOnly) {
    // No scheme is chosen first: Left and Right answer here, so the test relies on starting with
    // the Buttons scheme.
    touch(1, centerOf("Controls/Gas"));
    touch(2, centerOf("Controls/Left"));
    EXPECT_EQ(qb::VehicleInput::current(), (DriveAxes{.throttle = 1, .steer = -1}));
    touch(3, centerOf("Controls/Right"));
    // Left gives -1 and Right gives 1, and held together they cancel out.
    EXPECT_EQ(qb::VehicleInput::current(), (DriveAxes{.throttle = 1, .steer = 0}));
    qb::VehicleInput::touchUp(2);
    qb::VehicleInput::touchUp(3);
    qb::VehicleInput::touchUp(1);
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{});

    // Left is hidden under the wheel: a finger there holds nothing, and one held from before
    // lets go when its control goes away.
    touch(4, centerOf("Controls/Left"));
    scheme(ControlScheme::SteeringWheel);
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{});
    touch(5, centerOf("Controls/Left"));
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{});

    // The wheel: a quarter turn clockwise on the canvas is three quarters of full lock right.
    const qb::Vec2 hub = centerOf("Controls/Wheel");
    // Canvas y grows downwards, so going from the right of the hub to below it is clockwise.
    touch(6, away(hub, 150, 0));
    qb::VehicleInput::touchMove(6, away(hub, 0, 150));
    EXPECT_NEAR(qb::VehicleInput::current().steer, 0.75f, 1e-4);
    EXPECT_NEAR(qb::VehicleInput::wheelTurn(), 0.75f, 1e-4);
    // If 90 degrees give 0.75, full lock is at 120. This point is about 179.6 degrees round, which
    // would be 1.5 and is held at 1. The y of 1 keeps it just short of the half turn, where the
    // sign of the angle flips.
    qb::VehicleInput::touchMove(6, away(hub, -150, 1));
    EXPECT_EQ(qb::VehicleInput::current().steer, 1) << "held at full lock";
    qb::VehicleInput::touchUp(6);
    // The steering goes back to the middle as soon as the finger lifts.
    EXPECT_EQ(qb::VehicleInput::current().steer, 0);
}

TEST_F(VehicleInputTest, TiltSteersUnderTheTiltSchemeOnlyAndNeverOverTheKeys) {
    qb::VehicleInput::setTilt(0.54f);
    // The tilt is ignored under the scheme the test starts with, and takes effect once Tilt is
    // chosen.
    EXPECT_EQ(qb::VehicleInput::current().steer, 0);
    scheme(ControlScheme::Tilt);
    // A little tilt around flat is taken off, so 0.54 steers by 0.5, and -0.05 on its own steers
    // nothing.
    EXPECT_NEAR(qb::VehicleInput::current().steer, 0.5f, 1e-4);
    qb::VehicleInput::setTilt(-0.05f);
    EXPECT_EQ(qb::VehicleInput::current().steer, 0) << "held nearly flat";
    qb::VehicleInput::setTilt(-1);
    // The tilt is at full left while the keys ask for a little right. The result is exactly 0.3,
    // so the two are not added or averaged.
    qb::VehicleInput::setKeys({.steer = 0.3f});
    EXPECT_FLOAT_EQ(qb::VehicleInput::current().steer, 0.3f);
    // The keys have to be released first, as their steering would win over the finger too.
    qb::VehicleInput::setKeys({});
    touch(1, centerOf("Controls/Turn"));
    EXPECT_EQ(qb::VehicleInput::current().steer, 1) << "a finger on a control wins too";
}

TEST_F(VehicleInputTest, BadValuesAreClampedOrIgnoredAndKeepWhatWasHeld) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A finite value past the end is brought back to it, so 7 becomes 1. NaN and infinity count as
    // no input: the steering is 0 and not -1.
    qb::VehicleInput::setKeys({.throttle = nan, .brake = 7, .steer = -inf});
    EXPECT_EQ(qb::VehicleInput::current(), (DriveAxes{.throttle = 0, .brake = 1, .steer = 0}));
    qb::VehicleInput::setKeys({});
    scheme(ControlScheme::Tilt);
    qb::VehicleInput::setTilt(nan);
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{});

    scheme(ControlScheme::SteeringWheel);
    const qb::Vec2 hub = centerOf("Controls/Wheel");
    touch(1, away(hub, 150, 0));
    qb::VehicleInput::touchMove(1, away(hub, 0, 150));
    // None of these four calls may disturb finger 1 on the wheel: a move to a NaN point, a finger
    // down at infinity, and a lift and a move of finger 99, which was not down.
    qb::VehicleInput::touchMove(1, {nan, 3});
    touch(2, {inf, inf});
    qb::VehicleInput::touchUp(99);
    qb::VehicleInput::touchMove(99, hub);
    EXPECT_NEAR(qb::VehicleInput::current().steer, 0.75f, 1e-4) << "the wheel stays where it was turned";
    touch(3, {-50, -50});   // off the canvas: nothing there
    EXPECT_NEAR(qb::VehicleInput::current().steer, 0.75f, 1e-4);
}

} // namespace
