// The vehicle package on real bodies: top speed without sliding, reverse by braking, the same
// path at any frame rate, a deterministic route, the kinematic hold, each model's handling, the
// farmer on foot, solids that stop it, and the chase camera.
#include "support/PhysicsFixture.h"

#include "platform/Physics.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double kSixty = 1.0 / 60;

struct Leg {
    double seconds;
    qb::DriveAxes input;
};

class VehiclePackageTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        open("Driving");
    }
    qb::PhysicsWorld::BodyState body(std::string_view name) {
        auto state = physics->body(at(name).id());
        EXPECT_TRUE(state.has_value()) << name;
        return state.value_or(qb::PhysicsWorld::BodyState{});
    }
    float speed(std::string_view name) {
        auto state = body(name);
        return std::hypot(state.velocity.x, state.velocity.y);
    }
    void drive(qb::DriveAxes input, double seconds, double frame = kSixty) {
        qb::VehicleInput::setKeys(input);
        for (long i = 0; i < std::lround(seconds / frame); ++i) engine->runFrame(frame);
    }
    void route(const std::vector<Leg>& legs, double frame) {
        for (const Leg& leg : legs) drive(leg.input, leg.seconds, frame);
    }
    qb::SceneObject camera() { return at("MainCamera"); }
};

TEST_F(VehiclePackageTest, ReachesItsTopSpeedAndNeverSlidesSideways) {
    drive({.throttle = 1}, 4);
    EXPECT_NEAR(speed("Rover"), 10, 0.1);
    EXPECT_NEAR(at("Rover").position().x, 0, 1e-3);
    // Full lock at full speed: every step moves along the heading it began with.
    qb::VehicleInput::setKeys({.throttle = 1, .steer = 1});
    for (int i = 0; i < 150; ++i) {
        const auto before = body("Rover");
        steps(1);
        const auto after = body("Rover");
        const float heading = before.heading * qb::kDegToRad;
        const float across = (after.position.x - before.position.x) * std::cos(heading) -
                             (after.position.y - before.position.y) * std::sin(heading);
        ASSERT_NEAR(across, 0, 1e-4) << "step " << i;
        ASSERT_LE(speed("Rover"), 10.01f);
    }
    EXPECT_GT(std::fabs(std::remainder(body("Rover").heading, 360.0f)), 90) << "it did turn";
}

TEST_F(VehiclePackageTest, HoldingTheBrakeStopsItThenBacksItUp) {
    drive({.throttle = 1}, 3);
    float farthest = at("Rover").position().z;
    qb::VehicleInput::setKeys({.brake = 1});
    bool stood = false, backing = false;
    for (int i = 0; i < 300; ++i) {
        steps(1);
        const float z = at("Rover").position().z;
        if (z > farthest) {
            EXPECT_FALSE(stood) << "forward again after standing";
            farthest = z;
        } else {
            stood = true;
            backing = backing || z < farthest - 1;
        }
    }
    EXPECT_TRUE(backing);
    EXPECT_NEAR(body("Rover").velocity.y, -4, 0.05);
}

TEST_F(VehiclePackageTest, TheSameRouteEndsInTheSamePlaceAtThirtyAndSixtyFrames) {
    const std::vector<Leg> legs = {
        {2, {.throttle = 1}}, {3, {.throttle = 1, .steer = 0.6f}}, {1.5, {.throttle = 0.5f, .steer = -1}},
        {2, {.brake = 1}},    {2, {.brake = 1, .steer = 1}},       {1, {}},
    };
    route(legs, 1.0 / 60);
    const auto sixty = body("Rover");
    restart();
    open("Driving");
    route(legs, 1.0 / 30);
    const auto thirty = body("Rover");
    EXPECT_NEAR(thirty.position.x, sixty.position.x, 0.3);
    EXPECT_NEAR(thirty.position.y, sixty.position.y, 0.3);
    EXPECT_NEAR(std::remainder(thirty.heading - sixty.heading, 360.0f), 0, 1.5);
    EXPECT_GT(std::hypot(sixty.position.x, sixty.position.y), 20) << "the route went somewhere";
}

