// Real contacts on the ground plane: the order of trigger events, what ends a contact without a
// leave, handlers that change the world mid-step, the kinematic hold, shapes of a body's
// children, still shapes that appear or move, what comes to take part mid-play, and data the
// world cannot hold.
#include "support/PhysicsFixture.h"

#include "platform/Physics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Changes the world from inside a trigger handler.
class Reactor : public qb::Behaviour {
public:
    std::string action;
    void onTriggerEnter(qb::SceneObject other) override {
        if (action == "take") {
            other.destroy();
        } else if (action == "hide") {
            sceneObject().setActive(false);
        } else if (action == "fling") {
            other.setPosition({0, 0, -50});
        }
    }
    static void reflect(qb::ClassBuilder<Reactor>& c) { c.field("action", &Reactor::action); }
};

class PhysicsWorldTest : public PhysicsFixture {
protected:
    void registerClasses() override { classes.add<Reactor>("Reactor"); }
    void SetUp() override {
        PhysicsFixture::SetUp();
        open("Contacts");
    }
    void react(std::string_view object, std::string action) {
        auto& reactor = static_cast<Reactor&>(engine->addBehaviour(at(object).id(), "Reactor"));
        reactor.action = std::move(action);
        engine->createBehaviours(at(object).id());
    }
    // The cart on the pad, its first contacts taken.
    void cartOnPad() {
        at("Cart").setPosition({0, 0, 10});
        steps(1);
        ASSERT_THAT(contacts(), Contains("pad enter Cart"));
    }
};

TEST_F(PhysicsWorldTest, EnterAndStayOnTheFirstStepStayWhileTouchingLeaveWhenApart) {
    at("Cart").setPosition({0, 0, 10});
    steps(1);
    EXPECT_THAT(contacts(), ElementsAre("cart enter Pad", "pad enter Cart", "cart stay Pad", "pad stay Cart"));
    steps(2);
    EXPECT_THAT(contacts(), ElementsAre("cart stay Pad", "pad stay Cart", "cart stay Pad", "pad stay Cart"));
    at("Cart").setPosition({0, 0, 0});
    steps(1);
    EXPECT_THAT(contacts(), ElementsAre("cart leave Pad", "pad leave Cart"));
    steps(3);
    EXPECT_THAT(contacts(), IsEmpty());
}

TEST_F(PhysicsWorldTest, DisablingDeactivatingOrDestroyingEndsContactsWithoutALeave) {
    struct Row {
        std::string what;
        std::function<void()> end;
        std::function<void()> undo;   // empty: nothing comes back
    };
    auto collider = [this](std::string_view name) -> qb::Collider& { return at(name).get<qb::Collider>(); };
    const std::vector<Row> rows = {
        {"the pad's collider disabled", [&] { collider("Pad").setEnabled(false); }, [&] { collider("Pad").setEnabled(true); }},
        {"the cart's collider disabled", [&] { collider("Cart").setEnabled(false); }, [&] { collider("Cart").setEnabled(true); }},
        {"the pad deactivated", [this] { at("Pad").setActive(false); }, [this] { at("Pad").setActive(true); }},
        {"the cart deactivated", [this] { at("Cart").setActive(false); }, [this] { at("Cart").setActive(true); }},
        {"the pad destroyed", [this] { at("Pad").destroy(); }, {}},
        {"the cart destroyed", [this] { at("Cart").destroy(); }, {}},
        {"the scene replaced", [this] { open("Contacts"); }, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        open("Contacts");
        cartOnPad();
        row.end();
        steps(3);
        EXPECT_THAT(contacts(), IsEmpty());
        if (!row.undo) continue;
        row.undo();
        steps(1);
        EXPECT_THAT(contacts(), Contains("pad enter Cart"));
    }
}

TEST_F(PhysicsWorldTest, WhatAHandlerChangesTakesEffectSafelyAndInOrder) {
    // Destroyed on their first entry, two volumes touched in the same step neither stay nor
    // leave, though they live to the end of the frame.
    react("Cart", "take");
    at("Mat").setPosition({0, 0, 11});
    at("Cart").setPosition({0, 0, 10.5f});
    steps(1);
    EXPECT_THAT(contacts(), ElementsAre("cart enter Pad", "pad enter Cart", "cart enter Mat", "mat enter Cart"));
    steps(3);
    EXPECT_THAT(contacts(), IsEmpty());

    // Moving the other body from a handler: it is gone from the volume at the next step.
    open("Contacts");
    react("Pad", "fling");
    at("Cart").setPosition({0, 0, 10});
    steps(1);
    EXPECT_THAT(contacts(), ElementsAre("cart enter Pad", "pad enter Cart", "cart stay Pad", "pad stay Cart"));
    steps(1);
    EXPECT_THAT(contacts(), ElementsAre("cart leave Pad", "pad leave Cart"));
    EXPECT_FLOAT_EQ(at("Cart").position().z, -50);

    // A handler hiding its own object: the other side still hears the entry, then nothing more.
    open("Contacts");
    react("Cart", "hide");
    at("Cart").setPosition({0, 0, 10});
    steps(2);
    EXPECT_THAT(contacts(), ElementsAre("cart enter Pad", "pad enter Cart"));
}

TEST_F(PhysicsWorldTest, AHeldBodyKeepsTouchingAndIsNotMovedByAnything) {
    cartOnPad();
    auto& cart = at("Cart").get<qb::RigidBody>();
    cart.isKinematic = true;
    at("Trolley").setPosition({0, 0, 7});
    for (int i = 0; i < 50; ++i) {
        physics->setMotion(at("Trolley").id(), {0, 6}, 0);   // rams the held cart
        physics->setMotion(at("Cart").id(), {4, 4}, 90);      // and the cart is told to go
        steps(1);
    }
    EXPECT_EQ(at("Cart").position().x, 0);
    EXPECT_EQ(at("Cart").position().z, 10);
    EXPECT_EQ(at("Cart").eulerAngles().y, 0);
    EXPECT_LT(at("Trolley").position().z, 9.6f);   // it met a wall
    std::vector<std::string> lines = contacts();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "pad stay Cart"), 50);
    EXPECT_THAT(lines, Not(Contains("pad leave Cart")));

    cart.isKinematic = false;
    physics->setMotion(at("Cart").id(), {0, 5}, 0);
    steps(1);
    EXPECT_GT(at("Cart").position().z, 10);
}

