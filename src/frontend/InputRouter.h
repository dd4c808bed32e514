#pragma once
// Feeds the window's input into the engine: the mouse and fingers reach the canvas through the
// letterbox and go down the pointer route (held driving controls, clicked buttons), the
// keyboard and a gamepad drive, focus changes reach Engine::setFocus, Escape asks before
// quitting, and F1 or the "?" button show the controls. The window's own layers (a test ad, the share chooser) take the pointer first.
#include "frontend/CanvasOverlay.h"
#include "frontend/ControlsHelp.h"
#include "frontend/PointerRoute.h"
#include "frontend/PromptPause.h"
#include "frontend/QuitPrompt.h"

#include "platform/Math.h"

#include <SDL.h>

#include <optional>
#include <unordered_map>
#include <vector>

namespace qb {

class Engine;

class InputRouter {
public:
    explicit InputRouter(Engine& engine);
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;
    ~InputRouter();

    // Layers over the canvas, the topmost first: while one is up the pointer reaches it alone.
    void addOverlay(CanvasOverlay& overlay) { overlays_.push_back(&overlay); }
    // Handles one event; false when the player closed the window or confirmed quitting.
    bool handle(const SDL_Event& event, int windowWidth, int windowHeight);
    // Hands the keys and the gamepad as held now to the vehicle package.
    void feedDriving() const;
    const QuitPrompt& prompt() const { return prompt_; }
    const ControlsHelp& help() const { return help_; }
    // The "?" button shows while the player can reach the on-screen driving controls, unless a
    // layer of the window's own or the quit question is over them.
    void offerHelp(bool drivingControlsInReach) { help_.offer(drivingControlsInReach && !prompt_.shown() && !overlayUp()); }
    PointerRoute& pointer() { return pointer_; }

private:
    bool route(const SDL_Event& event);
    bool key(const SDL_KeyboardEvent& event);
    std::optional<Vec2> canvasPoint(float windowX, float windowY) const;
    void press(int finger, float windowX, float windowY);
    void drag(int finger, float windowX, float windowY);
    void lift(int finger, float windowX, float windowY);
    int fingerNumber(SDL_FingerID finger);
    CanvasOverlay* overlayUp() const;
    void openPad(int deviceIndex);

    Engine& engine_;
    PointerRoute pointer_;
    QuitPrompt prompt_;
    ControlsHelp help_;
    PromptPause promptPause_;
    SDL_GameController* pad_ = nullptr;
    std::unordered_map<SDL_FingerID, int> fingers_;
    std::vector<CanvasOverlay*> overlays_;
    int nextFinger_ = 1;   // the mouse is finger 0
    int windowWidth_ = 0, windowHeight_ = 0;
};

} // namespace qb
