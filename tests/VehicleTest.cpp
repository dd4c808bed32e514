// The vehicle package's components as scene data gives them, the values it refuses, and whether
// its on-screen controls are on show.
#include "support/EngineFixture.h"

#include "engine/SceneLibrary.h"

#include "sdk/vehicle/VehiclePackage.h"

#include "platform/Vehicle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using qb::Json;
using ::testing::HasSubstr;

class VehicleTest : public EngineFixture {
protected:
    void SetUp() override { startEngine(); }
    qb::SceneObject load(const Json& components) {
        return qb::SceneObject(loadJson({{"objects", {{{"name", "Machine"}, {"components", components}}}}}).front());
    }
};

TEST_F(VehicleTest, SceneDataTunesTheVehicleAndTheChaseCamera) {
    qb::SceneObject machine = load({{"vehicle", {{"topSpeed", 12}, {"acceleration", 2.5}, {"turnRate", 45}, {"mass", 3200}, {"onFoot", true}}},
                                   {"chase", {{"distance", 20}, {"height", 6}, {"autoFocus", true}}},
                                   {"drivecontrol", {{"role", "wheel"}, {"anyScheme", true}}}});
    const auto& vehicle = machine.get<qb::Vehicle>();
    EXPECT_EQ(vehicle.topSpeed, 12);
    EXPECT_EQ(vehicle.acceleration, 2.5f);
    EXPECT_EQ(vehicle.turnRate, 45);
    EXPECT_EQ(vehicle.mass, 3200);
    EXPECT_TRUE(vehicle.onFoot);
    EXPECT_EQ(machine.get<qb::DriveControl>().role, qb::DriveControl::Role::Wheel);
    EXPECT_TRUE(machine.get<qb::DriveControl>().anyScheme);
    const auto& chase = machine.get<qb::ChaseCamera>();
    EXPECT_EQ(chase.distance, 20);
    EXPECT_EQ(chase.height, 6);
    EXPECT_TRUE(chase.autoFocus);

    qb::SceneObject plain = load({{"chase", Json::object()}, {"vehicle", Json::object()}, {"drivecontrol", Json::object()}});
    EXPECT_FALSE(plain.get<qb::ChaseCamera>().autoFocus);
    EXPECT_EQ(plain.get<qb::Vehicle>().mass, 0) << "the rigid body's own";
    EXPECT_FALSE(plain.get<qb::Vehicle>().onFoot);
    EXPECT_EQ(plain.get<qb::DriveControl>().role, qb::DriveControl::Role::Gas);
}

TEST_F(VehicleTest, NegativeOrMistypedValuesAreRefusedWithTheirPlace) {
    struct Row {
        Json components;
        std::string place;
        std::string problem;
    };
    const std::vector<Row> rows = {
        {{{"vehicle", {{"topSpeed", -1}}}}, "/components/vehicle/topSpeed", "expected a number of 0 or more"},
        {{{"vehicle", {{"wings", 2}}}}, "/components/vehicle", "unknown property 'wings' of vehicle"},
        {{{"chase", {{"distance", -20}}}}, "/components/chase/distance", "expected a number of 0 or more"},
        {{{"chase", {{"autoFocus", 1}}}}, "/components/chase/autoFocus", "expected true or false"},
        {{{"vehicle", {{"mass", -80}}}}, "/components/vehicle/mass", "expected a number of 0 or more"},
        {{{"drivecontrol", {{"role", "pedal"}}}}, "/components/drivecontrol/role",
         "expected one of gas|brake|left|right|wheel, not 'pedal'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.components.dump());
        const std::size_t before = engine->world().count();
        try {
            load(row.components);
            ADD_FAILURE() << "accepted";
        } catch (const qb::SceneDataError& e) {
            EXPECT_THAT(e.place(), HasSubstr(row.place));
            EXPECT_THAT(e.problem(), HasSubstr(row.problem));
        }
        EXPECT_EQ(engine->world().count(), before);
    }
}

// The window offers its controls help while this holds: a control on show (by its own switch
// and its panel's) that no panel covers.
TEST_F(VehicleTest, TheControlsAreInReachWhileOneIsShownAndUncovered) {
    auto& vehicles = engine->part<qb::VehiclePackage>();
    EXPECT_FALSE(vehicles.controlsInReach()) << "no controls yet";
    auto rect = [](float x) { return Json{{"offset", {x, 0}}, {"size", {200, 200}}}; };
    const auto roots = loadJson({{"objects", {
        {{"name", "Controls"}, {"components", {{"rect", Json::object()}}}, {"children", {
            {{"name", "Gas"}, {"components", {{"rect", rect(400)}, {"button", Json::object()}, {"drivecontrol", {{"role", "gas"}}}}}},
            {{"name", "Walk"}, {"components", {{"rect", rect(-400)}, {"button", Json::object()},
                                               {"drivecontrol", {{"role", "gas"}, {"anyScheme", true}}}}}}}}},
        {{"name", "Pause panel"}, {"active", false}, {"components", {{"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}, {"order", 2}, {"blocking", true}}}}}}}}});
    qb::SceneObject controls(roots[0]), pause(roots[1]);
    EXPECT_TRUE(vehicles.controlsInReach());
    controls.child(0).setActive(false);
    EXPECT_TRUE(vehicles.controlsInReach()) << "one is still there";
    pause.setActive(true);
    EXPECT_FALSE(vehicles.controlsInReach()) << "under a panel";
    pause.setActive(false);
    controls.setActive(false);
    EXPECT_FALSE(vehicles.controlsInReach()) << "their panel hides them all";
    controls.setActive(true);
    EXPECT_TRUE(vehicles.controlsInReach());
    controls.destroy();
    engine->runFrame(1.0 / 60);
    EXPECT_FALSE(vehicles.controlsInReach()) << "gone with their panel";
}

} // namespace
