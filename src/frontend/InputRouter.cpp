/*
 * Turns SDL events into canvas input, and the held keys and gamepad into driving input. handle()
 * records the window size, passes it to the canvas and lets route() dispatch on the event type;
 * the result says whether to keep running. Driving does not go through events: feedDriving() reads
 * the state SDL holds at that moment, so events must have been pumped first. One gamepad at most
 * is open, owned through pad_.
 */
#include "frontend/InputRouter.h"

#include "frontend/DriveInput.h"

#include "platform/VehicleInput.h"

namespace qb {
namespace {

constexpr int kMouse = CanvasInput::kMouse;

// These are keycodes, which follow the keyboard layout, unlike the scancodes that feedDriving()
// reads.
CanvasInput::Key canvasKey(SDL_Keycode key) {
    if (key == SDLK_ESCAPE) return CanvasInput::Key::Escape;
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return CanvasInput::Key::Enter;
    if (key == SDLK_F1) return CanvasInput::Key::Help;
    return CanvasInput::Key::Other;
}

// SDL's sticks run from -32768 to 32767, so a stick pushed fully left comes out a hair below -1;
// triggers run from 0 to 1.
float axis(SDL_GameController* pad, SDL_GameControllerAxis which) {
    return static_cast<float>(SDL_GameControllerGetAxis(pad, which)) / 32767.0f;
}

} // namespace

InputRouter::InputRouter(Engine& engine) : canvas_(engine) {
    // Stops at the first controller that opens. SDL returns a negative count on error, which skips
    // the loop.
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) openPad(i);
}

InputRouter::~InputRouter() {
    if (pad_) SDL_GameControllerClose(pad_);
}

void InputRouter::openPad(int deviceIndex) {
    // While one pad is held, further ones are ignored, including an added event for the same
    // device.
    if (pad_ || !SDL_IsGameController(deviceIndex)) return;
    pad_ = SDL_GameControllerOpen(deviceIndex);
}

bool InputRouter::key(const SDL_KeyboardEvent& event) {
    // Auto-repeat is swallowed so that holding a key acts once; true means keep running.
    if (event.repeat) return true;
    return canvas_.key(canvasKey(event.keysym.sym));
}

// Gives each touch a small number above kMouse, kept from its first event until it lifts. Numbers
// are not reused: if two fingers hold kMouse + 1 and kMouse + 2, the next touch gets kMouse + 3
// even when the first has lifted.
int InputRouter::fingerNumber(SDL_FingerID finger) {
    auto [at, added] = fingers_.try_emplace(finger, nextFinger_);
    if (added) ++nextFinger_;
    return at->second;
}

bool InputRouter::handle(const SDL_Event& event, int windowWidth, int windowHeight) {
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    // The canvas needs the size before the event, whose positions are in this window's terms.
    canvas_.setWindowSize(windowWidth, windowHeight);
    return route(event);
}

bool InputRouter::route(const SDL_Event& event) {
    const int windowWidth = windowWidth_, windowHeight = windowHeight_;
    // SDL gives finger positions as fractions of the window: 0.5 in a window 1280 wide is 640.
    auto fingerX = [&](const SDL_TouchFingerEvent& f) { return f.x * static_cast<float>(windowWidth); };
    auto fingerY = [&](const SDL_TouchFingerEvent& f) { return f.y * static_cast<float>(windowHeight); };
    // Touches arrive as finger events of their own, never as the mouse.
    bool mouse = (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) && event.button.button == SDL_BUTTON_LEFT &&
                 event.button.which != SDL_TOUCH_MOUSEID;
    switch (event.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) canvas_.focus(true);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // A finger still down after this counts as a new one and gets a fresh number at its
            // next event.
            fingers_.clear();
            canvas_.focus(false);
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (mouse) canvas_.press(kMouse, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        return true;
    case SDL_MOUSEBUTTONUP:
        if (mouse) canvas_.lift(kMouse, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        return true;
    case SDL_MOUSEMOTION:
        // Motion without the left button held is dropped, so the canvas sees drags but no
        // hovering.
        if ((event.motion.state & SDL_BUTTON_LMASK) && event.motion.which != SDL_TOUCH_MOUSEID) {
            canvas_.drag(kMouse, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        }
        return true;
    case SDL_FINGERDOWN: canvas_.press(fingerNumber(event.tfinger.fingerId), fingerX(event.tfinger), fingerY(event.tfinger)); return true;
    case SDL_FINGERMOTION: canvas_.drag(fingerNumber(event.tfinger.fingerId), fingerX(event.tfinger), fingerY(event.tfinger)); return true;
    case SDL_FINGERUP:
        canvas_.lift(fingerNumber(event.tfinger.fingerId), fingerX(event.tfinger), fingerY(event.tfinger));
        // Must follow the lift, which still looks up the finger's number; erased earlier, the lift
        // would go out under a new one.
        fingers_.erase(event.tfinger.fingerId);
        return true;
    case SDL_KEYDOWN: return key(event.key);
    case SDL_CONTROLLERBUTTONDOWN: canvas_.padButton(event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK); return true;
    case SDL_CONTROLLERDEVICEADDED: openPad(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // A removal carries the joystick's instance id, while the added event above carries a
        // device index, so the open pad is asked for its id.
        if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == event.cdevice.which) {
            SDL_GameControllerClose(pad_);
            pad_ = nullptr;
        }
        return true;
    default: return true;
    }
}

void InputRouter::feedDriving() const {
    // SDL owns this array. Scancodes name physical keys, so W, A, S and D keep their places on
    // other layouts.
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
