// The hands on the canvas, whichever window hears them: focus loss lets go of what is held, the
// window's own layers and the quit question take the pointer first, their buttons click through
// the same hook as the game's, and the keys that open and close them never click or quit by the
// way: Escape and Back close the topmost layer before anything asks to quit.
#include "support/AdRequests.h"
#include "support/AdsFixture.h"
#include "support/ProbeFixture.h"

#include "frontend/AdScreens.h"
#include "frontend/CanvasInput.h"
#include "frontend/ShareChooser.h"

#include "platform/AdsSdk.h"
#include "platform/VehicleInput.h"

using qb::CanvasInput;
using qb::DriveAxes;
using qb::Json;
using qb::SceneObject;

namespace {

// A layer that is up when the test says so and keeps the points clicked on it. It offers no button
// and does nothing on back, so whatever else happens comes from the input code.
class RecordedOverlay : public qb::CanvasOverlay {
public:
    bool up() const override { return shown; }
    void click(qb::Vec2 point) override { clicks.push_back(point); }
    std::optional<qb::CanvasRect> buttonAt(qb::Vec2) const override { return std::nullopt; }
    bool back() override { return false; }
    void paint(qb::UiCanvas&, qb::Typeface&, const qb::HeldButtons&) const override {}
    bool shown = false;
    std::vector<qb::Vec2> clicks;
};

// A gas pedal and a button on a canvas the size of the window, so window and canvas points agree.
class CanvasInputScene : public ProbeFixture {
protected:
    void SetUp() override {
        ProbeFixture::SetUp();
        // Offsets count from the centre of the canvas, so Gas lies around (1360, 540) and Play
        // around (560, 540). Gas is a pedal and also a button with an empty click list, so lifting
        // over it counts no step.
        auto roots = loadJson(Json::parse(R"({"objects": [
          {"name": "Manager", "behaviours": [{"class": "Probe"}]},
          {"name": "Canvas", "components": {"rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}, "children": [
            {"name": "Gas", "components": {"rect": {"offset": [400, 0], "size": [200, 200]}, "drivecontrol": {"role": "gas"},
              "button": {"onClick": []}}},
            {"name": "Play", "components": {"rect": {"offset": [-400, 0], "size": [200, 100]},
              "button": {"onClick": [{"target": "Manager", "class": "Probe", "op": "count"}]}}}]}]})"));
        // The first root is the Manager. The pointer refers to the behaviour inside the scene and
        // holds only as long as that object lives.
        manager = &SceneObject(roots[0]).get<Probe>();
        input.emplace(*engine);
        input->setWindowSize(1920, 1080);
        input->addOverlay(overlay);
    }
    void TearDown() override {
        // The input was built on the engine, so it goes before the base fixture tears down.
        input.reset();
        ProbeFixture::TearDown();
    }
    // Press and lift at one spot with the same finger number, which is what ties the two together.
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
    // Two fingers are down, yet the pointer holds one press; the pedal shows up as throttle
    // instead.
    EXPECT_EQ(input->pointer().pressed().size(), 1u);

    input->focus(false);
    EXPECT_FALSE(engine->app().focused);
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{});
    EXPECT_TRUE(input->pointer().pressed().empty());
    // Both fingers come up after the focus has gone. Only the lift over Play counts a step, so
    // steps is 1 and not 2.
    input->lift(1, gas.x, gas.y);
    input->lift(2, play.x, play.y);
    EXPECT_EQ(manager->steps, 1) << "a lift over a button clicks it, as ever";

    input->focus(true);
    EXPECT_TRUE(engine->app().focused);
    // A new tap after focus returns adds exactly one step, so nothing was left over from the
    // fingers dropped before.
    tap(3, play);
    EXPECT_EQ(manager->steps, 2);
}