TEST_F(PhysicsWorldTest, AChildsShapesMoveWithItsBodyOnlyWhileActive) {
    at("Cart").setPosition({0, 0, 13});   // the scoop, 3 behind, would lie on the pad
    steps(1);
    EXPECT_THAT(contacts(), ElementsAre("cart enter Mat", "mat enter Cart", "cart stay Mat", "mat stay Cart"));
    at("Cart/Scoop").setActive(true);
    steps(1);
    EXPECT_THAT(contacts(), ElementsAre("scoop enter Pad", "pad enter Scoop", "cart stay Mat", "mat stay Cart",
                                        "scoop stay Pad", "pad stay Scoop"));
    // Turned round, the scoop hangs on the other side.
    at("Cart").setEulerAngles({0, 180, 0});
    steps(1);
    EXPECT_THAT(contacts(), ElementsAre("cart stay Mat", "mat stay Cart", "scoop leave Pad", "pad leave Scoop"));
}

TEST_F(PhysicsWorldTest, StillShapesThatAppearOrArriveAreFound) {
    cartOnPad();
    // Shown right under a body: at the next step.
    at("Coin").setActive(false);
    at("Coin").setPosition({0.5f, 0, 10});
    steps(1);
    at("Coin").setActive(true);
    steps(1);
    EXPECT_THAT(contacts(), Contains("coin enter Cart"));
    // Moved in from far away, where no body was near it: within a second of steps.
    at("Sign").setPosition({-0.5f, 0, 10});
    int found = -1;
    for (int i = 0; i < 50 && found < 0; ++i) {
        steps(1);
        if (std::ranges::count(contacts(), std::string("sign enter Cart")) > 0) found = i;
    }
    EXPECT_GE(found, 0);
}

TEST_F(PhysicsWorldTest, WhatComesToTakePartMidPlayTouchesAtTheNextStep) {
    struct Row {
        std::string what;
        std::function<void()> change;
        std::string contact;
    };
    const std::vector<Row> rows = {
        {"a collider added to an object already there",
         [this] { at("Bare").add<qb::SphereCollider>().isTrigger = true; }, "bare enter Cart"},
        {"a level switched on", [this] { at("Level").setActive(true); }, "gate enter Cart"},
        {"an object taken out of a level that is off", [this] { at("Level/Post").setParent({}); }, "post enter Cart"},
        // Under the cart, ten ahead of it: one of its shapes, on the coin.
        {"an object hung under a body", [this] { at("Level/Post").setParent(at("Cart")); }, "post enter Coin"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        open("Contacts");
        cartOnPad();
        row.change();
        steps(1);
        EXPECT_THAT(contacts(), Contains(row.contact));
    }
}

TEST_F(PhysicsWorldTest, ShapesTheWorldCannotHoldAreLoggedOnceAndLeaveTheRestWorking) {
    loadJson({{"objects",
               {{{"name", "Huge"}, {"components", {{"box", {{"size", {1e30, 1, 1}}, {"trigger", true}}}}}},
                {{"name", "Far"}, {"position", {3e38, 0, 0}}, {"components", {{"sphere", {{"trigger", true}}}}}},
                {{"name", "Lost"}, {"position", {0, 0, 1e30}}, {"components", {{"rigidbody", qb::Json::object()}, {"box", qb::Json::object()}}}}}}});
    cartOnPad();
    steps(60);
    const auto lines = engine->log().takeNew();
    for (const char* name : {"Huge", "Far", "Lost"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(std::ranges::count_if(lines, [&](const qb::LogLine& line) {
                      return line.text.find(std::string("Physics: '") + name + "' takes no part in contacts") != std::string::npos;
                  }), 1);
    }
    EXPECT_THAT(contacts(), Contains("pad stay Cart"));
    // Back on usable ground, the lost body takes part again.
    at("Lost").setPosition({0, 0, 10});
    steps(1);
    EXPECT_THAT(contacts(), Contains("pad enter Lost"));
}

} // namespace
