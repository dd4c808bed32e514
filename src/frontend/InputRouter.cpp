#include "frontend/InputRouter.h"

#include "frontend/Letterbox.h"

#include "engine/Engine.h"

namespace qb {
namespace {

QuitPrompt::Key promptKey(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) return QuitPrompt::Key::Escape;
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return QuitPrompt::Key::Enter;
    return QuitPrompt::Key::Other;
}

float axis(SDL_GameController* pad, SDL_GameControllerAxis which) {
    return static_cast<float>(SDL_GameControllerGetAxis(pad, which)) / 32767.0f;
}

} // namespace

InputRouter::InputRouter(Engine& engine) : engine_(engine) {
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) openPad(i);
}

InputRouter::~InputRouter() {
    if (pad_) SDL_GameControllerClose(pad_);
}

void InputRouter::openPad(int deviceIndex) {
    if (pad_ || !SDL_IsGameController(deviceIndex)) return;
    pad_ = SDL_GameControllerOpen(deviceIndex);
}

void InputRouter::click(float windowX, float windowY, int windowWidth, int windowHeight) {
    if (prompt_.shown()) {
        prompt_.dismiss();
        return;
    }
    if (auto point = Letterbox::fit(windowWidth, windowHeight).toCanvas(windowX, windowY)) engine_.click(*point);
}

bool InputRouter::handle(const SDL_Event& event, int windowWidth, int windowHeight) {
    switch (event.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.setFocus(true);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.setFocus(false);
        return true;
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events of their own.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
            click(static_cast<float>(event.button.x), static_cast<float>(event.button.y), windowWidth, windowHeight);
        }
        return true;
    case SDL_FINGERUP:
        click(event.tfinger.x * static_cast<float>(windowWidth), event.tfinger.y * static_cast<float>(windowHeight),
              windowWidth, windowHeight);
        return true;
    case SDL_KEYDOWN:
        if (event.key.repeat) return true;
        return !prompt_.press(promptKey(event.key.keysym.sym));
    case SDL_CONTROLLERDEVICEADDED: openPad(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == event.cdevice.which) {
            SDL_GameControllerClose(pad_);
            pad_ = nullptr;
        }
        return true;
    default: return true;
    }
}

DriveInput InputRouter::driveInput() const {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    DriveKeys held{.forward = keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W],
                   .backward = keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_S],
                   .left = keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A],
                   .right = keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D]};
    DrivePad pad;
    if (pad_) {
        pad = {axis(pad_, SDL_CONTROLLER_AXIS_LEFTX), axis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT),
               axis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)};
    }
    return qb::driveInput(held, pad);
}

} // namespace qb