TEST_F(CanvasInputScene, AnOverlayUpTakesTheTapAndTheGameGetsNothing) {
    overlay.shown = true;
    tap(1, play);
    // Pressed without a lift: it neither moves the throttle nor adds to the overlay's clicks,
    // which stay at the one from the tap. A layer hears a click at the lift.
    input->press(2, gas.x, gas.y);
    EXPECT_EQ(manager->steps, 0);
    EXPECT_EQ(qb::VehicleInput::current(), DriveAxes{});
    ASSERT_EQ(overlay.clicks.size(), 1u);
    EXPECT_FLOAT_EQ(overlay.clicks[0].x, play.x);

    // With the overlay down, the same tap goes to the game and the overlay's count stays at 1.
    overlay.shown = false;
    tap(1, play);
    EXPECT_EQ(manager->steps, 1);
    EXPECT_EQ(overlay.clicks.size(), 1u);
}

TEST_F(CanvasInputScene, TheQuitQuestionHoldsTheGameAndATapOnlyTakesItAway) {
    // key returns true while the program goes on and false when it is to quit, so the first Escape
    // only asks.
    EXPECT_TRUE(input->key(CanvasInput::Key::Escape));
    EXPECT_TRUE(input->prompt().shown());
    EXPECT_EQ(engine->timeScale(), 0) << "the game holds still while it asks";
    // The tap lands where Play is, under the question. It closes the question and sets the time
    // scale back to 1, but Play must not count a step.
    tap(1, play);
    EXPECT_FALSE(input->prompt().shown());
    EXPECT_EQ(manager->steps, 0) << "the tap that answers the question clicks nothing";
    EXPECT_EQ(engine->timeScale(), 1);

    EXPECT_TRUE(input->key(CanvasInput::Key::Escape));
    EXPECT_FALSE(input->key(CanvasInput::Key::Enter)) << "Enter confirms quitting";
}

// A game button going down is told to the click hook; under the controls card nothing of the
// game is reached, held or heard, and the card's own buttons are.
TEST_F(CanvasInputScene, TheGameButtonsClickThroughTheHookButNotUnderTheCard) {
    int clicks = 0;
    input->onButtonDown([&] { ++clicks; });
    input->press(1, play.x, play.y);
    // The hook is called as the button goes down, while the button's operation waits for the lift:
    // clicks is 1 here and steps becomes 1 only below.
    EXPECT_EQ(clicks, 1);
    input->lift(1, play.x, play.y);
    EXPECT_EQ(manager->steps, 1);

    input->key(CanvasInput::Key::Help);
    input->press(1, play.x, play.y);
    EXPECT_EQ(clicks, 1) << "the card takes the press: no click of the button under it";
    EXPECT_TRUE(input->pointer().pressed().empty());
    // The lift is taken by the card as well: it closes the card, and steps stays at 1.
    input->lift(1, play.x, play.y);
    EXPECT_EQ(manager->steps, 1);
    EXPECT_FALSE(input->help().shown()) << "a click anywhere closes the card";
}

TEST_F(CanvasInputScene, TheControlsCardClosesWithEscapeWithoutAskingToQuit) {
    EXPECT_TRUE(input->key(CanvasInput::Key::Help));
    EXPECT_TRUE(input->help().shown());
    EXPECT_TRUE(input->key(CanvasInput::Key::Escape));
    EXPECT_FALSE(input->help().shown());
    EXPECT_FALSE(input->prompt().shown());

    // With nothing up, true opens the card; false then closes it.
    input->padButton(true);
    EXPECT_TRUE(input->help().shown()) << "the gamepad's Back opens it too";
    input->padButton(false);
    EXPECT_FALSE(input->help().shown());
}

// The window's own layers over the real ads stand-in and share chooser, stacked as the front ends
// stack them: a full-screen ad over the chooser over the controls card.
enum class Layer { None, Chooser, Card, Interstitial, RewardedPlaying, RewardedEarned };

class CanvasLayersTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        startWith();
        // Closing is left to the player, so an ad that is shown stays up until a key or its button
        // takes it away.
        qb::adsStandIn().setCloser(qb::AdsStandIn::Closer::Player);
        screens.emplace(qb::adsStandIn());
        input.emplace(*engine);
        input->setWindowSize(1920, 1080);
        // The layer added first is the topmost: the ads come before the chooser and so get keys
        // and clicks ahead of it.
        input->addOverlay(*screens);
        input->addOverlay(chooser);
        input->onButtonDown([this] { ++clicks; });
    }
    void TearDown() override {
        // The input refers to the screens as one of its layers, so it goes first, then the
        // screens, and the engine last.
        input.reset();
        screens.reset();
        AdsFixture::TearDown();
    }

    // Brings a layer up by the way the program itself would: an intent for the chooser, the Help
    // key for the card, a loaded and shown ad for the rest.
    void open(Layer layer) {
        switch (layer) {
        case Layer::None: break;
        case Layer::Chooser:
            // A text share, as a game would start it; the chooser comes up when poll finds it in
            // the list.
            started.push_back({"android.intent.action.SEND", "text/plain", {{std::string(qb::kExtraText), "https://apps.quellbrook.example/x"}},
                               "Share Via"});
            chooser.poll(started);
            break;
        case Layer::Card: input->key(CanvasInput::Key::Help); break;
        case Layer::Interstitial: showFullScreen(qb::AdFormat::Interstitial); break;
        case Layer::RewardedPlaying: showFullScreen(qb::AdFormat::Rewarded); break;
        case Layer::RewardedEarned:
            showFullScreen(qb::AdFormat::Rewarded);
            // Waits out what is left of the reward's countdown and 0.1 seconds more, then updates
            // the screens so that they see the reward as earned.
            run(*screens->shown().back().rewardIn + 0.1);
            screens->update();
            break;
        }
    }
    // Loaded by hand, then shown with the stand-in's own clock running (the reward's countdown).
    void showFullScreen(qb::AdFormat format) {
        qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Manual);
        if (format == qb::AdFormat::Interstitial) {
            interstitial = qb::Ads::InterstitialAd::create(kUnit);
            interstitial.load(qb::Ads::AdRequest::Builder().build());
        } else {
            rewarded = qb::Ads::RewardedAd::create(kUnit);
            rewarded.load(qb::Ads::AdRequest::Builder().build());
        }
        fire(format, qb::AdEventKind::Loaded);
        frames(1);
        qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Auto);
        if (format == qb::AdFormat::Interstitial) {
            interstitial.show();
        } else {
            rewarded.show();
        }
        frames(1);
        screens->update();
        // A failed ASSERT leaves only this helper, not the test that called it, so the callers
        // check the layer again themselves.
        ASSERT_TRUE(screens->up());
    }
    bool isUp(Layer layer) const {
        switch (layer) {
        case Layer::None: return false;
        case Layer::Chooser: return chooser.up();
        case Layer::Card: return input->help().shown();
        // The three ad layers share one answer, since the screens say only that a full-screen ad
        // is up, not which.
        default: return screens->up();
        }
    }
    void press(qb::Vec2 at) { input->press(1, at.x, at.y); }
    void lift(qb::Vec2 at) { input->lift(1, at.x, at.y); }

    // What the chooser copied, in order. Declared before the chooser, whose callback writes into
    // it.
    std::vector<std::string> copied;
    // Reports success without opening anything, so a test never starts a browser.
    qb::UrlOpener urls{[](const std::string&) { return true; }};
    qb::ShareChooser chooser{urls, [this](const std::string& text) {
                                 copied.push_back(text);
                                 return true;
                             }};
    std::vector<qb::StartedIntent> started;
    // Members, so that the ads outlive showFullScreen and are still there when the test closes
    // them.
    qb::Ads::InterstitialAd interstitial;
    qb::Ads::RewardedAd rewarded;
    std::optional<qb::AdScreens> screens;
    std::optional<CanvasInput> input;
    int clicks = 0;
};

struct BackRow {
    const char* name;
    Layer layer;
    CanvasInput::Key key;   // Other stands for the gamepad's Back
    bool stays;             // the layer is still up after the key
    bool asks;              // the quit question came up
};

// The base already brings the GoogleTest fixture, so only the parameter interface is added; plain
// and parameterised tests can then share one setup.
class CanvasLayersBackTest : public CanvasLayersTest, public ::testing::WithParamInterface<BackRow> {};

