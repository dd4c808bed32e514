/*
 * Checks how a click on the canvas finds its button and runs what is bound to it, and how long the
 * worked-out draw order is reused. The fixture builds one tree of rectangles, with a button that a
 * hidden panel can cover, and a separate object carrying a Probe. A click that finds a button
 * calls the Probe through the button's bindings, and the tests read the result from the Probe's
 * step count and the journal. Creating, hiding or destroying objects makes the draw order out of
 * date, and the next query works it out again.
 */
#include "support/ProbeFixture.h"

#include "platform/Ui.h"

using qb::SceneObject;
using qb::ObjectId;

// A full-screen canvas with a button, and a blocking panel that can cover it.
class UiClicks : public ProbeFixture {
protected:
    void SetUp() override {
        ProbeFixture::SetUp();
        manager = make("Manager");
        target = &probe(manager, "m");
        canvas = make("Canvas");
        stretch(canvas);
        button = make("Play", canvas);
        auto& rect = SceneObject(button).add<qb::UiRect>();
        rect.size = {200, 100};
        // Moves the button 400 left of the canvas centre at (960, 540), so its own centre is (560,
        // 540), the point the tests click.
        rect.offset = {-400, 0};
        // The first binding carries the argument 5 and the second carries none. Run in this order
        // they leave the step count at 5 and then 6.
        SceneObject(button).add<qb::Button>().onClick = {{SceneObject(manager), "Probe", "add", 5},
                                                       {SceneObject(manager), "Probe", "count", std::nullopt}};
        // Made after the button under the same parent, so it is drawn over it once shown.
        panel = make("Panel", canvas);
        stretch(panel).blocking = true;
        SceneObject(panel).setActive(false);
        for (ObjectId id : {manager, canvas}) engine->createBehaviours(id);
    }
    // Anchors in opposite corners with no size of its own make the rectangle as large as its
    // parent.
    qb::UiRect& stretch(ObjectId id) {
        auto& rect = SceneObject(id).add<qb::UiRect>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.size = {0, 0};
        return rect;
    }
    ObjectId manager, canvas, button, panel;
    Probe* target = nullptr;
};

TEST_F(UiClicks, ButtonRectIsPlacedFromItsAnchorAndOffset) {
    qb::CanvasRect rect = engine->ui().rectOf(button);
    // The rectangle is given by its corner, so half the size comes off the centre: 560 - 100 = 460
    // across and 540 - 50 = 490 down.
    EXPECT_FLOAT_EQ(rect.x, 960 - 400 - 100);
    EXPECT_FLOAT_EQ(rect.y, 540 - 50);
    EXPECT_FLOAT_EQ(rect.width, 200);
    EXPECT_FLOAT_EQ(rect.height, 100);
}

TEST_F(UiClicks, ClickRunsEveryBindingInOrderWithItsArgument) {
    EXPECT_TRUE(engine->click({560, 540}));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"m create", "m add 5", "m call 6"}));
    // The button ends at x = 660, well short of 1500.
    EXPECT_FALSE(engine->click({1500, 540})) << "nothing there";
}

TEST_F(UiClicks, BlockingPanelStopsClicksFromReachingWhatLiesBeneath) {
    SceneObject(panel).setActive(true);
    EXPECT_FALSE(engine->ui().clickable(button));
    // The panel takes the click and has no button, so the result is false and the Probe isn't
    // called.
    EXPECT_FALSE(engine->click({560, 540}));
    EXPECT_EQ(target->steps, 0);
    EXPECT_TRUE(engine->ui().clickableButtons().empty());

    // A button on the panel itself is drawn over it and takes the click.
    ObjectId close = make("Close", panel);
    SceneObject(close).add<qb::UiRect>().size = {100, 100};
    SceneObject(close).add<qb::Button>().onClick = {{SceneObject(manager), "Probe", "count", std::nullopt}};
    EXPECT_EQ(engine->ui().clickableButtons(), std::vector<ObjectId>{close});
    EXPECT_TRUE(engine->click({960, 540}));
    EXPECT_EQ(target->steps, 1);
}

TEST_F(UiClicks, HiddenOrNonInteractableButtonsTakeNoClick) {
    // Switched back on before the canvas is hidden, so each cause is tried by itself.
    SceneObject(button).get<qb::Button>().interactable = false;
    EXPECT_FALSE(engine->click({560, 540}));
    SceneObject(button).get<qb::Button>().interactable = true;
    SceneObject(canvas).setActive(false);
    EXPECT_FALSE(engine->click({560, 540}));
    EXPECT_EQ(target->steps, 0);
}

TEST_F(UiClicks, BindingToAMissingOperationIsLoggedAndTheRestStillRun) {
    // Put in front of the working bindings, so the step count of 6 shows that both ran after the
    // failure.
    SceneObject(button).get<qb::Button>().onClick.insert(
        SceneObject(button).get<qb::Button>().onClick.begin(), {SceneObject(manager), "Probe", "vanished", std::nullopt});
    EXPECT_TRUE(engine->click({560, 540}));
    EXPECT_TRUE(logged(qb::LogLevel::Error, "no Probe.vanished"));
    EXPECT_EQ(target->steps, 6);
}

TEST_F(UiClicks, TheDrawOrderIsKeptUntilTheWorldChanges) {
    // Has the order worked out before the count is read, so that the first hit test below doesn't
    // add a build.
    engine->ui().drawOrder();
    const std::size_t built = engine->ui().orderBuilds();
    for (int i = 0; i < 100; ++i) engine->ui().hit({560, 540});
    engine->ui().clickableButtons();
    EXPECT_EQ(engine->ui().orderBuilds(), built) << "hit tests reuse the order";

    // A change anywhere has it worked out once more, walking only the trees with rectangles.
    ObjectId barn = make("Barn");
    SceneObject(make("Loft", barn)).setActive(false);
    SceneObject(barn).destroy();
    // Lets the destruction take effect. Making, hiding and destroying objects adds up to one
    // build, because the order is worked out at the next hit test and not at each change.
    frames(1);
    engine->ui().hit({560, 540});
    EXPECT_EQ(engine->ui().orderBuilds(), built + 1);
    EXPECT_EQ(engine->ui().hit({560, 540}), button);

    // A place moved by its fields shows at once; a panel shown covers the button.
    SceneObject(button).get<qb::UiRect>().offset = {400, 0};
    EXPECT_EQ(engine->ui().hit({1360, 540}), button);
    SceneObject(panel).setActive(true);
    EXPECT_FALSE(engine->ui().hit({1360, 540}));
    SceneObject(panel).setActive(false);
    SceneObject(button).destroy();
    frames(1);
    EXPECT_FALSE(engine->ui().hit({1360, 540}));
    // The button is destroyed and the panel is hidden, and neither has a place in the order.
    EXPECT_EQ(engine->ui().drawOrder().size(), 1u) << "only the canvas is left";
}
