#include "app/HeadlessRunner.h"

#include "autoplay/Autoplay.h"
#include "driver/Driver.h"

#include "engine/Engine.h"

#include "sdk/vehicle/VehiclePackage.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

namespace qb {
namespace {

constexpr double kFrameStep = 1.0 / 60.0;

// Standard output carries the driver's answers and nothing else: the answers get their own
// copy of it, and whatever else writes to standard output goes to stderr instead.
std::FILE* takeStdoutForAnswers() {
    std::fflush(stdout);
    int answers = ::dup(STDOUT_FILENO);
    if (answers < 0) return stdout;
    std::FILE* out = ::fdopen(answers, "w");
    if (!out) {
        ::close(answers);
        return stdout;
    }
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    return out;
}

int drive(Engine& engine, std::FILE* answers) {
    Driver driver(engine);
    driver.run(std::cin, [answers](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), answers);
        std::fputc('\n', answers);
        std::fflush(answers);
    });
    return 0;
}

// The built-in player, as fast as frames can be run, until it is done.
int playAlone(Engine& engine, const autoplay::AutoplayPlan& plan) {
    // A run that goes on this long (two hours of game time) has lost its way.
    constexpr long kMostFrames = 2L * 3600 * 60;
    autoplay::Autoplay player(engine, plan, [](const std::string& line) {
        std::fputs((line + "\n").c_str(), stdout);
        std::fflush(stdout);
    });
    engine.loadFirstScene();
    for (long frame = 0; !player.finished() && !engine.app().quitRequested && frame < kMostFrames; ++frame) {
        engine.runFrame(kFrameStep);
    }
    if (!player.finished()) std::fprintf(stderr, "quellbrook: the autoplay run stopped before it was done\n");
    return player.exitStatus();
}

} // namespace

int runHeadless(const ClassRegistry& classes, const LaunchOptions& options) {
    // Before the engine starts, so nothing it prints can land between the answers.
    std::FILE* answers = options.drive ? takeStdoutForAnswers() : nullptr;
    Engine engine(classes, engineOptions(options));
    engine.part<VehiclePackage>();   // and the physics world it drives on
    // The driver starts with no scene; its `start` loads the first one.
    if (answers) return drive(engine, answers);
    if (options.autoplay) return playAlone(engine, options.plan);
    engine.loadFirstScene();
    std::fprintf(stderr, "quellbrook: running headless (no window); Ctrl+C ends it\n");
    double played = 0;
    while (!engine.app().quitRequested) {
        if (options.runSeconds && played >= *options.runSeconds) break;
        engine.runFrame(kFrameStep);
        played += kFrameStep;
        // Without a time limit the game runs at its real pace.
        if (!options.runSeconds) std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    return 0;
}

} // namespace qb
