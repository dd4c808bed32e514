/*
 * Opens and closes the controls card and paints it together with its "?" button. Key presses go
 * through press and pointer lifts through up; both change the shown state, and their result tells
 * the caller whether the overlay used the event. The "?" counts only while it is offered, but the
 * help key opens the card regardless. Painting reads that state without changing it, and takes its
 * wording from the topic it is given.
 */
#include "frontend/ControlsHelp.h"

#include "frontend/OverlayPalette.h"
#include "frontend/UiPainter.h"

#include "platform/Ui.h"

#include <array>
#include <string>

namespace qb {
namespace {

using OverlayPalette::kCream;
using OverlayPalette::kGold;

// The farmer walks on the driving axes: forward and back, turning on the spot.
struct Row {
    const char* driving;
    const char* walking;
    const char* keys;
    // Empty where the pad has no button for the action.
    const char* pad;
};

// Each row takes 72 of height. Five rows put the last at y 680 and the on-screen hint at 770,
// above the closing line at 840; a sixth would push the hint to 842, onto that line.
constexpr std::array kRows{
    Row{"Drive", "Walk", "Up or W", "Right trigger"},
    Row{"Brake, reverse", "Step back", "Down or S", "Left trigger"},
    Row{"Steer", "Turn", "Left, Right or A, D", "Left stick"},
    Row{"Quit", "Quit", "Esc", ""},
    Row{"This help", "This help", "F1", "Back"},
};

// Being on foot overrides the scheme, which may still hold the last driving choice.
const char* title(HelpTopic topic) {
    if (topic.onFoot) return "Controls: on foot";
    switch (topic.scheme) {
    case ControlScheme::SteeringWheel: return "Controls: steering wheel";
    case ControlScheme::Tilt: return "Controls: tilt";
    default: return "Controls: buttons";
    }
}

const char* onScreen(HelpTopic topic, bool tiltSensor) {
    if (topic.onFoot) return "On screen: hold Walk, and the arrows to turn";
    switch (topic.scheme) {
    case ControlScheme::SteeringWheel: return "On screen: hold the pedals, drag the wheel round";
    case ControlScheme::Tilt:
        return tiltSensor ? "On screen: hold the pedals, tilt the screen like a wheel to steer"
                          : "On screen: hold the pedals; a desktop cannot tilt, so the keys and the stick steer";
    default: return "On screen: hold the pedals and the arrows";
    }
}

void line(UiCanvas& canvas, Typeface& face, const std::string& text, float size, Text::Align align, CanvasRect area, Color color) {
    canvas.text(face, layoutText(face, text, size, align, area), color);
}

void paintHelpButton(UiCanvas& canvas, Typeface& face, bool held) {
    const CanvasRect b = held ? heldRect(ControlsHelp::kButton) : ControlsHelp::kButton;
    // A cream circle 4 larger on each side goes down first, leaving a rim round the button's face.
    canvas.polygon(imageOutline(Image::Shape::Circle, {b.x - 4, b.y - 4, b.width + 8, b.height + 8}, 1), kCream);
    canvas.polygon(imageOutline(Image::Shape::Circle, b, 1), held ? darker(OverlayPalette::kCard) : OverlayPalette::kCard);
    line(canvas, face, "?", 60, Text::Align::Center, b, kCream);
}

} // namespace

// While the card is up any key closes it, the help key included, and is used up by that. While it
// is down only Key::Help is taken; Key::Other returns false and changes nothing.
bool ControlsHelp::press(Key key) {
    if (shown_) {
        shown_ = false;
        return true;
    }
    shown_ = key == Key::Help;
    return shown_;
}

// With the card up a lift anywhere closes it, inside the card or out, so the close button needs no
// test here.
bool ControlsHelp::up(Vec2 point) {
    if (shown_) {
        shown_ = false;
        return true;
    }
    shown_ = offered_ && kButton.contains(point);
    return shown_;
}

// Tells which button to show as pressed. It names only the close button while the card is up,
// though a click elsewhere closes the card too.
std::optional<CanvasRect> ControlsHelp::buttonAt(Vec2 point) const {
    const CanvasRect& button = shown_ ? kClose : kButton;
    if ((shown_ || offered_) && button.contains(point)) return button;
    return std::nullopt;
}

void paintControlsHelp(UiCanvas& canvas, Typeface& face, const ControlsHelp& help, HelpTopic topic, const HeldButtons& held) {
    // Painted before the shade, so the open card dims it along with the game; it is then never
    // drawn as held.
    if (help.offered()) paintHelpButton(canvas, face, !help.shown() && isHeld(held, ControlsHelp::kButton));
    if (!help.shown()) return;
    const CanvasRect& card = ControlsHelp::kCard;
    canvas.rect({0, 0, kCanvasSize.x, kCanvasSize.y}, OverlayPalette::kShade);
    canvas.polygon(imageOutline(Image::Shape::Rounded, card, 1), OverlayPalette::kCard);
    paintButton(canvas, face, {.rect = ControlsHelp::kClose, .label = "", .icon = "close", .color = kCream, .labelColor = OverlayPalette::kCard,
                               .shape = Image::Shape::Circle}, held);
    // The margin of 130 on both sides keeps the title centred and clear of the close button, which
    // starts 110 from the card's right edge.
    line(canvas, face, title(topic), 64, Text::Align::Center, {card.x + 130, card.y + 30, card.width - 260, 90}, kGold);
    float y = card.y + 150;
    line(canvas, face, "Keys", 36, Text::Align::Left, {card.x + 480, y, 340, 56}, kGold);
    line(canvas, face, "Gamepad", 36, Text::Align::Left, {card.x + 860, y, 300, 56}, kGold);
    for (const Row& row : kRows) {
        y += 72;
        line(canvas, face, topic.onFoot ? row.walking : row.driving, 38, Text::Align::Left, {card.x + 60, y, 400, 60}, kCream);
        line(canvas, face, row.keys, 38, Text::Align::Left, {card.x + 480, y, 360, 60}, kCream);
        line(canvas, face, row.pad, 38, Text::Align::Left, {card.x + 860, y, 300, 60}, kCream);
    }
    line(canvas, face, onScreen(topic, help.tiltSensor()), 34, Text::Align::Center, {card.x + 40, y + 90, card.width - 80, 56}, kCream);
    line(canvas, face, "Esc, any key or a click: close", 30, Text::Align::Center, {card.x + 40, card.y + card.height - 70, card.width - 80, 50},
         kGold);
}

} // namespace qb
