#pragma once
// A layer of the window's own over the game's canvas (a test ad, the share chooser). While one
// is up, the pointer reaches it and nothing under it; its buttons are drawn as the game's are.
#include "frontend/UiPainter.h"

#include "platform/Math.h"

#include <string>
#include <string_view>

namespace qb {

class CanvasOverlay {
public:
    virtual ~CanvasOverlay() = default;
    // True while it covers the game and takes the pointer.
    virtual bool up() const = 0;
    // A click (a lift of the pointer) at a canvas point, while up.
    virtual void click(Vec2 point) = 0;
    virtual void paint(UiCanvas& canvas, Typeface& face) const = 0;
};

struct OverlayButton {
    CanvasRect rect;
    std::string label;
    std::string icon;   // drawn left of the label; none when empty
    Color color{0.96f, 0.72f, 0.02f, 1};
    Color labelColor{0.1f, 0.1f, 0.1f, 1};
};

void paintButton(UiCanvas& canvas, Typeface& face, const OverlayButton& button);

// Text centred in a box, in one colour.
void paintLabel(UiCanvas& canvas, Typeface& face, std::string_view text, float size, const CanvasRect& box, Color color);

} // namespace qb