TEST_F(VehiclePackageTest, AMinuteOfScriptedDrivingEndsOnTheSamePoseEveryRun) {
    // Into the fence, along it, backing out, a loop and home: contacts, turns and reverse.
    const std::vector<Leg> legs = {
        {9, {.throttle = 1, .steer = 0.05f}}, {6, {.throttle = 1, .steer = 0.4f}}, {8, {.brake = 1}},
        {10, {.throttle = 0.7f, .steer = -1}}, {7, {.throttle = 1}},              {6, {.brake = 1, .steer = -0.5f}},
        {8, {.throttle = 1, .steer = 0.8f}},   {6, {}},
    };
    auto runHash = [&] {
        route(legs, kSixty);
        const auto end = body("Rover");
        std::uint64_t hash = 1469598103934665603ull;
        for (float v : {end.position.x, end.position.y, end.heading, at("MainCamera").position().x}) {
            hash = (hash ^ std::bit_cast<std::uint32_t>(v)) * 1099511628211ull;
        }
        return std::pair{hash, end};
    };
    const auto [first, end] = runHash();
    restart();
    open("Driving");
    const auto [second, again] = runHash();
    EXPECT_EQ(first, second) << end.position.x << "," << end.position.y << " vs " << again.position.x << ","
                             << again.position.y;
    EXPECT_GT(std::hypot(end.position.x, end.position.y), 5);
}

TEST_F(VehiclePackageTest, AKinematicBodyStaysExactlyWhereItIsUnderFullThrottle) {
    at("Rover").setPosition({3, 0, 4});
    at("Rover").setEulerAngles({0, 30, 0});
    steps(1);
    const qb::Vec3 place = at("Rover").position();
    const qb::Vec3 euler = at("Rover").eulerAngles();
    auto& rigidBody = at("Rover").get<qb::RigidBody>();
    rigidBody.isKinematic = true;
    drive({.throttle = 1, .steer = 1}, 5);
    EXPECT_EQ(at("Rover").position(), place);
    EXPECT_EQ(at("Rover").eulerAngles(), euler);
    rigidBody.isKinematic = false;
    drive({.throttle = 1}, 1);
    EXPECT_GT((at("Rover").position() - place).length(), 1);
}

