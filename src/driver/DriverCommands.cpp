/*
 * Keeps commands by full name and matches a line's first words against them, longer name first.
 * The pointer find() returns leads into the table, so replacing that row changes what it points
 * to.
 */
#include "driver/DriverCommands.h"

namespace qb {

void DriverCommands::add(std::string name, std::string usage, CommandHandler handler) {
    commands_.insert_or_assign(std::move(name), Command{std::move(usage), std::move(handler)});
}

const DriverCommands::Command* DriverCommands::find(const std::vector<std::string>& words,
                                                    std::size_t& nameWords) const {
    // A quoted first word with a space in it names no command.
    if (words.empty() || words[0].find(' ') != std::string::npos) return nullptr;
    // `prefs get KEY` matches "prefs get" and uses two words; `prefs other` falls back to "prefs",
    // leaving "other" as an argument.
    if (words.size() >= 2) {
        if (auto it = commands_.find(words[0] + " " + words[1]); it != commands_.end()) {
            nameWords = 2;
            return &it->second;
        }
    }
    if (auto it = commands_.find(words[0]); it != commands_.end()) {
        nameWords = 1;
        return &it->second;
    }
    return nullptr;
}

} // namespace qb
