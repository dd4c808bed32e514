#pragma once
// What the bot tells of its run: a line as each level ends, and a table at the end.
#include <string>
#include <vector>

namespace qb::autoplay {

struct LevelResult {
    int level = 0;
    std::string kind;
    bool won = false;
    int tries = 1;
    double seconds = 0;    // game seconds from the start button to the complete or fail panel
    int allowance = 0;     // the clock's seconds at the start
    int coins = 0;         // earned in the level, as its counter shows them
    int patches = 0;
    int bumps = 0;
};

std::string resultLine(const LevelResult& result);
std::string resultTable(const std::vector<LevelResult>& results);

} // namespace qb::autoplay
