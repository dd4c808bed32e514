#pragma once
// The controls overlay: a "?" button in a corner of every screen, F1 or the gamepad's Back button
// open a card of the keys and gamepad buttons for the driving controls chosen now; Escape, any
// other key or button, or a click closes it. While it is up the game holds still, as it does for
// the quit question.
#include "platform/Math.h"
#include "platform/Vehicle.h"

#include "engine/UiSystem.h"

namespace qb {

class Typeface;
class UiCanvas;

class ControlsHelp {
public:
    enum class Key { Help, Other };
    static constexpr CanvasRect kButton{360, 40, 80, 80};

    bool shown() const { return shown_; }
    // True when the key was for the overlay (it opened or closed it).
    bool press(Key key);
    // A pointer going down and lifting at a canvas point: true when the overlay took it.
    bool down(Vec2 point) const { return shown_ || kButton.contains(point); }
    bool up(Vec2 point);

private:
    bool shown_ = false;
};

void paintControlsHelp(UiCanvas& canvas, Typeface& face, bool shown, ControlScheme scheme);

} // namespace qb
