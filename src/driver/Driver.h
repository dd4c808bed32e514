#pragma once
// The automation driver: one command per input line, one JSON answer line for each
// (docs/driver.md). No input line can stop it; only `quit` or the end of input does.
#include "driver/DriverCommands.h"
#include "driver/FrameStepper.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qb {

class Engine;

struct DriverOptions {
    std::uint64_t maxFramesPerCommand = 10'000'000;   // `frames` and `run` refuse more
};

class Driver {
public:
    explicit Driver(Engine& engine, DriverOptions options = {});
    // Its commands hold on to it.
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Where modules add or replace commands before the first line is read.
    DriverCommands& commands() { return commands_; }

    // The answer to one line, as one line of JSON without the newline. Never throws.
    std::string answer(std::string_view line);
    static constexpr std::size_t kMaxLineBytes = 1 << 20;
    bool finished() const { return finished_; }

    using AnswerSink = std::function<void(const std::string&)>;
    // Answers line after line until the end of input or `quit`.
    void run(std::istream& in, const AnswerSink& out);

private:
    std::string dispatch(std::string_view line);

    Engine& engine_;
    FrameStepper stepper_;
    DriverCommands commands_;
    bool finished_ = false;
};

} // namespace qb