TEST_P(CanvasLayersBackTest, EscapeAndBackCloseTheTopmostLayerBeforeAskingToQuit) {
    const BackRow& row = GetParam();
    open(row.layer);
    // Makes sure the layer really came up; otherwise "not up after the key" would prove nothing.
    // For None both sides are false.
    ASSERT_EQ(isUp(row.layer), row.layer != Layer::None);
    // Other is not sent as a key here but as the gamepad's button.
    if (row.key == CanvasInput::Key::Other) {
        input->padButton(true);
    } else {
        EXPECT_TRUE(input->key(row.key)) << "nothing quits at once";
    }
    EXPECT_EQ(isUp(row.layer), row.stays);
    EXPECT_EQ(input->prompt().shown(), row.asks);
    EXPECT_EQ(clicks, 0) << "a key is no click";
    // Back with nothing up opens the card. For the other rows no card may appear, except where the
    // card was the layer itself and was checked above.
    if (row.layer == Layer::None && row.key == CanvasInput::Key::Other) {
        EXPECT_TRUE(input->help().shown()) << "with nothing up, Back opens the controls card as ever";
    } else if (row.layer != Layer::Card) {
        EXPECT_FALSE(input->help().shown());
    }
}

constexpr CanvasInput::Key kEscape = CanvasInput::Key::Escape, kBack = CanvasInput::Key::Other;

// Only a rewarded ad still counting down stays up; the key is used up all the same and no quit
// question appears. With the reward earned, the same key closes the ad. Of all twelve rows, only
// Escape with nothing up asks to quit.
INSTANTIATE_TEST_SUITE_P(LayersAndKeys, CanvasLayersBackTest,
                         ::testing::Values(BackRow{"NothingEscape", Layer::None, kEscape, false, true},
                                           BackRow{"NothingBack", Layer::None, kBack, false, false},
                                           BackRow{"ChooserEscape", Layer::Chooser, kEscape, false, false},
                                           BackRow{"ChooserBack", Layer::Chooser, kBack, false, false},
                                           BackRow{"CardEscape", Layer::Card, kEscape, false, false},
                                           BackRow{"CardBack", Layer::Card, kBack, false, false},
                                           BackRow{"InterstitialEscape", Layer::Interstitial, kEscape, false, false},
                                           BackRow{"InterstitialBack", Layer::Interstitial, kBack, false, false},
                                           BackRow{"RewardedPlayingEscape", Layer::RewardedPlaying, kEscape, true, false},
                                           BackRow{"RewardedPlayingBack", Layer::RewardedPlaying, kBack, true, false},
                                           BackRow{"RewardedEarnedEscape", Layer::RewardedEarned, kEscape, false, false},
                                           BackRow{"RewardedEarnedBack", Layer::RewardedEarned, kBack, false, false}),
                         [](const ::testing::TestParamInfo<BackRow>& info) { return std::string(info.param.name); });

TEST_F(CanvasLayersTest, EscapeTakesTheLayersAwayTopmostFirstAndOnlyThenAsks) {
    // Opened from the bottom up, so that all three are up together. Four Escapes follow: ad,
    // chooser, card, and then the quit question.
    open(Layer::Card);
    open(Layer::Chooser);
    open(Layer::Interstitial);
    input->key(CanvasInput::Key::Escape);
    EXPECT_FALSE(screens->up());
    EXPECT_TRUE(chooser.up());
    input->key(CanvasInput::Key::Escape);
    EXPECT_FALSE(chooser.up());
    // Escape counts as cancelling the share, so it is logged as such and nothing is copied.
    EXPECT_TRUE(logged(qb::LogLevel::Info, "Share: cancelled"));
    EXPECT_TRUE(copied.empty());
    EXPECT_TRUE(input->help().shown());
    input->key(CanvasInput::Key::Escape);
    EXPECT_FALSE(input->help().shown());
    EXPECT_FALSE(input->prompt().shown());
    input->key(CanvasInput::Key::Escape);
    EXPECT_TRUE(input->prompt().shown());
}

