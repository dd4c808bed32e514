// The one road of the mouse and fingers: each event is hit-tested once; going down on a pedal
// holds it, lifting over a button clicks it, and what a blocking panel covers is reached by
// neither.
#include "support/ProbeFixture.h"

#include "frontend/PointerRoute.h"

#include "platform/VehicleInput.h"

#include <limits>

using qb::DriveAxes;
using qb::Json;
using qb::SceneObject;

namespace {

// A gas pedal that is a button too (as the level's first touch of it is), a plain button, and
// a panel that covers the button when shown.
class PointerRouteScene : public ProbeFixture {
protected:
    void SetUp() override {
        ProbeFixture::SetUp();
        auto roots = loadJson(Json::parse(R"({"objects": [
          {"name": "Manager", "behaviours": [{"class": "Probe"}]},
          {"name": "Canvas", "components": {"rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}, "children": [
            {"name": "Gas", "components": {"rect": {"offset": [400, 0], "size": [200, 200]}, "drivecontrol": {"role": "gas"},
              "button": {"onClick": [{"target": "Manager", "class": "Probe", "op": "add", "arg": 10}]}}},
            {"name": "Play", "components": {"rect": {"offset": [-400, 0], "size": [200, 100]},
              "button": {"onClick": [{"target": "Manager", "class": "Probe", "op": "count"}]}}},
            {"name": "Panel", "active": false, "components": {"rect": {"offset": [-400, 0], "size": [600, 600], "blocking": true}}}]}]})"));
        manager = &SceneObject(roots[0]).get<Probe>();
    }
    // Each event with the hit tests it took.
    std::size_t down(int finger, qb::Vec2 point) { return counted([&] { route().down(finger, point); }); }
    std::size_t up(int finger, std::optional<qb::Vec2> point) { return counted([&] { route().up(finger, point); }); }
    qb::PointerRoute route() { return qb::PointerRoute(*engine); }
    template <class Event> std::size_t counted(Event event) {
        const std::size_t before = engine->ui().hitTests();
        event();
        return engine->ui().hitTests() - before;
    }

    const qb::Vec2 gas{960 + 400, 540}, play{960 - 400, 540};
    Probe* manager = nullptr;
};

TEST_F(PointerRouteScene, APressOnThePedalHoldsItAndLiftingThereClicksIt) {
    EXPECT_EQ(down(1, gas), 1u);
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{.throttle = 1});
    EXPECT_EQ(manager->steps, 0) << "going down clicks nothing";
    route().move(1, {gas.x + 50, gas.y});
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{.throttle = 1}) << "still held";
    EXPECT_EQ(up(1, gas), 1u);
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{});
    EXPECT_EQ(manager->steps, 10);

    // Lifted beside the canvas: it lets go and clicks nothing.
    down(2, gas);
    EXPECT_EQ(up(2, std::nullopt), 0u);
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{});
    EXPECT_EQ(manager->steps, 10);
}

TEST_F(PointerRouteScene, APressOnAButtonClicksItAndHoldsNothing) {
    EXPECT_EQ(down(1, play), 1u);
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{});
    EXPECT_EQ(up(1, play), 1u);
    EXPECT_EQ(manager->steps, 1);
    // Two fingers at once: each holds or clicks on its own.
    down(1, gas);
    down(2, play);
    up(2, play);
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{.throttle = 1});
    EXPECT_EQ(manager->steps, 2);
}

TEST_F(PointerRouteScene, ABlockedButtonIsNotReachedAndBadPointsReachNothing) {
    SceneObject(engine->world().findChild(engine->world().roots()[1], "Panel")).setActive(true);
    down(1, play);
    up(1, play);
    EXPECT_EQ(manager->steps, 0);
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{});

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(down(3, {nan, 1}), 0u);
    EXPECT_EQ(up(3, qb::Vec2{nan, 1}), 0u);
    EXPECT_EQ(manager->steps, 0);
}

} // namespace

// What the route remembers for the window to show: the button under each finger while it is
// down, and the option card picked among its equals until its panel goes.
class PointerRouteMarks : public ProbeFixture {
protected:
    void SetUp() override {
        ProbeFixture::SetUp();
        auto card = [](const char* name, float x) {
            return Json{{"name", name}, {"components", {{"rect", {{"offset", {x, 0}}, {"size", {300, 300}}}}, {"button", Json::object()}}}};
        };
        Json cards = Json::array({card("Easy", -400), card("Medium", 0), card("Hard", 400),
                                  {{"name", "Next"}, {"components", {{"rect", {{"offset", {0, 400}}, {"size", {300, 110}}}}, {"button", Json::object()}}}}});
        Json screen{{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}};
        Json panelObject{{"name", "Panel"}, {"components", {{"rect", screen}}}, {"children", cards}};
        auto roots = loadJson({{"objects", Json::array({panelObject})}});
        panel = SceneObject(roots[0]);
    }
    qb::ObjectId child(const char* name) const { return engine->world().findChild(panel.id(), name); }
    static qb::Vec2 centre(float x, float y = 0) { return {960 + x, 540 + y}; }

    SceneObject panel;
};

TEST_F(PointerRouteMarks, AButtonIsPressedWhileHeldAndAPickedCardStaysPickedUntilItsPanelCloses) {
    qb::PointerRoute route(*engine);
    std::vector<qb::ObjectId> told;
    route.onButtonDown([&](qb::ObjectId id) { told.push_back(id); });

    route.down(1, centre(-400));
    EXPECT_EQ(route.pressed(), std::vector<qb::ObjectId>{child("Easy")});
    EXPECT_EQ(told, std::vector<qb::ObjectId>{child("Easy")}) << "the hook hears it go down";
    route.up(1, centre(-400));
    EXPECT_TRUE(route.pressed().empty());
    EXPECT_EQ(route.picked(), std::vector<qb::ObjectId>{child("Easy")});

    route.down(1, centre(400));
    route.up(1, centre(400));
    EXPECT_EQ(route.picked(), std::vector<qb::ObjectId>{child("Hard")}) << "a pick replaces the one among its equals";
    route.down(1, centre(0, 400));
    route.up(1, centre(0, 400));
    EXPECT_EQ(route.picked(), std::vector<qb::ObjectId>{child("Hard")}) << "Next is no option";

    route.down(2, centre(0));
    route.letGoOfAll();
    EXPECT_TRUE(route.pressed().empty()) << "focus gone: nothing stays pressed";
    panel.setActive(false);
    EXPECT_TRUE(route.picked().empty()) << "closing the panel forgets its pick";
}
