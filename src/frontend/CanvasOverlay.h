#pragma once
// A layer of the window's own over the game's canvas (a test ad, the share chooser). While one
// is up, the pointer reaches it and nothing under it; its buttons are drawn as the game's are,
// sinking while held.
#include "frontend/UiPainter.h"

#include "platform/Image.h"
#include "platform/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// The layer buttons held down now, by their rectangles.
using HeldButtons = std::vector<CanvasRect>;
bool isHeld(const HeldButtons& held, const CanvasRect& button);

class CanvasOverlay {
public:
    virtual ~CanvasOverlay() = default;
    // True while it covers the game and takes the pointer.
    virtual bool up() const = 0;
    // The button under a canvas point, while up.
    virtual std::optional<CanvasRect> buttonAt(Vec2 point) const = 0;
    // A click (a lift of the pointer) at a canvas point, while up.
    virtual void click(Vec2 point) = 0;
    // Escape or the gamepad's Back, while up: true when the layer took it (closing, if it may).
    virtual bool back() = 0;
    virtual void paint(UiCanvas& canvas, Typeface& face, const HeldButtons& held) const = 0;
};

struct OverlayButton {
    CanvasRect rect;
    std::string label;
    std::string icon;   // drawn left of the label (alone in the middle without one); none when empty
    Color color{0.96f, 0.72f, 0.02f, 1};
    Color labelColor{0.1f, 0.1f, 0.1f, 1};
    Image::Shape shape = Image::Shape::Rounded;
};

void paintButton(UiCanvas& canvas, Typeface& face, const OverlayButton& button, const HeldButtons& held);

// The button among `buttons` under a canvas point.
std::optional<CanvasRect> buttonUnder(const std::vector<OverlayButton>& buttons, Vec2 point);

// Text centred in a box, in one colour.
void paintLabel(UiCanvas& canvas, Typeface& face, std::string_view text, float size, const CanvasRect& box, Color color);

} // namespace qb
