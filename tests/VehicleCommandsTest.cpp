// The driver's `drive`: it holds the inputs through the keyboard's road until changed, says what
// it steers, and refuses bad words without touching what is held.
#include "DriverFixture.h"

#include "platform/VehicleInput.h"

#include "sdk/vehicle/VehiclePackage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;

class VehicleCommandsTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        start();
        engine->part<qb::VehiclePackage>();
        ok("load Driving");
    }
    float z(std::string_view ref) { return ok("get " + std::string(ref))["position"][2].get<float>(); }
};

TEST_F(VehicleCommandsTest, DriveHoldsTheInputsUntilChangedAndSteersWhatThePlayerSteers) {
    EXPECT_EQ(ok("drive 1 0"), json::parse(R"({"ok":true,"steering":"Rover"})"));
    ok("frames 60");
    const float ahead = z("Rover");
    EXPECT_GT(ahead, 1);
    ok("frames 60");
    EXPECT_GT(z("Rover"), ahead + 1) << "still held";
    // Backwards on the throttle is the brake: a stop, then reverse.
    ok("drive -1 0");
    ok("frames 300");
    EXPECT_LT(z("Rover"), ahead);
    // On foot, the farmer is what the player steers.
    for (qb::ObjectId root : engine->world().roots()) {
        if (engine->world().get(root).name == "Walker") qb::SceneObject(root).setActive(true);
    }
    EXPECT_EQ(ok("drive 0 1")["steering"], "Walker");
}

TEST_F(VehicleCommandsTest, BadWordsAreRefusedAndLeaveTheHeldInputsAsTheyWere) {
    ok("drive 0.5 -0.25");
    const qb::DriveAxes held = qb::VehicleInput::current();
    struct Row {
        std::string line;
        std::string error;
    };
    const std::vector<Row> rows = {
        {"drive", "usage: drive THROTTLE STEER"},
        {"drive 1", "usage: drive THROTTLE STEER"},
        {"drive 1 0 0", "usage: drive THROTTLE STEER"},
        {"drive 1.5 0", "THROTTLE must be from -1 to 1, not '1.5'"},
        {"drive 0 -2", "STEER must be from -1 to 1, not '-2'"},
        {"drive fast 0", "'fast'"},
        {"drive nan 0", "'nan'"},
        {"drive 0 1e400", "'1e400'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_THAT(refused(row.line), ::testing::HasSubstr(row.error));
        EXPECT_EQ(qb::VehicleInput::current(), held);
    }
}

} // namespace
