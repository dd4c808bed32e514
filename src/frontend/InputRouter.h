#pragma once
// Feeds the window's input into the engine: clicks and taps reach the canvas through the
// letterbox, focus changes reach Engine::setFocus, Escape asks before quitting, and the
// keyboard and gamepads make the driving input.
#include "frontend/DriveInput.h"
#include "frontend/QuitPrompt.h"

#include <SDL.h>

namespace qb {

class Engine;

class InputRouter {
public:
    explicit InputRouter(Engine& engine);
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;
    ~InputRouter();

    // Handles one event; false when the player closed the window or confirmed quitting.
    bool handle(const SDL_Event& event, int windowWidth, int windowHeight);
    DriveInput driveInput() const;
    const QuitPrompt& prompt() const { return prompt_; }

private:
    void click(float windowX, float windowY, int windowWidth, int windowHeight);
    void openPad(int deviceIndex);

    Engine& engine_;
    QuitPrompt prompt_;
    SDL_GameController* pad_ = nullptr;
};

} // namespace qb
