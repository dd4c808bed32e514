#include "driver/Driver.h"

#include "driver/AppCommands.h"
#include "driver/CommandLine.h"
#include "driver/DriverError.h"
#include "driver/LogMark.h"
#include "driver/ObjectCommands.h"
#include "driver/SceneCommands.h"
#include "driver/SdkCommands.h"
#include "driver/UiCommands.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"

#include "sdk/StandInControls.h"

#include <istream>

namespace qb {

Driver::Driver(Engine& engine, DriverOptions options)
    : engine_(engine), stepper_(engine, options.maxFramesPerCommand) {
    addSceneCommands(commands_, engine_, stepper_);
    addObjectCommands(commands_, engine_);
    addUiCommands(commands_, engine_);
    addAppCommands(commands_, engine_);
    addSdkCommands(commands_);
    commands_.add("quit", "quit", [this](const CommandArgs& args, Answer&) {
        args.expectCount(0);
        finished_ = true;
    });
}

std::string Driver::answer(std::string_view line) {
    if (line.size() > kMaxLineBytes) return Answer::refusal("a line is at most 1 MiB");
    try {
        return dispatch(line);
    } catch (const std::exception& e) {
        return Answer::refusal(e.what());
    } catch (...) {
        return Answer::refusal("unexpected failure");
    }
}

std::string Driver::dispatch(std::string_view line) {
    std::vector<std::string> words = CommandLine(line).words();
    if (words.empty()) throw DriverError("empty command");
    std::size_t nameWords = 0;
    const DriverCommands::Command* row = commands_.find(words, nameWords);
    if (!row) throw DriverError("unknown command '" + words[0] + "'");
    // A copy, so a handler may replace rows (its own too) while it runs.
    DriverCommands::Command command = *row;
    words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(nameWords));
    CommandArgs args(std::move(command.usage), std::move(words));
    Answer answer;
    // Errors the engine logs while the command runs (a failing call, a bad binding) ride along.
    LogMark mark(engine_.log());
    command.handler(args, answer);
    // The store's thread and the analytics check log from their own threads: what this
    // command set going is finished first, so its lines ride with this answer on any machine.
    engine_.prefs().waitIdle();
    analyticsControls().settleChecks();
    if (auto failed = mark.errors()) answer.add("failed", *failed);
    return std::move(answer).finish();
}

// A line longer than the limit is read to its end but not kept, and refused.
void Driver::run(std::istream& in, const AnswerSink& out) {
    std::string line;
    while (!finished_) {
        line.clear();
        bool tooLong = false;
        int c = in.get();
        if (c == std::char_traits<char>::eof()) return;
        for (; c != std::char_traits<char>::eof() && c != '\n'; c = in.get()) {
            if (line.size() < kMaxLineBytes) line.push_back(static_cast<char>(c));
            else tooLong = true;
        }
        out(tooLong ? Answer::refusal("a line is at most 1 MiB") : answer(line));
    }
}

} // namespace qb
