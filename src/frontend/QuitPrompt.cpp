/*
 * Holds the quit question's state and draws it: keys and clicks go through press and click, which
 * show or hide it and report whether quitting was confirmed. Painting and hit tests share the
 * static button list, so a button is clickable exactly where it is drawn.
 */
#include "frontend/QuitPrompt.h"

#include "frontend/OverlayPalette.h"
#include "frontend/UiPainter.h"

#include "platform/Ui.h"

namespace qb {
namespace {

constexpr CanvasRect kPanel{510, 330, 900, 420};

} // namespace

bool QuitPrompt::press(Key key) {
    // The Escape that opens the question returns false, so it takes a second press to confirm.
    if (!shown_) {
        shown_ = key == Key::Escape;
        return false;
    }
    if (key == Key::Other) {
        shown_ = false;
        return false;
    }
    return true;
}

bool QuitPrompt::click(Vec2 point) {
    if (!shown_) return false;
    // Hidden before the hit test, which still works because the button list doesn't depend on
    // shown_.
    shown_ = false;
    return buttons()[static_cast<int>(Button::Quit)].rect.contains(point);
}

std::optional<CanvasRect> QuitPrompt::buttonAt(Vec2 point) const {
    if (!shown_) return std::nullopt;
    return buttonUnder(buttons(), point);
}

std::vector<OverlayButton> QuitPrompt::buttons() {
    // With the panel at 510 and 900 wide, Quit spans x 600 to 940 and Play on 980 to 1320.
    const float y = kPanel.y + 180, width = 340, height = 100;
    return {{.rect = {kPanel.x + 90, y, width, height}, .label = "Quit", .icon = "exit", .color = {0.55f, 0.6f, 0.56f, 1}},
            {.rect = {kPanel.x + kPanel.width - 90 - width, y, width, height}, .label = "Play on", .icon = "play"}};
}

void paintQuitPrompt(UiCanvas& canvas, Typeface& face, const HeldButtons& held) {
    canvas.rect({0, 0, kCanvasSize.x, kCanvasSize.y}, OverlayPalette::kShade);
    canvas.polygon(imageOutline(Image::Shape::Rounded, kPanel, 1), OverlayPalette::kCard);
    paintLabel(canvas, face, "Quit the game?", 72, {kPanel.x + 30, kPanel.y + 40, kPanel.width - 60, 110}, OverlayPalette::kCream);
    for (const OverlayButton& button : QuitPrompt::buttons()) paintButton(canvas, face, button, held);
    paintLabel(canvas, face, "Esc or Enter: quit   Any other key: play on", 30,
               {kPanel.x + 30, kPanel.y + kPanel.height - 100, kPanel.width - 60, 60}, OverlayPalette::kCream);
}

} // namespace qb
