/*
 * Registers the commands that load scenes, run frames and read or set the clock. The two loading
 * commands check their scene first, ask the engine for it and leave the rest to switchIn. The
 * handlers hold references to the engine and the stepper, so both must live as long as the
 * commands can be called.
 */
#include "driver/SceneCommands.h"

#include "driver/DriverCommands.h"
#include "driver/DriverError.h"
#include "driver/FrameStepper.h"
#include "driver/LogMark.h"

#include "engine/Engine.h"
#include "engine/SceneLibrary.h"

namespace qb {
namespace {

// The engine swaps a requested scene in at the end of a frame, so one frame runs here; the
// new scene's objects then exist and their creation steps have run.
void switchIn(Engine& engine, FrameStepper& stepper, const std::string& scene) {
    LogMark mark(engine.log());
    stepper.run(1);
    // A failed load is recognised by its log message alone, so this prefix has to match the
    // engine's wording or the failure would be answered as a success.
    if (auto failed = mark.errorStartingWith("Scene \"" + scene + "\" was not loaded")) throw DriverError(*failed);
}

} // namespace

void addSceneCommands(DriverCommands& commands, Engine& engine, FrameStepper& stepper) {
    commands.add("start", "start", [&](const CommandArgs& args, Answer&) {
        args.expectCount(0);
        const auto& order = engine.scenes().buildOrder();
        if (order.empty()) throw DriverError("the build lists no scenes");
        // Copied, so that the name does not depend on the engine's list while the load and its
        // frame run.
        const std::string first = order.front();
        engine.loadFirstScene();
        switchIn(engine, stepper, first);
    });
    commands.add("load", "load SCENE", [&](const CommandArgs& args, Answer&) {
        args.expectCount(1);
        const std::string& scene = args.word(0);
        // Checked before the request, so an unknown name costs no frame.
        if (!engine.scenes().has(scene)) throw DriverError("no scene named '" + scene + "'");
        engine.requestLoad(scene);
        switchIn(engine, stepper, scene);
    });
    commands.add("scene", "scene", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(0);
        answer.key("scene");
        if (engine.currentScene().empty()) answer.null();
        else answer.value(engine.currentScene());
        answer.add("loading", engine.loading());
    });
    commands.add("frames", "frames N", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(1);
        // The lower bound of 0 keeps the cast to unsigned from wrapping.
        auto frames = static_cast<std::uint64_t>(args.integer(0, 0, static_cast<std::int64_t>(stepper.maxFrames())));
        stepper.run(frames);
        answer.add("frames", frames);
    });
    commands.add("run", "run SECONDS", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(1);
        auto frames = stepper.framesFor(args.number(0));
        stepper.run(frames);
        answer.add("frames", frames);
    });
    commands.add("step", "step SECONDS", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(1);
        stepper.setStep(args.number(0));
        // Read back from the stepper, so the answer shows the step in force.
        answer.add("step", stepper.step());
    });
    commands.add("time", "time", [&](const CommandArgs& args, Answer& answer) {
        args.expectCount(0);
        answer.add("timeScale", engine.timeScale()).add("time", engine.now()).add("realTime", engine.realNow()).add("frame", engine.frame());
    });
}

} // namespace qb
