#pragma once
// The driver's command table. Every command, built in or not, is a row here: the dispatcher
// only looks rows up. A module that brings commands (the SDK stand-ins, say) registers them
// when the driver starts, and a row added under a taken name replaces the old one.
#include "driver/Answer.h"
#include "driver/CommandArgs.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qb {

// Reads its arguments and fills the answer; throws DriverError for bad input, before changing
// anything.
using CommandHandler = std::function<void(const CommandArgs& args, Answer& answer)>;

class DriverCommands {
public:
    struct Command {
        std::string usage;   // "prefs set KEY N", quoted in errors
        CommandHandler handler;
    };

    // `name` is one word ("get") or two ("ads fire"); a two-word row wins over a one-word row
    // for the lines it matches.
    void add(std::string name, std::string usage, CommandHandler handler);

    // The row for a line's words, and how many words its name took; null when none matches.
    const Command* find(const std::vector<std::string>& words, std::size_t& nameWords) const;

private:
    std::map<std::string, Command, std::less<>> commands_;
};

} // namespace qb
