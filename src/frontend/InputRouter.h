#pragma once
// Feeds SDL's input into the game: the mouse, fingers, keys, focus and gamepad buttons go to the
// canvas input, and the keyboard and a gamepad drive.
#include "frontend/CanvasInput.h"

#include <SDL.h>

#include <unordered_map>

namespace qb {

class Engine;

class InputRouter {
public:
    explicit InputRouter(Engine& engine);
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;
    ~InputRouter();

    // Layers over the canvas, the topmost first: while one is up the pointer reaches it alone.
    void addOverlay(CanvasOverlay& overlay) { canvas_.addOverlay(overlay); }
    // Handles one event; false when the player closed the window or confirmed quitting.
    bool handle(const SDL_Event& event, int windowWidth, int windowHeight);
    // Hands the keys and the gamepad as held now to the vehicle package.
    void feedDriving() const;
    CanvasInput& canvas() { return canvas_; }

private:
    bool route(const SDL_Event& event);
    bool key(const SDL_KeyboardEvent& event);
    int fingerNumber(SDL_FingerID finger);
    void openPad(int deviceIndex);

    CanvasInput canvas_;
    SDL_GameController* pad_ = nullptr;
    std::unordered_map<SDL_FingerID, int> fingers_;
    int nextFinger_ = CanvasInput::kMouse + 1;
    int windowWidth_ = 0, windowHeight_ = 0;
};

} // namespace qb
