/*
 * Pins down when delayed calls and routines run, measured in whole frames. The fixture prepares
 * one probe whose start-up is already over, and tests schedule work on it, step frames and look
 * for the line that the work leaves in the journal. Expected counts follow from 60 frames a
 * second, so 0.5 s at time scale 1 is 30 frames. The last test fixes the order of all the work
 * within a single frame.
 */
#include "support/ProbeFixture.h"

#include "platform/Routine.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

using qb::ObjectId;

namespace {

// A routine that notes each wake-up on its probe.
qb::Routine waiter(Probe& p, std::vector<qb::WaitAwaiter> waits) {
    // The vector is taken by value, so it lives in the coroutine across its suspensions; the probe
    // is only referenced and has to outlive the routine.
    p.note("routine start");
    for (std::size_t i = 0; i < waits.size(); ++i) {
        co_await waits[i];
        p.note("routine woke " + std::to_string(i));
    }
}

} // namespace

class Scheduling : public ProbeFixture {
protected:
    // The frame gets creation and first-frame lines out of the way, so each test starts with an
    // empty journal and a probe that is already running.
    void SetUp() override {
        ProbeFixture::SetUp();
        owner = make("Owner");
        p = &probe(owner, "p");
        engine->createBehaviours(owner);
        frames(1);
        journal.lines.clear();
    }
    // Gives the 1-based number of the frame after which the line is present, or -1 if the limit
    // runs out. The journal is not checked before the first frame, so a line that is already there
    // also yields 1.
    int framesUntil(const std::string& line, int limit) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (journal.has(line)) return i;
        }
        return -1;
    }
    ObjectId owner;
    Probe* p = nullptr;
};

TEST_F(Scheduling, DelayedCallCountsScaledTime) {
    struct Row {
        float scale;
        double delay;
        int expectedFrames;   // -1: never within the limit
    };
    // At 60 frames a second, 1 s takes 60 frames, or 30 at double speed. A zero delay still waits
    // for the next frame, and at scale 0 the delay never runs down.
    for (Row row : {Row{1, 1.0, 60}, Row{1, 0.0, 1}, Row{2, 1.0, 30}, Row{0, 0.5, -1}}) {
        journal.lines.clear();
        qb::Time::setScale(row.scale);
        p->callLater("count", row.delay);
        // The probe numbers its calls across rows, so the line to wait for is worked out before
        // any frame runs: the fourth row waits for "p call 4".
        int expectedLine = p->steps + 1;
        EXPECT_EQ(framesUntil("p call " + std::to_string(expectedLine), 200), row.expectedFrames)
            << "scale " << row.scale << " delay " << row.delay;
        if (row.expectedFrames < 0) {
            // The 200 frames at scale 0 used up none of the delay, so the full 0.5 s, 30 frames,
            // is still to come.
            qb::Time::setScale(1);
            EXPECT_EQ(framesUntil("p call " + std::to_string(expectedLine), 200), 30) << "resumes with time";
        }
    }
}

TEST_F(Scheduling, DelayedCallOfAnUnknownOperationIsLogged) {
    p->callLater("nothingHere", 0);
    frames(1);
    EXPECT_TRUE(logged(qb::LogLevel::Error, "Probe has no operation \"nothingHere\""));
}

TEST_F(Scheduling, PrivateOperationsCanBeCalledLater) {
    p->callLater("hidden", 0.1);
    EXPECT_EQ(framesUntil("p call 1", 20), 6);
}

TEST_F(Scheduling, RoutineRunsAtOnceToItsFirstWait) {
    p->startRoutine(waiter(*p, {qb::waitSeconds(0.5)}));
    // No frame has run since startRoutine, so this line can only come from the call itself.
    EXPECT_EQ(journal.lines, std::vector<std::string>{"p routine start"});
    EXPECT_EQ(framesUntil("p routine woke 0", 100), 30);
}