// Each button of the window's own layers clicks as it goes down, through the hook the game's
// buttons use, sinks while held, and does its one thing when let go over it.
TEST_F(CanvasLayersTest, EveryLayerButtonClicksAndSinksWhileHeld) {
    using Choice = qb::ShareChooser::Choice;
    // Buttons are looked up by the enumerator's number, so the button lists have to keep the order
    // of the enums; at() throws if a number lies beyond the list.
    auto chooserButton = [](Choice choice) { return qb::ShareChooser::buttons().at(static_cast<std::size_t>(choice)).rect; };
    auto quitButton = [](qb::QuitPrompt::Button b) { return qb::QuitPrompt::buttons().at(static_cast<std::size_t>(b)).rect; };
    struct Row {
        const char* name;
        std::function<void()> open;
        qb::CanvasRect button;
        // Asked twice: it must be false while the button is held and true after the lift, which
        // pins the action to the lift.
        std::function<bool()> done;   // what the click did
    };
    // The order matters at two places. "copy link" expects exactly one copied text in the whole
    // run, and "play on" expects that quitting was not requested, a flag nothing here clears, so
    // it has to stand before "quit".
    const std::vector<Row> rows{
        {"ad close", [&] { open(Layer::Interstitial); }, qb::AdScreens::closeButtonRect(), [&] { return !screens->up(); }},
        {"copy link", [&] { open(Layer::Chooser); }, chooserButton(Choice::CopyLink), [&] { return !chooser.up() && copied.size() == 1; }},
        {"open in browser", [&] { open(Layer::Chooser); }, chooserButton(Choice::OpenInBrowser), [&] { return !chooser.up(); }},
        {"cancel", [&] { open(Layer::Chooser); }, chooserButton(Choice::Cancel), [&] { return !chooser.up(); }},
        {"controls button", [&] { input->offerHelp(true); }, qb::ControlsHelp::kButton, [&] { return input->help().shown(); }},
        {"card close", [&] { open(Layer::Card); }, qb::ControlsHelp::kClose, [&] { return !input->help().shown(); }},
        {"play on", [&] { input->key(CanvasInput::Key::Escape); }, quitButton(qb::QuitPrompt::Button::PlayOn),
         [&] { return !input->prompt().shown() && !engine->app().quitRequested && engine->timeScale() == 1; }},
        {"quit", [&] { input->key(CanvasInput::Key::Escape); }, quitButton(qb::QuitPrompt::Button::Quit),
         [&] { return !input->prompt().shown() && engine->app().quitRequested; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clicks = 0;
        row.open();
        // 30 units up and to the left of the corner, outside the button but still a press while
        // the layer is up.
        const qb::Vec2 beside{row.button.x - 30, row.button.y - 30};
        // Never lifted, because a lift away from the buttons can already close a layer: a click
        // anywhere closes the card. The next press uses the same finger again.
        press(beside);
        EXPECT_EQ(clicks, 0) << "beside the button: no click";
        EXPECT_TRUE(input->heldButtons().empty());
        press(row.button.center());
        EXPECT_EQ(clicks, 1);
        ASSERT_EQ(input->heldButtons().size(), 1u);
        // Held buttons are matched by rectangle, the same one the row gives for the click.
        EXPECT_TRUE(qb::isHeld(input->heldButtons(), row.button)) << "it sinks while held";
        EXPECT_FALSE(row.done()) << "a press alone does nothing yet";
        lift(row.button.center());
        EXPECT_TRUE(input->heldButtons().empty());
        EXPECT_TRUE(row.done());
        // Cleans up for the next row: "controls button" leaves the offer on and the card open,
        // which would otherwise lie over the layers still to come.
        input->offerHelp(false);
        if (input->help().shown()) input->key(CanvasInput::Key::Other);
    }
}

TEST_F(CanvasLayersTest, LosingFocusLetsGoOfALayerButton) {
    open(Layer::Chooser);
    // The last button in the chooser's list.
    const qb::Vec2 cancel = qb::ShareChooser::buttons().back().rect.center();
    press(cancel);
    ASSERT_EQ(input->heldButtons().size(), 1u);
    // No lift follows, so the button has to be released by the loss of focus alone; otherwise it
    // would go on being drawn as held.
    input->focus(false);
    EXPECT_TRUE(input->heldButtons().empty());
}

} // namespace
