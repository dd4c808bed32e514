#include "frontend/InputRouter.h"

#include "frontend/DriveInput.h"
#include "frontend/Letterbox.h"

#include "engine/Engine.h"

#include "platform/VehicleInput.h"

namespace qb {
namespace {

constexpr int kMouse = 0;

QuitPrompt::Key promptKey(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) return QuitPrompt::Key::Escape;
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return QuitPrompt::Key::Enter;
    return QuitPrompt::Key::Other;
}

float axis(SDL_GameController* pad, SDL_GameControllerAxis which) {
    return static_cast<float>(SDL_GameControllerGetAxis(pad, which)) / 32767.0f;
}

} // namespace

InputRouter::InputRouter(Engine& engine) : engine_(engine), pointer_(engine), promptPause_(engine) {
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) openPad(i);
}

InputRouter::~InputRouter() {
    VehicleInput::release();
    if (pad_) SDL_GameControllerClose(pad_);
}

void InputRouter::openPad(int deviceIndex) {
    if (pad_ || !SDL_IsGameController(deviceIndex)) return;
    pad_ = SDL_GameControllerOpen(deviceIndex);
}

std::optional<Vec2> InputRouter::canvasPoint(float windowX, float windowY) const {
    return Letterbox::fit(windowWidth_, windowHeight_).toCanvas(windowX, windowY);
}

CanvasOverlay* InputRouter::overlayUp() const {
    for (CanvasOverlay* overlay : overlays_) {
        if (overlay->up()) return overlay;
    }
    return nullptr;
}

void InputRouter::press(int finger, float windowX, float windowY) {
    if (prompt_.shown() || overlayUp()) return;
    if (auto point = canvasPoint(windowX, windowY)) pointer_.down(finger, *point);
}

void InputRouter::drag(int finger, float windowX, float windowY) {
    if (auto point = canvasPoint(windowX, windowY)) pointer_.move(finger, *point);
}

void InputRouter::lift(int finger, float windowX, float windowY) {
    if (prompt_.shown()) {
        pointer_.up(finger, std::nullopt);
        prompt_.dismiss();
        return;
    }
    if (CanvasOverlay* overlay = overlayUp()) {
        pointer_.up(finger, std::nullopt);
        if (auto point = canvasPoint(windowX, windowY)) overlay->click(*point);
        return;
    }
    auto point = canvasPoint(windowX, windowY);
    if (point && help_.down(*point)) {
        pointer_.up(finger, std::nullopt);
        help_.up(*point);
        return;
    }
    pointer_.up(finger, point);
}

bool InputRouter::key(const SDL_KeyboardEvent& event) {
    if (event.repeat) return true;
    // The overlay takes the key that closes it, Escape too, so that closing it never asks to quit.
    if (!prompt_.shown() && help_.press(event.keysym.sym == SDLK_F1 ? ControlsHelp::Key::Help : ControlsHelp::Key::Other)) return true;
    return !prompt_.press(promptKey(event.keysym.sym));
}

int InputRouter::fingerNumber(SDL_FingerID finger) {
    auto [at, added] = fingers_.try_emplace(finger, nextFinger_);
    if (added) ++nextFinger_;
    return at->second;
}

bool InputRouter::handle(const SDL_Event& event, int windowWidth, int windowHeight) {
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    const bool open = route(event);
    promptPause_.follow(prompt_.shown() || help_.shown());
    return open;
}

bool InputRouter::route(const SDL_Event& event) {
    const int windowWidth = windowWidth_, windowHeight = windowHeight_;
    auto fingerX = [&](const SDL_TouchFingerEvent& f) { return f.x * static_cast<float>(windowWidth); };
    auto fingerY = [&](const SDL_TouchFingerEvent& f) { return f.y * static_cast<float>(windowHeight); };
    // Touches arrive as finger events of their own, never as the mouse.
    bool mouse = (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) && event.button.button == SDL_BUTTON_LEFT &&
                 event.button.which != SDL_TOUCH_MOUSEID;
    switch (event.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.setFocus(true);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Nothing held stays held while the window cannot hear it let go.
            VehicleInput::release();
            pointer_.letGoOfAll();
            fingers_.clear();
            engine_.setFocus(false);
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (mouse) press(kMouse, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        return true;
    case SDL_MOUSEBUTTONUP:
        if (mouse) lift(kMouse, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        return true;
    case SDL_MOUSEMOTION:
        if ((event.motion.state & SDL_BUTTON_LMASK) && event.motion.which != SDL_TOUCH_MOUSEID) {
            drag(kMouse, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        }
        return true;
    case SDL_FINGERDOWN: press(fingerNumber(event.tfinger.fingerId), fingerX(event.tfinger), fingerY(event.tfinger)); return true;
    case SDL_FINGERMOTION: drag(fingerNumber(event.tfinger.fingerId), fingerX(event.tfinger), fingerY(event.tfinger)); return true;
    case SDL_FINGERUP:
        lift(fingerNumber(event.tfinger.fingerId), fingerX(event.tfinger), fingerY(event.tfinger));
        fingers_.erase(event.tfinger.fingerId);
        return true;
    case SDL_KEYDOWN: return key(event.key);
    case SDL_CONTROLLERBUTTONDOWN:
        if (!prompt_.shown()) {
            help_.press(event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK ? ControlsHelp::Key::Help : ControlsHelp::Key::Other);
        }
        return true;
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

void InputRouter::feedDriving() const {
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
    VehicleInput::setKeys(driveAxes(held, pad));
}

} // namespace qb