TEST_F(Scheduling, ScaledWaitsStandStillAtTimeScaleZeroAndRealWaitsDoNot) {
    ObjectId other = make("Other");
    Probe& q = probe(other, "q");
    engine->createBehaviours(other);
    qb::Time::setScale(0);
    p->startRoutine(waiter(*p, {qb::waitSeconds(0.2)}));
    q.startRoutine(waiter(q, {qb::waitRealSeconds(0.2)}));
    EXPECT_EQ(framesUntil("q routine woke 0", 100), 12) << "0.2 s of real time at 60 frames a second";
    // Far more than the 12 frames that 0.2 s needs, yet the scaled wait must not advance; after
    // the scale returns to 1 it still takes all 12.
    frames(200);
    EXPECT_FALSE(journal.has("p routine woke 0"));
    qb::Time::setScale(1);
    EXPECT_EQ(framesUntil("p routine woke 0", 100), 12);
}

TEST_F(Scheduling, WorkKeepsGoingWhileInactiveAndDiesWithItsObject) {
    p->callLater("count", 0.5);
    p->startRoutine(waiter(*p, {qb::waitSeconds(0.5)}));
    qb::SceneObject(owner).setActive(false);
    // One frame more than the 30 that 0.5 s takes.
    frames(31);
    EXPECT_TRUE(journal.has("p call 1"));
    EXPECT_TRUE(journal.has("p routine woke 0"));

    journal.lines.clear();
    qb::SceneObject(owner).setActive(true);
    p->callLater("count", 0.5);
    p->startRoutine(waiter(*p, {qb::waitSeconds(0.5)}));
    qb::SceneObject(owner).destroy();
    // Destruction is carried out during the frame, so the pending counts are read only after it.
    frames(1);
    EXPECT_EQ(engine->scheduler().pendingCalls(), 0u);
    EXPECT_EQ(engine->scheduler().pendingRoutines(), 0u);
    frames(60);
    EXPECT_FALSE(journal.has("p call 2"));
}

TEST_F(Scheduling, FailureInsideARoutineIsLoggedAndEndsIt) {
    // Captures nothing and takes the probe as a parameter: captures would live in the lambda
    // object, not in the coroutine, and be lost if the lambda went first.
    auto failing = [](Probe& probe) -> qb::Routine {
        co_await qb::waitNextFrame();
        probe.note("before");
        throw qb::AbsentInstance("nobody home");
    };
    p->startRoutine(failing(*p));
    frames(3);
    EXPECT_TRUE(journal.has("p before"));
    EXPECT_TRUE(logged(qb::LogLevel::Error, "nobody home"));
    EXPECT_EQ(engine->scheduler().pendingRoutines(), 0u);
}

// The order of work inside one frame, pinned.
TEST_F(Scheduling, FrameRunsItsWorkInTheWrittenOrder) {
    struct Recorder : qb::PhysicsSystem {
        Probe* probe;
        void step(double) override { probe->note("physics"); }
    } physics;
    physics.probe = p;
    engine->setPhysics(&physics);
    struct Listener : qb::FrameListener {
        Probe* probe;
        void onFrameStart() override { probe->note("listener"); }
    } listener;
    listener.probe = p;
    engine->addFrameListener(&listener);

    // Its first frame is still due, so the measured frame shows where first frames fall; the owner
    // had its own in SetUp.
    ObjectId late = make("Late");
    probe(late, "late");
    engine->createBehaviours(late);
    journal.lines.clear();

    p->callLater("count", 0);
    // Both waits end within the one measured frame, the second after the first.
    p->startRoutine(waiter(*p, {qb::waitNextFrame(), qb::waitEndOfFrame()}));
    qb::SceneObject(late).destroy();
    qb::Scenes::load("Nowhere");   // a scene that does not exist: logged, the current one stays
    // Drops the "p routine start" line that startRoutine has just written.
    journal.lines.clear();
    frames(1);
    // The engine holds plain pointers to these two locals, so both are detached before they go out
    // of scope.
    engine->setPhysics(nullptr);
    engine->removeFrameListener(&listener);

    std::vector<std::string> expected{"p listener", "p physics", "late first", "p frame", "late frame", "p call 1",
                                      "p routine woke 0", "p routine woke 1"};
    EXPECT_EQ(journal.lines, expected);
    EXPECT_FALSE(qb::SceneObject(late).alive()) << "destruction comes after the routines";
    EXPECT_TRUE(logged(qb::LogLevel::Error, "Nowhere")) << "the scene switch comes last";
}
