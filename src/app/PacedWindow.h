#pragma once
// `--paced`: the window runs its frames only as standard input asks and answers each line with
// what a player would see, so a window test can press real keys between frames and stay exact on
// a loaded machine (docs/window.md).
#include "frontend/Frontend.h"

#include <iosfwd>
#include <string>

namespace qb {

class Engine;

class PacedWindow {
public:
    // The window's size in pixels, to say where its buttons are; `speed` as --speed gives it.
    PacedWindow(Engine& engine, std::istream& in, std::ostream& out, int windowWidth, int windowHeight, int speed)
        : engine_(engine), in_(in), out_(out), width_(windowWidth), height_(windowHeight), speed_(speed) {}

    // Asked before each frame, once the window has read the input (FrontendOptions::pace).
    FramePace next();
    // What is on show now, as one line of JSON.
    std::string state() const;

private:
    FramePace frame() const;

    Engine& engine_;
    std::istream& in_;
    std::ostream& out_;
    int width_, height_;
    int speed_;
    int framesLeft_ = 0;   // of the last `frames`
};

} // namespace qb
