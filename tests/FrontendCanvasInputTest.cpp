// The hands on the canvas, whichever window hears them: focus loss lets go of what is held, the
// window's own layers and the quit question take the pointer first, and the keys that open and
// close them never click or quit by the way.
#include "support/ProbeFixture.h"

#include "frontend/CanvasInput.h"

#include "platform/VehicleInput.h"

using qb::CanvasInput;
using qb::DriveAxes;
using qb::Json;
using qb::SceneObject;

namespace {

class RecordedOverlay : public qb::CanvasOverlay {
public:
    bool up() const override { return shown; }
    void click(qb::Vec2 point) override { clicks.push_back(point); }
    void paint(qb::UiCanvas&, qb::Typeface&) const override {}
    bool shown = false;
    std::vector<qb::Vec2> clicks;
};

// A gas pedal and a button on a canvas the size of the window, so window and canvas points agree.
class CanvasInputScene : public ProbeFixture {
protected:
    void SetUp() override {
        ProbeFixture::SetUp();
        auto roots = loadJson(Json::parse(R"({"objects": [
          {"name": "Manager", "behaviours": [{"class": "Probe"}]},
          {"name": "Canvas", "components": {"rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}, "children": [
            {"name": "Gas", "components": {"rect": {"offset": [400, 0], "size": [200, 200]}, "drivecontrol": {"role": "gas"},
              "button": {"onClick": []}}},
            {"name": "Play", "components": {"rect": {"offset": [-400, 0], "size": [200, 100]},
              "button": {"onClick": [{"target": "Manager", "class": "Probe", "op": "count"}]}}}]}]})"));
        manager = &SceneObject(roots[0]).get<Probe>();
        input.emplace(*engine);
        input->setWindowSize(1920, 1080);
        input->addOverlay(overlay);
    }
    void TearDown() override {
        input.reset();
        ProbeFixture::TearDown();
    }
    void tap(int finger, qb::Vec2 at) {
        input->press(finger, at.x, at.y);
        input->lift(finger, at.x, at.y);
    }

    const qb::Vec2 gas{960 + 400, 540}, play{960 - 400, 540};
    Probe* manager = nullptr;
    RecordedOverlay overlay;
    std::optional<CanvasInput> input;
};

TEST_F(CanvasInputScene, LosingFocusLetsGoOfWhatIsHeldAndTheEngineHearsBoth) {
    input->press(1, gas.x, gas.y);
    input->press(2, play.x, play.y);
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{.throttle = 1});
    EXPECT_EQ(input->pointer().pressed().size(), 1u);

    input->focus(false);
    EXPECT_FALSE(engine->app().focused);
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{});
    EXPECT_TRUE(input->pointer().pressed().empty());
    input->lift(1, gas.x, gas.y);
    input->lift(2, play.x, play.y);
    EXPECT_EQ(manager->steps, 1) << "a lift over a button clicks it, as ever";

    input->focus(true);
    EXPECT_TRUE(engine->app().focused);
    tap(3, play);
    EXPECT_EQ(manager->steps, 2);
}

TEST_F(CanvasInputScene, AnOverlayUpTakesTheTapAndTheGameGetsNothing) {
    overlay.shown = true;
    tap(1, play);
    input->press(2, gas.x, gas.y);
    EXPECT_EQ(manager->steps, 0);
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{});
    ASSERT_EQ(overlay.clicks.size(), 1u);
    EXPECT_FLOAT_EQ(overlay.clicks[0].x, play.x);

    overlay.shown = false;
    tap(1, play);
    EXPECT_EQ(manager->steps, 1);
    EXPECT_EQ(overlay.clicks.size(), 1u);
}

TEST_F(CanvasInputScene, TheQuitQuestionHoldsTheGameAndATapOnlyTakesItAway) {
    EXPECT_TRUE(input->key(CanvasInput::Key::Escape));
    EXPECT_TRUE(input->prompt().shown());
    EXPECT_EQ(engine->timeScale(), 0) << "the game holds still while it asks";
    tap(1, play);
    EXPECT_FALSE(input->prompt().shown());
    EXPECT_EQ(manager->steps, 0) << "the tap that answers the question clicks nothing";
    EXPECT_EQ(engine->timeScale(), 1);

    EXPECT_TRUE(input->key(CanvasInput::Key::Escape));
    EXPECT_FALSE(input->key(CanvasInput::Key::Enter)) << "Enter confirms quitting";
}

TEST_F(CanvasInputScene, TheControlsCardClosesWithEscapeWithoutAskingToQuit) {
    EXPECT_TRUE(input->key(CanvasInput::Key::Help));
    EXPECT_TRUE(input->help().shown());
    EXPECT_TRUE(input->key(CanvasInput::Key::Escape));
    EXPECT_FALSE(input->help().shown());
    EXPECT_FALSE(input->prompt().shown());

    input->padButton(true);
    EXPECT_TRUE(input->help().shown()) << "the gamepad's Back opens it too";
    input->padButton(false);
    EXPECT_FALSE(input->help().shown());
}

} // namespace
