#pragma once
// The browser's input for the game: touches (each finger its own, so pedals stay held while the
// other hand steers), the mouse, the keyboard, the Gamepad API and the motion sensor's tilt, all
// on the canvas's CSS pixels; the page losing focus or going out of sight is focus loss.
#include "frontend/CanvasInput.h"

#include <emscripten/html5.h>

#include <map>
#include <vector>

namespace qb {

class WebInput {
public:
    // Listens on the canvas `selector` names and on the window.
    WebInput(CanvasInput& input, const char* selector);
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;
    ~WebInput();

    // The canvas's size in CSS pixels, where the touches and clicks land.
    void setCanvasSize(int width, int height) { input_.setWindowSize(width, height); }
    // Hands the keys, the gamepad and the tilt as held now to the vehicle package.
    void feedDriving();
    // False once the player confirmed quitting.
    bool open() const { return open_; }

private:
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL onFocus(int type, const EmscriptenFocusEvent* event, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static EM_BOOL onOrientation(int type, const EmscriptenDeviceOrientationEvent* event, void* self);
    bool key(int type, const EmscriptenKeyboardEvent& event);
    int fingerNumber(long identifier);
    void followFocus();
    void samplePad();

    CanvasInput& input_;
    const char* selector_;
    std::map<long, int> fingers_;
    int nextFinger_ = CanvasInput::kMouse + 1;
    std::map<int, bool> held_;              // the driving keys, by DriveKey
    std::vector<bool> padButtons_;          // as last sampled
    float padStick_ = 0, padLeftTrigger_ = 0, padRightTrigger_ = 0;
    float tilt_ = 0;
    bool windowFocused_ = true, pageVisible_ = true, focused_ = true;
    bool open_ = true;
};

} // namespace qb
