// The controls overlay: what opens it and what closes it, and where its button shows.
#include "frontend/ControlsHelp.h"
#include "frontend/PixelTypeface.h"
#include "frontend/UiPainter.h"

#include <gtest/gtest.h>

#include <vector>

using qb::ControlsHelp;

namespace {

TEST(ControlsHelp, F1OrTheButtonOpenItAndAnyKeyOrClickClosesIt) {
    ControlsHelp help;
    help.offer(true);
    EXPECT_FALSE(help.press(ControlsHelp::Key::Other)) << "other keys go on to the game while it is closed";
    EXPECT_FALSE(help.shown());
    EXPECT_TRUE(help.press(ControlsHelp::Key::Help));
    EXPECT_TRUE(help.shown());
    EXPECT_TRUE(help.press(ControlsHelp::Key::Other)) << "the closing key is the overlay's, never the game's";
    EXPECT_FALSE(help.shown());
    help.press(ControlsHelp::Key::Help);
    EXPECT_TRUE(help.press(ControlsHelp::Key::Help)) << "F1 again closes it";
    EXPECT_FALSE(help.shown());

    const qb::Vec2 onButton = ControlsHelp::kButton.center(), elsewhere{960, 540};
    EXPECT_FALSE(help.down(elsewhere)) << "a press elsewhere is the game's";
    EXPECT_TRUE(help.down(onButton));
    EXPECT_TRUE(help.up(onButton));
    EXPECT_TRUE(help.shown());
    EXPECT_TRUE(help.down(elsewhere)) << "while it is up, every press is the overlay's";
    EXPECT_TRUE(help.up(elsewhere));
    EXPECT_FALSE(help.shown());
}

// Where the button is not offered (no driving controls on show, or something over them) it is
// neither drawn nor clicked, and a click on its place is the game's; F1 still opens the card.
TEST(ControlsHelp, TheButtonIsOnlyThereWhileOffered) {
    qb::PixelTypeface face;
    ControlsHelp help;
    const qb::Vec2 onButton = ControlsHelp::kButton.center();
    EXPECT_FALSE(help.offered()) << "not before the window says so";
    EXPECT_FALSE(help.down(onButton));
    EXPECT_FALSE(help.up(onButton));
    EXPECT_FALSE(help.shown());
    qb::UiCanvas nothing;
    qb::paintControlsHelp(nothing, face, help, {qb::ControlScheme::Buttons});
    EXPECT_TRUE(nothing.vertices().empty());

    EXPECT_TRUE(help.press(ControlsHelp::Key::Help));
    qb::UiCanvas card;
    qb::paintControlsHelp(card, face, help, {qb::ControlScheme::Buttons});
    EXPECT_FALSE(card.vertices().empty()) << "F1 opens it anywhere";
    EXPECT_TRUE(help.down(onButton)) << "and a click anywhere closes it";
    EXPECT_TRUE(help.up(onButton));
    EXPECT_FALSE(help.shown());
}

// Each scheme's card says its own name and what it shows on screen; the button stays the same.
TEST(ControlsHelp, TheCardFollowsTheSchemeChosenNow) {
    qb::PixelTypeface face;
    std::vector<std::size_t> cards, buttons;
    ControlsHelp closed, open;
    closed.offer(true);
    open.offer(true);
    open.press(ControlsHelp::Key::Help);
    for (auto scheme : {qb::ControlScheme::Buttons, qb::ControlScheme::SteeringWheel, qb::ControlScheme::Tilt}) {
        qb::UiCanvas button, card;
        qb::paintControlsHelp(button, face, closed, {scheme});
        qb::paintControlsHelp(card, face, open, {scheme});
        buttons.push_back(button.vertices().size());
        cards.push_back(card.vertices().size());
    }
    EXPECT_GT(buttons[0], 0u);
    EXPECT_EQ(buttons, std::vector<std::size_t>(3, buttons[0]));
    EXPECT_GT(cards[0], buttons[0]);
    EXPECT_NE(cards[0], cards[1]);
    EXPECT_NE(cards[1], cards[2]);
    EXPECT_NE(cards[0], cards[2]);

    // On foot the card gives the walking controls, whichever scheme is chosen.
    qb::UiCanvas walking, walkingWithWheel;
    qb::paintControlsHelp(walking, face, open, {.scheme = qb::ControlScheme::Buttons, .onFoot = true});
    qb::paintControlsHelp(walkingWithWheel, face, open, {.scheme = qb::ControlScheme::SteeringWheel, .onFoot = true});
    EXPECT_EQ(walking.vertices().size(), walkingWithWheel.vertices().size());
    for (std::size_t card : cards) EXPECT_NE(walking.vertices().size(), card);
}

// The tilt card tells a player whose screen has a motion sensor to tilt it, and one without that
// the keys and the stick steer instead; the other cards stay as they are.
TEST(ControlsHelp, TheTiltCardSaysWhetherTiltingSteersHere) {
    qb::PixelTypeface face;
    const auto card = [&](qb::ControlScheme scheme, bool sensor) {
        ControlsHelp help;
        help.press(ControlsHelp::Key::Help);
        if (sensor) help.noteTiltSensor();
        qb::UiCanvas canvas;
        qb::paintControlsHelp(canvas, face, help, {scheme});
        return canvas.vertices().size();
    };
    EXPECT_NE(card(qb::ControlScheme::Tilt, true), card(qb::ControlScheme::Tilt, false));
    EXPECT_EQ(card(qb::ControlScheme::Buttons, true), card(qb::ControlScheme::Buttons, false));
    EXPECT_EQ(card(qb::ControlScheme::SteeringWheel, true), card(qb::ControlScheme::SteeringWheel, false));
}

} // namespace
