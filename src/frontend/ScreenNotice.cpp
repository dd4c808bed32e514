/*
 * Paints the strip first so the notice lies over it, centred in a box inset 20 from the strip's
 * sides and 6 from its top and bottom.
 */
#include "frontend/ScreenNotice.h"

#include "frontend/UiPainter.h"

#include "platform/Ui.h"

namespace qb {

void paintNotice(UiCanvas& canvas, Typeface& face, std::string_view notice) {
    constexpr float kHeight = 56;
    const CanvasRect strip{0, kCanvasSize.y - kHeight, kCanvasSize.x, kHeight};
    canvas.rect(strip, {0.35f, 0.06f, 0.04f, 0.92f});
    canvas.text(face, layoutText(face, notice, 30, Text::Align::Center, {20, strip.y + 6, kCanvasSize.x - 40, kHeight - 12}),
                {1, 0.95f, 0.85f, 1});
}

} // namespace qb
