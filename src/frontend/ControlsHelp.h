#pragma once
// The controls overlay: a "?" button in a top corner while the on-screen driving controls are in
// reach (nothing covers them), F1 or the gamepad's Back button anywhere, open a card of the keys
// and gamepad buttons for the driving controls chosen now, or for walking while the farmer is
// on foot; Escape, any other key or button, its close button or a click closes it. While it is
// up the game holds still, as it does for the quit question.
#include "frontend/CanvasOverlay.h"

#include "platform/Math.h"
#include "platform/Vehicle.h"

#include "engine/UiSystem.h"

#include <optional>

namespace qb {

class Typeface;
class UiCanvas;

class ControlsHelp {
public:
    enum class Key { Help, Other };
    static constexpr CanvasRect kButton{360, 40, 80, 80};
    static constexpr CanvasRect kCard{360, 170, 1200, 740};
    static constexpr CanvasRect kClose{kCard.x + kCard.width - 110, kCard.y + 20, 90, 90};

    bool shown() const { return shown_; }
    // Whether the "?" button is on screen (and takes clicks) now.
    void offer(bool offered) { offered_ = offered; }
    bool offered() const { return offered_; }
    // True when the key was for the overlay (it opened or closed it).
    bool press(Key key);
    // A pointer going down and lifting at a canvas point: true when the overlay took it.
    bool down(Vec2 point) const { return shown_ || (offered_ && kButton.contains(point)); }
    bool up(Vec2 point);
    // The button under a canvas point: the card's close while it is up, else the "?" if offered.
    std::optional<CanvasRect> buttonAt(Vec2 point) const;
    // A motion sensor has been read: the tilt card then tells to steer by tilting.
    void noteTiltSensor() { tiltSensor_ = true; }
    bool tiltSensor() const { return tiltSensor_; }

private:
    bool shown_ = false;
    bool offered_ = false;
    bool tiltSensor_ = false;
};

// What the card is about: the driving controls of a scheme, or the farmer's walking.
struct HelpTopic {
    ControlScheme scheme = ControlScheme::Buttons;
    bool onFoot = false;
};

void paintControlsHelp(UiCanvas& canvas, Typeface& face, const ControlsHelp& help, HelpTopic topic, const HeldButtons& held = {});

} // namespace qb
