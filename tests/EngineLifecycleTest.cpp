/*
 * Steps an engine by hand and checks which calls its behaviours get, and in what order. Apart from
 * the test of the time scale, each test makes objects, attaches probes or a small behaviour of its
 * own, calls createBehaviours and then runs whole frames. The probes write what they hear, as in
 * "a create" or "b frame", into one shared journal, so the order of its lines is the order of the
 * calls across all objects. Switching, destroying or failing objects between those steps shows
 * which calls are held back, repeated or dropped.
 */
#include "support/ProbeFixture.h"

#include "platform/Time.h"

using qb::SceneObject;
using qb::LogLevel;
using qb::ObjectId;

using Lifecycle = ProbeFixture;

TEST_F(Lifecycle, EveryCreationStepRunsBeforeAnyFirstFrame) {
    // C hangs below A but gets its probe last, so the two orders differ: the walk down the tree
    // gives a, c, b and the order of attachment gives a, b, c.
    ObjectId a = make("A"), b = make("B"), c = make("C", a);
    probe(a, "a");
    probe(b, "b");
    probe(c, "c");
    // Only the roots are passed; "c create" has to come from the walk down from A.
    for (ObjectId root : {a, b}) engine->createBehaviours(root);
    frames(1);
    // Creation walks the tree; first frames and every-frame calls go in order of attachment.
    std::vector<std::string> expected{"a create", "c create", "b create", "a first",
                                      "b first",  "c first",  "a frame",  "b frame", "c frame"};
    EXPECT_EQ(journal.lines, expected);
}

TEST_F(Lifecycle, InactiveObjectIsCreatedWhenItFirstBecomesActive) {
    ObjectId parent = make("Parent");
    ObjectId child = make("Child", parent);
    probe(child, "child");
    // Switched off before createBehaviours, so creation is still owed when the parent comes on
    // later. The child's own flag is left alone.
    engine->world().setActiveSelf(parent, false);
    engine->createBehaviours(parent);
    frames(3);
    EXPECT_TRUE(journal.lines.empty()) << "an inactive object gets no calls";

    object(child).setActive(true);   // still below an inactive parent
    EXPECT_TRUE(journal.lines.empty());
    object(parent).setActive(true);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"child create"}) << "created at once, inside setActive";
    frames(1);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"child create", "child first", "child frame"}));

    // Creation and the first frame happen once in a behaviour's life, so going off and on again
    // must not repeat them. Lines are counted here because the every-frame lines keep growing.
    object(parent).setActive(false);
    object(parent).setActive(true);
    frames(1);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "child create"), 1);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "child first"), 1);
}

TEST_F(Lifecycle, DisabledBehaviourWaitsForItsFirstFrameUntilEnabled) {
    ObjectId a = make("A");
    Probe& p = probe(a, "a");
    // Disabled before creation: the create call still comes, and only the frame calls wait for
    // setEnabled(true).
    p.setEnabled(false);
    engine->createBehaviours(a);
    frames(2);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"a create"});
    p.setEnabled(true);
    frames(1);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a create", "a first", "a frame"}));
}

// Switches two objects from its first frame, as a level's start does.
struct Switcher : qb::Behaviour {
    // Filled in by the test after the behaviour is attached and read in its first frame, so they
    // have to be set before frames runs.
    ObjectId on, off;
    void onFirstFrame() override {
        SceneObject(on).setActive(true);
        SceneObject(off).setActive(false);
    }
    // Nothing is reflected, because the test sets the ids directly from C++.
    static void reflect(qb::ClassBuilder<Switcher>&) {}
};

TEST_F(Lifecycle, ObjectsSwitchedByAnEarlierCallCountAsTheyStandInTheSameWalk) {
    classes.add<Switcher>("Switcher");
    ObjectId a = make("A"), b = make("B"), c = make("C");
    // Attached before the probes, so its first frame runs ahead of those of b and c in the same
    // walk.
    auto& switcher = static_cast<Switcher&>(engine->addBehaviour(a, "Switcher"));
    probe(b, "b");
    probe(c, "c");
    switcher.on = c;
    switcher.off = b;
    // Off before creation, so the "c create" expected below can only come from the switcher's
    // setActive.
    object(c).setActive(false);
    for (ObjectId id : {a, b, c}) engine->createBehaviours(id);
    frames(1);
    // c, switched on, is created at once and has its first frame further on in the same walk;
    // b, switched off before the walk reached it, has none.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"b create", "c create", "c first", "c frame"}));
    frames(1);
    EXPECT_EQ(journal.lines.back(), "c frame");
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "c frame"), 2);
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameWithItsChildren) {
    ObjectId a = make("A");
    ObjectId child = make("Child", a);
    probe(a, "a");
    engine->createBehaviours(a);
    frames(1);
    SceneObject handle(a), childHandle(child);
    // Only marks the object: alive() and name() still work until the next frame has run, and then
    // the child goes with its parent.
    handle.destroy();
    EXPECT_TRUE(handle.alive()) << "still there for the rest of the frame";
    EXPECT_EQ(handle.name(), "A");
    frames(1);
    EXPECT_FALSE(handle.alive());
    EXPECT_FALSE(childHandle.alive());
    EXPECT_THROW(handle.name(), qb::MissingReference);
    EXPECT_THROW(childHandle.setActive(true), qb::MissingReference);
    EXPECT_THROW(SceneObject().position(), qb::MissingReference) << "an unassigned reference fails too";

    // A new object in the freed slot is not mistaken for the old one.
    ObjectId reused = make("B");
    // Two slots were freed and either may be handed out first. Since the slot can match while the
    // old handle stays dead, a slot alone does not identify an object.
    EXPECT_EQ(reused.slot == a.slot || reused.slot == child.slot, true);
    EXPECT_FALSE(handle.alive());
}

