#pragma once
// Escape never quits at once: it asks first. A second Escape, Enter or its Quit button quits;
// any other key, its Play on button or a click elsewhere goes back to the game.
#include "frontend/CanvasOverlay.h"

#include <optional>
#include <vector>

namespace qb {

class Typeface;
class UiCanvas;

class QuitPrompt {
public:
    enum class Key { Escape, Enter, Other };
    enum class Button { Quit, PlayOn };

    bool shown() const { return shown_; }
    // True when the key confirms quitting.
    bool press(Key key);
    // A click at a canvas point while it asks: true when it confirms quitting; either way the
    // question goes.
    bool click(Vec2 point);
    void dismiss() { shown_ = false; }
    std::optional<CanvasRect> buttonAt(Vec2 point) const;

    // The buttons, in the order of Button.
    static std::vector<OverlayButton> buttons();

private:
    bool shown_ = false;
};

// The question, over everything else on the canvas.
void paintQuitPrompt(UiCanvas& canvas, Typeface& face, const HeldButtons& held);

} // namespace qb
