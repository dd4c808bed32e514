/*
 * Turns browser events into calls on the canvas input and the vehicle input. Touch, mouse and key
 * callbacks pass their presses on as they arrive, while driving keys and tilt are only stored.
 * feedDriving() hands those over when a frame asks, along with the gamepad, which has to be
 * polled. Window focus and page visibility are merged into one focus state, and losing it drops
 * the touches, keys and tilt held so far.
 */
#include "web/WebInput.h"

#include "web/Browser.h"

#include "frontend/DriveInput.h"

#include "platform/VehicleInput.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace qb {
namespace {

const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;
constexpr float kFullTiltDegrees = 30;   // the phone turned this far steers fully
// The standard gamepad mapping's buttons.
constexpr int kLeftTrigger = 6, kRightTrigger = 7, kBack = 8;

// The four directions index held_; kNotDriving is kept out of that map.
enum DriveKey { kForward, kBackward, kLeft, kRight, kNotDriving };

DriveKey driveKey(std::string_view code) {
    if (code == "ArrowUp" || code == "KeyW") return kForward;
    if (code == "ArrowDown" || code == "KeyS") return kBackward;
    if (code == "ArrowLeft" || code == "KeyA") return kLeft;
    if (code == "ArrowRight" || code == "KeyD") return kRight;
    return kNotDriving;
}

CanvasInput::Key canvasKey(std::string_view key) {
    if (key == "Escape") return CanvasInput::Key::Escape;
    if (key == "Enter") return CanvasInput::Key::Enter;
    if (key == "F1") return CanvasInput::Key::Help;
    return CanvasInput::Key::Other;
}

// The sideways tilt of a phone held as the screen is turned: the device's own axes turn with it.
float tiltOf(const EmscriptenDeviceOrientationEvent& event) {
    double degrees = event.gamma;
    // The angle is first brought into 0 to 359: -90 becomes 270 and so takes beta negated.
    switch ((qb_web_screen_angle() % 360 + 360) % 360) {
    case 90: degrees = event.beta; break;
    case 180: degrees = -event.gamma; break;
    case 270: degrees = -event.beta; break;
    default: break;
    }
    // 15 degrees steers by 0.5; 45 would give 1.5 and is cut to 1.
    return std::clamp(static_cast<float>(degrees) / kFullTiltDegrees, -1.0f, 1.0f);
}

} // namespace

WebInput::WebInput(CanvasInput& input, const char* selector) : input_(input), selector_(selector) {
    emscripten_set_touchstart_callback(selector, this, true, onTouch);
    emscripten_set_touchmove_callback(selector, this, true, onTouch);
    emscripten_set_touchend_callback(selector, this, true, onTouch);
    emscripten_set_touchcancel_callback(selector, this, true, onTouch);
    emscripten_set_mousedown_callback(selector, this, true, onMouse);
    emscripten_set_mousemove_callback(selector, this, true, onMouse);
    // On the window, so a button let go outside the canvas still ends its press.
    emscripten_set_mouseup_callback(kWindow, this, true, onMouse);
    emscripten_set_keydown_callback(kWindow, this, true, onKey);
    emscripten_set_keyup_callback(kWindow, this, true, onKey);
    emscripten_set_focus_callback(kWindow, this, true, onFocus);
    emscripten_set_blur_callback(kWindow, this, true, onFocus);
    emscripten_set_visibilitychange_callback(this, true, onVisibility);
    emscripten_set_deviceorientation_callback(this, true, onOrientation);
}

// The callbacks hold this object's address, so they must go before it does. The call removes every
// handler set through Emscripten's HTML5 API, not just the ones set here.
WebInput::~WebInput() { emscripten_html5_remove_all_event_listeners(); }

// A touch keeps its number for as long as it is in the map. Numbers count up from kMouse + 1, so
// no finger shares the mouse's: with nextFinger_ at 3, the next unknown identifier gets 3 and the
// one after it 4.
int WebInput::fingerNumber(long identifier) {
    auto [at, added] = fingers_.try_emplace(identifier, nextFinger_);
    if (added) ++nextFinger_;
    return at->second;
}

EM_BOOL WebInput::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& web = *static_cast<WebInput*>(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event also lists fingers that merely rest on the screen; without this check, lifting
        // one finger would lift them all.
        if (!touch.isChanged) continue;
        const int finger = web.fingerNumber(touch.identifier);
        const auto x = static_cast<float>(touch.targetX), y = static_cast<float>(touch.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            web.input_.press(finger, x, y);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            web.input_.drag(finger, x, y);
        } else {
            // A cancelled touch (the browser or the system took it) lets go without clicking.
            const float nowhere = std::numeric_limits<float>::quiet_NaN();
            const bool cancelled = type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
            web.input_.lift(finger, cancelled ? nowhere : x, cancelled ? nowhere : y);
            // Browsers may use an identifier again, and a later touch must count as a new finger.
            web.fingers_.erase(touch.identifier);
        }
    }
    // Taken: no scrolling, zooming or mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL WebInput::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& web = *static_cast<WebInput*>(self);
    // From the canvas's own corner, wherever on the page the button comes up. The event's own
    // canvasX/Y are left unfilled by this toolchain's event library.
    float left = 0, top = 0;
    qb_web_canvas_corner(&left, &top);
    const auto x = static_cast<float>(event->clientX) - left, y = static_cast<float>(event->clientY) - top;
    const bool leftButton = event->button == 0;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && leftButton) web.input_.press(CanvasInput::kMouse, x, y);
    // A move names no button that caused it, so the left one is read from the mask of buttons
    // held, bit 0.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && (event->buttons & 1)) web.input_.drag(CanvasInput::kMouse, x, y);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP && leftButton) web.input_.lift(CanvasInput::kMouse, x, y);
    // Returning true prevents the browser's default action, here for presses and releases of any
    // button.
    return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL WebInput::onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    return static_cast<WebInput*>(self)->key(type, *event) ? EM_TRUE : EM_FALSE;
}