TEST_F(VehiclePackageTest, TheActiveModelBringsItsOwnHandlingAndMass) {
    struct Row {
        std::string model;   // empty: none active, the body's own
        float topSpeed;
        float mass;
    };
    const std::vector<Row> rows = {{"", 10, 1000}, {"Nimble", 6, 700}, {"Brawny", 14, 4000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        restart();
        open("Driving");
        if (!row.model.empty()) at("Rover/" + row.model).setActive(true);
        drive({.throttle = 1}, 4);   // short of the fence
        EXPECT_NEAR(speed("Rover"), row.topSpeed, 0.05);
        EXPECT_NEAR(body("Rover").mass, row.mass, row.mass * 1e-4);
    }
}

TEST_F(VehiclePackageTest, TheFarmerOnFootIsSteeredFirstAndTurnsOnTheSpot) {
    EXPECT_EQ(vehicles->steered(), at("Rover").id());
    at("Walker").setActive(true);
    EXPECT_EQ(vehicles->steered(), at("Walker").id());
    const qb::Vec3 rover = at("Rover").position();
    const qb::Vec3 walker = at("Walker").position();
    drive({.steer = 1}, 1);
    EXPECT_EQ(at("Walker").position(), walker);
    EXPECT_NEAR(std::remainder(at("Walker").eulerAngles().y, 360.0f), 180 - 180 * 0.125, 2);
    drive({.throttle = 1}, 2);
    EXPECT_NEAR(speed("Walker"), 3, 0.01);
    EXPECT_EQ(at("Rover").position(), rover) << "the tractor waits while the farmer walks";
}

TEST_F(VehiclePackageTest, AVehicleThatComesOrGoesAtRunTimeChangesWhoIsSteeredAtOnce) {
    qb::SceneObject fence = at("Fence");
    fence.add<qb::RigidBody>();
    EXPECT_EQ(vehicles->steered(), at("Rover").id()) << "a body without a vehicle is not steered";
    fence.add<qb::Vehicle>().onFoot = true;
    EXPECT_EQ(vehicles->steered(), fence.id());
    fence.destroy();
    engine->runFrame(kSixty);
    EXPECT_EQ(vehicles->steered(), at("Rover").id());
}

// What the window's sounds are told each step: who is steered, how fast, on what input.
TEST_F(VehiclePackageTest, ItReportsWhatThePlayerDrivesHowFastAndWhetherItIsHeld) {
    drive({.throttle = 1}, 4);
    qb::DriveReport report = vehicles->report();
    EXPECT_EQ(report.body, at("Rover").id());
    EXPECT_NEAR(report.speed, 10, 0.1);
    EXPECT_EQ(report.topSpeed, 10);
    EXPECT_EQ(report.input, (qb::DriveAxes{.throttle = 1}));
    EXPECT_FALSE(report.onFoot || report.held);

    at("Rover").get<qb::RigidBody>().isKinematic = true;
    drive({.throttle = 1}, 0.1);
    EXPECT_TRUE(vehicles->report().held);
    EXPECT_EQ(vehicles->report().speed, 0);

    at("Walker").setActive(true);
    drive({.throttle = 1}, 1);
    report = vehicles->report();
    EXPECT_EQ(report.body, at("Walker").id());
    EXPECT_TRUE(report.onFoot);
    EXPECT_NEAR(report.speed, 3, 0.01);
}

TEST_F(VehiclePackageTest, ASolidStopsItAndItStaysStoppedPushingAgainstIt) {
    drive({.throttle = 1}, 10);
    const float front = at("Rover").position().z + 2;
    EXPECT_LT(front, 59.95f);
    EXPECT_GT(front, 59.5f);
    EXPECT_LT(speed("Rover"), 0.2f);
    EXPECT_NEAR(at("Rover").position().x, 0, 0.01);
}

TEST_F(VehiclePackageTest, TheChaseCameraStartsBehindFollowsSmoothlyAndCutsToAJump) {
    auto behind = [&](float distance, float height) {
        const qb::Vec3 at = this->at("Rover").position();
        const float h = this->at("Rover").eulerAngles().y * qb::kDegToRad;
        return at + qb::Vec3{-std::sin(h) * distance, height, -std::cos(h) * distance};
    };
    // Frozen behind the instruction panel, it is already in place and looking at the vehicle.
    engine->setTimeScale(0);
    engine->runFrame(kSixty);
    EXPECT_LT((camera().position() - behind(12, 4)).length(), 1e-3);
    EXPECT_NEAR(camera().eulerAngles().x, std::atan2(3.0f, 12.0f) / qb::kDegToRad, 0.01);
    engine->setTimeScale(1);

    qb::Vec3 last = camera().position();
    qb::VehicleInput::setKeys({.throttle = 1, .steer = 0.5f});
    for (int i = 0; i < 240; ++i) {
        engine->runFrame(kSixty);
        ASSERT_LT((camera().position() - last).length(), 0.5f) << "frame " << i;
        last = camera().position();
    }
    EXPECT_GT((camera().position() - behind(12, 4)).length(), 0.5f) << "it lags a moving vehicle";
    drive({.brake = 1}, 1.5);
    drive({}, 3);
    EXPECT_LT((camera().position() - behind(12, 4)).length(), 0.05f) << "and settles behind it";

    at("Rover").setPosition({100, 0, 100});
    engine->runFrame(kSixty);
    EXPECT_LT((camera().position() - behind(12, 4)).length(), 1e-3);

    camera().setActive(false);
    const qb::Vec3 parked = camera().position();
    drive({.throttle = 1}, 1);
    EXPECT_EQ(camera().position(), parked);
}

TEST_F(VehiclePackageTest, AutoFocusFitsTheVehicleAndItsTool) {
    auto& chase = camera().get<qb::ChaseCamera>();
    steps(1);
    EXPECT_EQ(chase.distanceInUse, 12);
    chase.autoFocus = true;
    steps(100);
    const float withTool = chase.distanceInUse;
    at("Rover/Hitch").setActive(false);
    steps(100);
    const float bare = chase.distanceInUse;
    EXPECT_NE(withTool, 12);
    EXPECT_GT(withTool, bare + 1) << "the hitch needs room too";
    EXPECT_LT((camera().position() - at("Rover").position()).length(), std::hypot(bare, 4.0f) + 0.01f);
}

} // namespace
