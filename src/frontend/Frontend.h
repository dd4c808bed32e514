#pragma once
// The game in a window: SDL2 for the window, input and sound, OpenGL for the pictures. It
// draws and plays what the engine holds and feeds the player's input into it; the game itself
// runs exactly as it does headless.
#include <filesystem>
#include <functional>
#include <optional>

namespace qb {

class Engine;

// What a paced window does next.
struct FramePace {
    enum class Next { Frame, ReadInput, Quit };
    Next next = Next::Frame;
    double speed = 1;   // with Frame: the game runs this many times as fast for the frame's 1/60 s
    std::filesystem::path picture = {};   // with Frame: where to save the frame as drawn, if anywhere
};

struct FrontendOptions {
    // The size the window opens at, unless it comes back where the player left it (runs with
    // `frames` or `pace` never do, and leave no placement behind); never larger than the display.
    int width = 1280;
    int height = 720;
    std::optional<int> frames;          // stop after this many frames (each a fixed 1/60 s)
    std::filesystem::path screenshot;   // with `frames`: the last frame goes to this PNG file
    bool loadFirstScene = true;         // false: the engine was given its scene already
    // Game seconds per real second, for test runs; the log then notes each ten seconds of the
    // game's clock, so a test can tell how far the game has got.
    double speed = 1;
    // The player closes full-screen test ads; else the SDK does, as headless (the built-in player).
    bool playerClosesAds = true;
    // A test's hand on the frames: asked before each frame, once the input is read. Frames then
    // run only as it says, each as long as it says and as fast as they draw; ReadInput reads the
    // input again without one.
    std::function<FramePace()> pace = nullptr;
};

// Runs the engine's frames until the window closes or the game quits; the exit status.
int runFrontend(Engine& engine, const FrontendOptions& options);

} // namespace qb
