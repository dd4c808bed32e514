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

CanvasInput::CanvasInput(Engine& engine) : engine_(engine), pointer_(engine), promptPause_(engine) {}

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

// After every input: the game holds still while the quit question or the controls are up.
void CanvasInput::follow() { promptPause_.follow(prompt_.shown() || help_.shown()); }

void CanvasInput::press(int finger, float windowX, float windowY) {
    if (!prompt_.shown() && !overlayUp()) {
        if (auto point = canvasPoint(windowX, windowY)) pointer_.down(finger, *point);
    }
    follow();
}

void CanvasInput::drag(int finger, float windowX, float windowY) {
    if (auto point = canvasPoint(windowX, windowY)) pointer_.move(finger, *point);
    follow();
}

void CanvasInput::lift(int finger, float windowX, float windowY) {
    auto point = canvasPoint(windowX, windowY);
    if (prompt_.shown()) {
        pointer_.up(finger, std::nullopt);
        prompt_.dismiss();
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

bool CanvasInput::key(Key key) {
    // The overlay takes the key that closes it, Escape too, so that closing it never asks to quit.
    bool open = true;
    if (prompt_.shown() || !help_.press(key == Key::Help ? ControlsHelp::Key::Help : ControlsHelp::Key::Other)) {
        open = !prompt_.press(promptKey(key));
    }
    follow();
    return open;
}

void CanvasInput::padButton(bool back) {
    if (!prompt_.shown()) help_.press(back ? ControlsHelp::Key::Help : ControlsHelp::Key::Other);
    follow();
}

void CanvasInput::focus(bool gained) {
    if (!gained) {
        // Nothing held stays held while the window cannot hear it let go.
        VehicleInput::release();
        pointer_.letGoOfAll();
    }
    engine_.setFocus(gained);
    follow();
}

} // namespace qb