TEST_F(Lifecycle, FailureOutsideTheCatchAllIsLoggedAndTheFrameGoesOn) {
    struct Row {
        // Serves as the object's name, the operation to invoke and part of the expected log text.
        const char* op;
        bool logged;
    };
    // Both operations do step 1 and fail at step 2. In the guarded one nothing reaches the log;
    // the other's failure is logged by the engine as "Probe.unguardedSteps: step 2 fails".
    for (Row row : {Row{"guardedSteps", false}, Row{"unguardedSteps", true}}) {
        journal.lines.clear();
        ObjectId a = make(row.op);
        Probe& p = probe(a, "p");
        engine->createBehaviours(a);
        // Drops the "p create" line, so that the next check sees only what the operation wrote.
        journal.lines.clear();
        engine->invoke(p, *p.classInfo().operation(row.op));
        EXPECT_EQ(journal.lines, std::vector<std::string>{"p step 1"}) << row.op << ": the step before the failure stays";
        EXPECT_EQ(logged(LogLevel::Error, std::string("Probe.") + row.op + ": step 2 fails"), row.logged) << row.op;
        frames(1);
        EXPECT_TRUE(journal.has("p frame")) << row.op << ": the game goes on";
        // Without this the first row's probe would live on, and its "p frame" would satisfy the
        // check of the second row.
        object(a).destroy();
        frames(1);
    }
}

struct Faulty : qb::Behaviour {
    void onEveryFrame() override { throw qb::MissingComponent("no text"); }
    static void reflect(qb::ClassBuilder<Faulty>&) {}
};

TEST_F(Lifecycle, FailingEveryFrameCallIsLoggedAndTheOthersStillRun) {
    classes.add<Faulty>("Faulty");
    ObjectId a = make("A"), b = make("B");
    engine->addBehaviour(a, "Faulty");
    probe(b, "b");
    for (ObjectId id : {a, b}) engine->createBehaviours(id);
    frames(2);
    // The failing behaviour is attached before b, so two lines show that its exception ended
    // neither the walk it happened in nor the next frame.
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "b frame"), 2);
    EXPECT_TRUE(logged(LogLevel::Error, "Faulty: no text"));
}

TEST_F(Lifecycle, TriggersReachBothSidesOnlyWithEnabledCollidersOnActiveObjects) {
    ObjectId tool = make("Tool"), patch = make("Patch");
    probe(tool, "tool");
    probe(patch, "patch");
    addTrigger(tool);
    addTrigger(patch);
    for (ObjectId id : {tool, patch}) engine->createBehaviours(id);

    EXPECT_TRUE(engine->deliverTrigger(qb::TriggerKind::Enter, tool, patch));
    // Both sides hear of the contact, the first argument's side first, and each line names the
    // other object.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"tool create", "patch create", "tool enter Patch", "patch enter Tool"}));

    journal.lines.clear();
    object(patch).get<qb::BoxCollider>().setEnabled(false);
    EXPECT_FALSE(engine->deliverTrigger(qb::TriggerKind::Stay, tool, patch));
    // Enabled again, so that the next refusal can only come from the inactive object.
    object(patch).get<qb::BoxCollider>().setEnabled(true);
    object(patch).setActive(false);
    EXPECT_FALSE(engine->deliverTrigger(qb::TriggerKind::Leave, tool, patch));
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(Lifecycle, FocusChangesReachActiveBehaviours) {
    ObjectId a = make("A"), b = make("B");
    probe(a, "a");
    probe(b, "b");
    for (ObjectId id : {a, b}) engine->createBehaviours(id);
    object(b).setActive(false);
    journal.lines.clear();
    engine->setFocus(false);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"a focus off"});
    EXPECT_FALSE(engine->app().focused);
}

TEST_F(Lifecycle, TimeScaleIsNeverNegative) {
    // NaN compares false with everything, so a plain test for "less than zero" would let it
    // through; it has to end as 0 like the negative values.
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
        qb::Time::setScale(bad);
        EXPECT_EQ(qb::Time::scale(), 0.0f);
    }
    // Back from 0, at which the scaled clock would stand still. Sixty frames then make one second
    // on both clocks, with 1e-9 left for rounding.
    qb::Time::setScale(1);
    frames(60);
    EXPECT_NEAR(qb::Time::now(), 1.0, 1e-9);
    EXPECT_NEAR(qb::Time::realNow(), 1.0, 1e-9);
}
