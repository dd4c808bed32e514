// The arcade driving model on its own, one fixed step at a time: speeds it reaches, braking to a
// stop before reversing, steering that needs rolling wheels (but not feet), and bad numbers.
#include "sdk/vehicle/DriveModel.h"

#include "platform/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr float kStep = static_cast<float>(qb::Time::kPhysicsStep);
const qb::Handling kTractor{.topSpeed = 10, .acceleration = 4, .turnRate = 60};
const qb::Handling kFarmer{.topSpeed = 3, .acceleration = 8, .turnRate = 180, .onFoot = true};

// The speeds of `seconds` of steps holding `input`, starting at `speed`.
std::vector<float> run(const qb::Handling& handling, qb::DriveAxes input, float speed, float seconds) {
    qb::DriveState state;
    std::vector<float> speeds;
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) {
        speed = qb::driveStep(handling, input, speed, state, kStep).speed;
        speeds.push_back(speed);
    }
    return speeds;
}

TEST(DriveModel, GasReachesTheTopSpeedAndNeverPassesIt) {
    const auto speeds = run(kTractor, {.throttle = 1}, 0, 5);
    for (std::size_t i = 1; i < speeds.size(); ++i) {
        EXPECT_GE(speeds[i], speeds[i - 1]);
        EXPECT_LE(speeds[i], 10);
    }
    EXPECT_FLOAT_EQ(speeds.back(), 10);
    EXPECT_NEAR(speeds[static_cast<std::size_t>(1 / kStep) - 1], 4, 1e-3);   // 4 m/s² for a second
    // Half throttle settles at half the top speed, coming down from above too.
    EXPECT_FLOAT_EQ(run(kTractor, {.throttle = 0.5f}, 10, 10).back(), 5);
}

TEST(DriveModel, HoldingTheBrakeStopsFirstThenReversesUpToItsOwnTopSpeed) {
    const auto speeds = run(kTractor, {.brake = 1}, 8, 6);
    std::size_t backwards = 0;
    while (backwards < speeds.size() && speeds[backwards] >= 0) ++backwards;
    ASSERT_GT(backwards, 0u);
    ASSERT_LT(backwards, speeds.size());
    EXPECT_LE(speeds[backwards - 1], 0.05f) << "it stands before it goes backwards";
    EXPECT_LT(backwards * kStep, 1.0f) << "braking is stronger than the gas";
    for (std::size_t i = backwards + 1; i < speeds.size(); ++i) EXPECT_LE(speeds[i], speeds[i - 1]);
    EXPECT_FLOAT_EQ(speeds.back(), -4);
    // Gas while reversing brakes to a stop before going forward again.
    const auto back = run(kTractor, {.throttle = 1}, -4, 2);
    EXPECT_LT(back.front(), 0);
    EXPECT_GT(back.back(), 0);
    // Let go, it rolls to a stop and stays there.
    EXPECT_EQ(run(kTractor, {}, 6, 5).back(), 0);
}

TEST(DriveModel, SteeringComesRoundAtItsRateAndNeedsRollingWheelsUnlessOnFoot) {
    qb::DriveState state;
    qb::DriveStep step{};
    for (int i = 0; i < 5; ++i) step = qb::driveStep(kTractor, {.steer = 1}, 10, state, kStep);
    EXPECT_NEAR(state.steer, 0.4f, 1e-5);   // a tenth of a second at four per second
    EXPECT_NEAR(step.yawRate, 24, 1e-3);
    // The same tenth of a second in finer steps comes round as far.
    qb::DriveState fine;
    for (int i = 0; i < 10; ++i) qb::driveStep(kTractor, {.steer = 1}, 10, fine, kStep / 2);
    EXPECT_NEAR(fine.steer, state.steer, 1e-5);

    struct Row {
        qb::Handling handling;
        float speed;
        float yawRate;   // at full steer, fully come round
    };
    const std::vector<Row> rows = {
        {kTractor, 0, 0},       // a standing tractor does not turn
        {kTractor, 1.5f, 30},   // half the grip at half the turning speed
        {kTractor, 8, 60},
        {kTractor, -4, -60},    // backwards the nose swings the other way
        {kFarmer, 0, 180},      // on foot: on the spot
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.speed);
        qb::DriveState full{.steer = 1};
        qb::DriveAxes hold{.throttle = row.speed > 0 ? row.speed / row.handling.topSpeed : 0,
                           .brake = row.speed < 0 ? -row.speed / (0.4f * row.handling.topSpeed) : 0, .steer = 1};
        EXPECT_NEAR(qb::driveStep(row.handling, hold, row.speed, full, kStep).yawRate, row.yawRate, 1e-3);
    }
}

TEST(DriveModel, NumbersThatAreNotUsableGiveAStandingVehicle) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        qb::Handling handling;
        qb::DriveAxes input;
        float speed;
        float seconds;
    };
    const std::vector<Row> rows = {
        {{.topSpeed = nan, .acceleration = inf, .turnRate = -5}, {.throttle = 1, .steer = 1}, 0, kStep},
        {kTractor, {.throttle = nan, .brake = inf, .steer = -inf}, nan, kStep},
        {kTractor, {.throttle = 1}, 0, nan},
        {kTractor, {.throttle = 1}, 0, -1},
    };
    for (const Row& row : rows) {
        qb::DriveState state{.steer = nan};
        const qb::DriveStep step = qb::driveStep(row.handling, row.input, row.speed, state, row.seconds);
        EXPECT_TRUE(std::isfinite(step.speed) && std::isfinite(step.yawRate) && std::isfinite(state.steer));
        EXPECT_LE(std::fabs(step.speed), 0.1f);
    }
}

} // namespace
