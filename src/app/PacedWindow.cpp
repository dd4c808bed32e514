/*
 * Reads commands from one stream, answers on another, and hands the caller one FramePace per call.
 * next() first spends the frames left from the last `frames`; with none left it writes the state
 * and waits for a line. Since frames, picture and input return at once, their answer is the state
 * a later call writes, while speed and refused lines are answered inside the loop.
 */
#include "app/PacedWindow.h"

#include "app/LaunchOptions.h"
#include "app/WindowState.h"

#include <istream>
#include <ostream>
#include <sstream>

namespace qb {
namespace {

using nlohmann::json;

constexpr int kMostFrames = 1000000;
constexpr int kMostSpeed = 20;

std::string answer(const json& state) { return state.dump() + "\n"; }

} // namespace

FramePace PacedWindow::frame() const { return {.next = FramePace::Next::Frame, .speed = static_cast<double>(speed_)}; }

FramePace PacedWindow::next() {
    if (framesLeft_ > 0) {
        --framesLeft_;
        return frame();
    }
    // The answer to the line before, or the state before the first frame.
    out_ << state() << std::flush;
    for (std::string line; std::getline(in_, line);) {
        std::istringstream words(line);
        std::string command, rest, value, extra;
        words >> command;
        std::getline(words >> std::ws, rest);
        // A second word lands in extra, so `frames 3 4` is refused; picture uses rest whole, so
        // its file name may hold spaces.
        std::istringstream(rest) >> value >> extra;
        if (command == "input" && value.empty()) return {.next = FramePace::Next::ReadInput};
        if (command == "quit" && value.empty()) return {.next = FramePace::Next::Quit};
        if (command == "frames" && extra.empty()) {
            if (const auto count = wholeNumber(value, 1, kMostFrames)) {
                // This call already gives one frame: `frames 3` leaves 2, and the fourth call
                // writes the answer.
                framesLeft_ = *count - 1;
                return frame();
            }
        }
        if (command == "picture" && !value.empty()) {
            FramePace drawn = frame();
            drawn.picture = rest;
            return drawn;
        }
        if (command == "speed" && extra.empty()) {
            if (const auto times = wholeNumber(value, 1, kMostSpeed)) {
                speed_ = *times;
                out_ << state() << std::flush;
                continue;
            }
        }
        out_ << answer({{"error", "usage: frames N (1-1000000) | picture FILE | input | speed X (1-20) | quit"}}) << std::flush;
    }
    return {.next = FramePace::Next::Quit};
}

std::string PacedWindow::state() const {
    json shown = windowState(engine_, width_, height_);
    shown["speed"] = speed_;
    return answer(shown);
}

} // namespace qb