// True for the keys the game takes, which the page then leaves alone (arrows do not scroll).
bool WebInput::key(int type, const EmscriptenKeyboardEvent& event) {
    // Driving goes by the key's place on the keyboard, so W, A, S and D stay together on other
    // layouts; Escape, Enter and F1 go by what the key means.
    const DriveKey drive = driveKey(event.code);
    if (drive != kNotDriving) held_[drive] = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (type != EMSCRIPTEN_EVENT_KEYDOWN) return drive != kNotDriving;
    const CanvasInput::Key pressed = canvasKey(event.key);
    // A held key repeats its keydown, but only the first counts as a press. Nothing sets open_
    // back to true.
    if (!event.repeat && !input_.key(pressed)) open_ = false;
    // Repeats are taken as well, or holding an arrow would scroll the page.
    return drive != kNotDriving || pressed != CanvasInput::Key::Other;
}

EM_BOOL WebInput::onFocus(int type, const EmscriptenFocusEvent*, void* self) {
    auto& web = *static_cast<WebInput*>(self);
    web.windowFocused_ = type == EMSCRIPTEN_EVENT_FOCUS;
    web.followFocus();
    return EM_FALSE;
}

EM_BOOL WebInput::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto& web = *static_cast<WebInput*>(self);
    web.pageVisible_ = !event->hidden;
    web.followFocus();
    return EM_FALSE;
}

// Switching tabs can bring both a blur and a hidden page; comparing with focused_ tells the canvas
// input once. Focus returns only when the window has it and the page is visible.
void WebInput::followFocus() {
    const bool focused = windowFocused_ && pageVisible_;
    if (focused == focused_) return;
    focused_ = focused;
    if (!focused) {
        // The releases may never reach this page, so a key held now would otherwise drive on. A
        // finger still down gets a new number on its next event.
        fingers_.clear();
        held_.clear();
        tilt_ = 0;
    }
    input_.focus(focused);
}

EM_BOOL WebInput::onOrientation(int, const EmscriptenDeviceOrientationEvent* event, void* self) {
    auto& web = *static_cast<WebInput*>(self);
    // A browser with no sensor may still send one event, its angles null (read here as 0).
    if (event->alpha != 0 || event->beta != 0 || event->gamma != 0) web.input_.tiltSensed();
    web.tilt_ = tiltOf(*event);
    return EM_FALSE;
}

void WebInput::samplePad() {
    // Zeroed first, so a failed sample or an unplugged pad leaves stick and triggers at rest.
    padStick_ = padLeftTrigger_ = padRightTrigger_ = 0;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    EmscriptenGamepadEvent pad{};
    for (int i = 0; i < emscripten_get_num_gamepads(); ++i) {
        if (emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected) break;
        // Cleared after each miss, so after the loop the flag is true only if a connected pad
        // ended it; the first such pad is used.
        pad.connected = false;
    }
    if (!pad.connected) {
        padButtons_.clear();
        return;
    }
    if (pad.numAxes > 0) padStick_ = static_cast<float>(pad.axis[0]);
    // Both triggers need at least 8 buttons; on a smaller pad they stay at 0.
    if (pad.numButtons > kRightTrigger) {
        padLeftTrigger_ = static_cast<float>(pad.analogButton[kLeftTrigger]);
        padRightTrigger_ = static_cast<float>(pad.analogButton[kRightTrigger]);
    }
    // Keeps the states already known; buttons not seen before start as up.
    padButtons_.resize(static_cast<std::size_t>(pad.numButtons), false);
    for (int b = 0; b < pad.numButtons; ++b) {
        const bool down = pad.digitalButton[b] != 0;
        // The triggers drive; every other button going down is a press.
        if (down && !padButtons_[b] && b != kLeftTrigger && b != kRightTrigger) input_.padButton(b == kBack);
        // Remembered for the next sample, so a button held over three frames is one press.
        padButtons_[b] = down;
    }
}

void WebInput::feedDriving() {
    // Must come first: the axes below are made from the fields it fills.
    samplePad();
    DriveKeys keys{.forward = held_[kForward], .backward = held_[kBackward], .left = held_[kLeft], .right = held_[kRight]};
    VehicleInput::setKeys(driveAxes(keys, {padStick_, padLeftTrigger_, padRightTrigger_}));
    // Orientation events can still set the tilt without focus, so it is held back until focus
    // returns.
    if (focused_) VehicleInput::setTilt(tilt_);
}

} // namespace qb
