/*
 * Drawing and hit testing shared by the canvas layers. A button is known by its rectangle alone:
 * buttonUnder() returns it, the caller keeps it while pressed, and paintButton() finds it again
 * through isHeld().
 */
#include "frontend/CanvasOverlay.h"

#include "frontend/IconLibrary.h"

#include <algorithm>

namespace qb {

void paintLabel(UiCanvas& canvas, Typeface& face, std::string_view text, float size, const CanvasRect& box, Color color) {
    canvas.text(face, layoutText(face, text, size, Text::Align::Center, box), color);
}

void paintButton(UiCanvas& canvas, Typeface& face, const OverlayButton& button, const HeldButtons& held) {
    // Compared with the button's own rectangle, before heldRect() alters it for drawing.
    const bool down = isHeld(held, button.rect);
    const CanvasRect r = down ? heldRect(button.rect) : button.rect;
    canvas.polygon(imageOutline(button.shape, r, 1), down ? darker(button.color) : button.color);
    const IconDrawing* icon = button.icon.empty() ? nullptr : findIcon(button.icon);
    if (icon && button.label.empty()) {
        const float side = std::min(r.width, r.height) * 0.5f;
        const Vec2 c = r.center();
        canvas.icon(*icon, {c.x - side / 2, c.y - side / 2, side, side}, button.labelColor);
        return;
    }
    CanvasRect textBox{r.x + 16, r.y, r.width - 32, r.height};
    if (icon) {
        const float side = r.height * 0.6f;
        canvas.icon(*icon, {r.x + r.height * 0.25f, r.y + (r.height - side) / 2, side, side}, button.labelColor);
        // Text starts 8 past the icon and ends 16 before the right edge: at 260 x 100 the icon
        // spans 25 to 85 and the text 93 to 244.
        textBox = {r.x + r.height * 0.25f + side + 8, r.y, r.width - side - r.height * 0.25f - 24, r.height};
    }
    paintLabel(canvas, face, button.label, r.height * 0.42f, textBox, button.labelColor);
}

bool isHeld(const HeldButtons& held, const CanvasRect& button) {
    // Exact float comparison works on an unchanged copy; a button that has moved since no longer
    // counts as held.
    return std::any_of(held.begin(), held.end(), [&](const CanvasRect& h) {
        return h.x == button.x && h.y == button.y && h.width == button.width && h.height == button.height;
    });
}

std::optional<CanvasRect> buttonUnder(const std::vector<OverlayButton>& buttons, Vec2 point) {
    // Where buttons overlap, the earlier one in the list wins.
    for (const OverlayButton& button : buttons) {
        if (button.rect.contains(point)) return button.rect;
    }
    return std::nullopt;
}

} // namespace qb
