#include "frontend/QuitPrompt.h"

#include "frontend/UiPainter.h"

#include "platform/Ui.h"

namespace qb {

bool QuitPrompt::press(Key key) {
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

void paintQuitPrompt(UiCanvas& canvas, Typeface& face) {
    const Color cream{1, 0.96f, 0.84f, 1};
    canvas.rect({0, 0, kCanvasSize.x, kCanvasSize.y}, {0, 0, 0, 0.55f});
    canvas.polygon(imageOutline(Image::Shape::Rounded, {510, 380, 900, 320}, 1), {0.12f, 0.24f, 0.17f, 0.97f});
    canvas.text(face, layoutText(face, "Quit the game?", 72, Text::Align::Center, {540, 420, 840, 110}), cream);
    canvas.text(face, layoutText(face, "Esc or Enter: quit   Any other key: play on", 32, Text::Align::Center, {540, 570, 840, 60}), cream);
}

} // namespace qb
