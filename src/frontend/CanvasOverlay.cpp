#include "frontend/CanvasOverlay.h"

#include "frontend/IconLibrary.h"

#include "platform/Image.h"

namespace qb {

void paintLabel(UiCanvas& canvas, Typeface& face, std::string_view text, float size, const CanvasRect& box, Color color) {
    canvas.text(face, layoutText(face, text, size, Text::Align::Center, box), color);
}

void paintButton(UiCanvas& canvas, Typeface& face, const OverlayButton& button) {
    const CanvasRect& r = button.rect;
    canvas.polygon(imageOutline(Image::Shape::Rounded, r, 1), button.color);
    CanvasRect textBox{r.x + 16, r.y, r.width - 32, r.height};
    if (const IconDrawing* icon = button.icon.empty() ? nullptr : findIcon(button.icon)) {
        const float side = r.height * 0.6f;
        canvas.icon(*icon, {r.x + r.height * 0.25f, r.y + (r.height - side) / 2, side, side}, button.labelColor);
        textBox = {r.x + r.height * 0.25f + side + 8, r.y, r.width - side - r.height * 0.25f - 24, r.height};
    }
    paintLabel(canvas, face, button.label, r.height * 0.42f, textBox, button.labelColor);
}

} // namespace qb
