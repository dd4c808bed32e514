/*
 * Routes pointer, key, gamepad and focus input either to the game or to the window's topmost
 * layer. Pointer positions are first turned into canvas points; one that has no canvas point
 * presses nothing. The quit question comes before the overlays, and those before the controls
 * card, in pressing and lifting alike. Input handlers end with follow(), which brings the game's
 * pause into line with whatever the input opened or closed.
 */
#include "frontend/CanvasInput.h"

#include "frontend/Letterbox.h"

#include "engine/Engine.h"

#include "platform/VehicleInput.h"

namespace qb {
namespace {

QuitPrompt::Key promptKey(CanvasInput::Key key) {
    if (key == CanvasInput::Key::Escape) return QuitPrompt::Key::Escape;
    if (key == CanvasInput::Key::Enter) return QuitPrompt::Key::Enter;
    return QuitPrompt::Key::Other;
}

} // namespace

CanvasInput::CanvasInput(Engine& engine) : engine_(engine), pointer_(engine), promptPause_(engine) {
    // Goes through buttonWentDown() so that a hook set later is still found.
    pointer_.onButtonDown([this](ObjectId) { buttonWentDown(); });
}

CanvasInput::~CanvasInput() { VehicleInput::release(); }

void CanvasInput::setWindowSize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
}

std::optional<Vec2> CanvasInput::canvasPoint(float windowX, float windowY) const {
    return Letterbox::fit(windowWidth_, windowHeight_).toCanvas(windowX, windowY);
}

CanvasOverlay* CanvasInput::overlayUp() const {
    for (CanvasOverlay* overlay : overlays_) {
        if (overlay->up()) return overlay;
    }
    return nullptr;
}

// Topmost first: the question, the full-screen layers, the controls card (or its "?").
std::optional<CanvasRect> CanvasInput::layerButtonAt(Vec2 point) const {
    if (prompt_.shown()) return prompt_.buttonAt(point);
    if (const CanvasOverlay* overlay = overlayUp()) return overlay->buttonAt(point);
    return help_.buttonAt(point);
}

bool CanvasInput::layerTakesPointer(Vec2 point) const { return prompt_.shown() || overlayUp() || help_.down(point); }

HeldButtons CanvasInput::heldButtons() const {
    HeldButtons out;
    for (const auto& [finger, button] : held_) out.push_back(button);
    return out;
}

void CanvasInput::buttonWentDown() {
    if (buttonDown_) buttonDown_();
}

// After every input: the game holds still while the quit question or the controls are up.
void CanvasInput::follow() { promptPause_.follow(prompt_.shown() || help_.shown()); }

void CanvasInput::press(int finger, float windowX, float windowY) {
    // A new press by the same finger replaces whatever it held, even if its lift was never heard.
    held_.erase(finger);
    const auto point = canvasPoint(windowX, windowY);
    if (point && !layerTakesPointer(*point)) {
        pointer_.down(finger, *point);
    } else if (const auto button = point ? layerButtonAt(*point) : std::nullopt) {
        held_[finger] = *button;
        buttonWentDown();
    }
    follow();
}

void CanvasInput::drag(int finger, float windowX, float windowY) {
    // held_ is left alone, so a layer's button stays drawn as held until the finger lifts, even
    // after sliding off it.
    if (auto point = canvasPoint(windowX, windowY)) pointer_.move(finger, *point);
    follow();
}

void CanvasInput::lift(int finger, float windowX, float windowY) {
    held_.erase(finger);
    auto point = canvasPoint(windowX, windowY);
    if (prompt_.shown()) {
        // The finger may have gone down on the game before the question came up, so the pointer
        // route still hears of the lift, but without a point.
        pointer_.up(finger, std::nullopt);
        const bool quit = point && prompt_.click(*point);
        // Any lift closes the question, on a button or beside it; only a click that confirms goes
        // on to quit.
        prompt_.dismiss();
        if (quit) engine_.app().quitRequested = true;
    } else if (CanvasOverlay* overlay = overlayUp()) {
        pointer_.up(finger, std::nullopt);
        if (point) overlay->click(*point);
    } else if (point && help_.down(*point)) {
        pointer_.up(finger, std::nullopt);
        help_.up(*point);
    } else {
        pointer_.up(finger, point);
    }
    follow();
}

bool CanvasInput::closeTopLayer() {
    // With an overlay up its answer is final, and the controls card beneath is not tried.
    if (CanvasOverlay* overlay = overlayUp()) return overlay->back();
    return help_.shown() && help_.press(ControlsHelp::Key::Other);
}

bool CanvasInput::key(Key key) {
    // A layer takes the key that closes it, Escape too, so that closing it never asks to quit.
    bool open = true;
    if (prompt_.shown()) {
        // The question gets the key alone; a press that confirms makes key() return false.
        open = !prompt_.press(promptKey(key));
    } else if (!(key == Key::Escape && closeTopLayer()) && !help_.press(key == Key::Help ? ControlsHelp::Key::Help : ControlsHelp::Key::Other)) {
        // Reached only when neither a layer nor the controls took the key, so Escape asks about
        // quitting last.
        prompt_.press(promptKey(key));
    }
    follow();
    return open;
}

void CanvasInput::padButton(bool back) {
    // While the quit question is up, gamepad buttons do nothing. Otherwise Back closes a layer
    // first and acts as the Help key only if none took it.
    if (!prompt_.shown() && !(back && closeTopLayer())) help_.press(back ? ControlsHelp::Key::Help : ControlsHelp::Key::Other);
    follow();
}

void CanvasInput::focus(bool gained) {
    if (!gained) {
        // Nothing held stays held while the window cannot hear it let go.
        VehicleInput::release();
        pointer_.letGoOfAll();
        held_.clear();
    }
    engine_.setFocus(gained);
    follow();
}

} // namespace qb
