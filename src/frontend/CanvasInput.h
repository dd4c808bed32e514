#pragma once
// What the player's hands do to the game, whichever window hears them: points in the window reach
// the canvas through the letterbox and go down the pointer route (held driving controls, clicked
// buttons), focus changes reach Engine::setFocus, Escape asks before quitting, and F1 or the "?"
// button show the controls. The window's own layers (the quit question, a test ad, the share
// chooser, the controls card) take the pointer first, and Escape or the gamepad's Back closes
// the topmost of them before it asks anything. A button going down, the game's or a layer's,
// is told to one hook (the click sound). The desktop's InputRouter and the browser's input feed it.
#include "frontend/CanvasOverlay.h"
#include "frontend/ControlsHelp.h"
#include "frontend/PointerRoute.h"
#include "frontend/PromptPause.h"
#include "frontend/QuitPrompt.h"

#include "platform/Math.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace qb {

class Engine;

class CanvasInput {
public:
    enum class Key { Escape, Enter, Help, Other };
    static constexpr int kMouse = 0;   // the mouse's finger number; fingers count from 1

    explicit CanvasInput(Engine& engine);
    CanvasInput(const CanvasInput&) = delete;
    CanvasInput& operator=(const CanvasInput&) = delete;
    ~CanvasInput();

    // Layers over the canvas, the topmost first: while one is up the pointer reaches it alone.
    void addOverlay(CanvasOverlay& overlay) { overlays_.push_back(&overlay); }
    const std::vector<CanvasOverlay*>& overlays() const { return overlays_; }
    // The window's size, in the units of the points that follow.
    void setWindowSize(int width, int height);

    void press(int finger, float windowX, float windowY);
    void drag(int finger, float windowX, float windowY);
    void lift(int finger, float windowX, float windowY);
    // A key going down; false when it confirmed quitting.
    bool key(Key key);
    // A gamepad button going down (`back`: its Back button).
    void padButton(bool back);
    void focus(bool gained);
    // The motion sensor gave a reading: tilting can steer here.
    void tiltSensed() { help_.noteTiltSensor(); }

    const QuitPrompt& prompt() const { return prompt_; }
    const ControlsHelp& help() const { return help_; }
    // The "?" button shows while the player can reach the on-screen driving controls, unless a
    // layer of the window's own or the quit question is over them.
    void offerHelp(bool drivingControlsInReach) { help_.offer(drivingControlsInReach && !prompt_.shown() && !overlayUp()); }
    PointerRoute& pointer() { return pointer_; }
    // Told of every button going down under a finger, the game's and the layers' alike.
    void onButtonDown(std::function<void()> hook) { buttonDown_ = std::move(hook); }
    // The layers' buttons held down now.
    HeldButtons heldButtons() const;

private:
    std::optional<Vec2> canvasPoint(float windowX, float windowY) const;
    CanvasOverlay* overlayUp() const;
    // The layer button under a point, and whether a layer takes the pointer there at all.
    std::optional<CanvasRect> layerButtonAt(Vec2 point) const;
    bool layerTakesPointer(Vec2 point) const;
    // Escape or Back: closes the topmost layer; false when none was up to take it.
    bool closeTopLayer();
    void buttonWentDown();
    void follow();

    Engine& engine_;
    PointerRoute pointer_;
    QuitPrompt prompt_;
    ControlsHelp help_;
    PromptPause promptPause_;
    std::vector<CanvasOverlay*> overlays_;
    std::map<int, CanvasRect> held_;   // layer buttons, by finger
    std::function<void()> buttonDown_;
    int windowWidth_ = 0, windowHeight_ = 0;
};

} // namespace qb
