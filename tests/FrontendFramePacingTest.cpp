// The window's catch-up rule: a displayed frame runs the engine for the real time it took, down
// to 20 frames a second, and the engine's fixed physics steps catch up, a bounded number a frame.
#include "support/EngineFixture.h"

#include "frontend/FramePacing.h"

#include "platform/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

TEST(FrontendFramePacingTest, AFrameRunsTheRealTimeItTookUpToATwentiethOfASecond) {
    struct Row {
        double elapsed, speed;
        int count;
        double step;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {1.0 / 60, 1, 1, 1.0 / 60},   {1.0 / 30, 1, 1, 1.0 / 30}, {1.0 / 20, 1, 1, 1.0 / 20},
        {0.2, 1, 1, 1.0 / 20},        // 5 frames a second: the game slows
        {3600, 1, 1, 1.0 / 20},       // a stall of an hour is one slow frame
        {-1, 1, 1, 0},                {nan, 1, 1, 0},            {0, 1, 1, 0},
        {1.0 / 60, 20, 7, 20.0 / 60 / 7},   // a faster test run cuts its frame into engine frames
        {1.0 / 20, 20, 20, 1.0 / 20}, {0.2, 20, 20, 1.0 / 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.elapsed << " s at speed " << row.speed);
        const qb::FrameSlices slices = qb::sliceFrame(row.elapsed, row.speed);
        EXPECT_EQ(slices.count, row.count);
        EXPECT_NEAR(slices.step, row.step, 1e-12);
        EXPECT_LE(slices.step, qb::kMaxFrameStep + 1e-12);
    }
}

class FramePacingEngineTest : public EngineFixture {
protected:
    struct Counter : qb::PhysicsSystem {
        int steps = 0;
        void step(double) override { ++steps; }
    };

    // Runs `seconds` of real time at `fps` as the window does; the most fixed steps in one frame.
    int play(double seconds, double fps) {
        int most = 0;
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds * fps)); ++frame) {
            const int before = physics.steps;
            const qb::FrameSlices slices = qb::sliceFrame(1 / fps, 1);
            for (int i = 0; i < slices.count; ++i) engine->runFrame(slices.step);
            most = std::max(most, physics.steps - before);
        }
        return most;
    }

    void SetUp() override {
        startEngine();
        engine->setPhysics(&physics);
    }
    void TearDown() override {
        engine->setPhysics(nullptr);
        EngineFixture::TearDown();
    }
    Counter physics;
};

TEST_F(FramePacingEngineTest, DownToTwentyFramesASecondTheGameKeepsRealTimeAndPhysicsCatchesUp) {
    struct Row {
        double fps;
        int mostSteps;
    };
    for (const Row& row : {Row{60, 1}, Row{30, 2}, Row{20, 3}}) {
        SCOPED_TRACE(row.fps);
        physics.steps = 0;
        const double start = engine->now();
        EXPECT_EQ(play(10, row.fps), row.mostSteps);
        EXPECT_NEAR(engine->now() - start, 10, 1e-6) << "no slow motion";
        EXPECT_NEAR(physics.steps, 10 / qb::Time::kPhysicsStep, 1) << "every fixed step of the game's ten seconds";
    }
}

TEST_F(FramePacingEngineTest, BelowTwentyFramesASecondTheGameSlowsRatherThanSpiralling) {
    const double start = engine->now();
    EXPECT_EQ(play(10, 5), 3) << "no more steps a frame than at 20 frames a second";
    EXPECT_NEAR(engine->now() - start, 50 * qb::kMaxFrameStep, 1e-6) << "fifty frames of a twentieth of a second each";
}

} // namespace
