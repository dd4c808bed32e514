/*
 * Turns level results into text, either one line for a single level or a table with totals
 * beneath, both built on the same formatting helper and the same percentage.
 */
#include "autoplay/RunReport.h"

#include <cstdio>

namespace qb::autoplay {
namespace {

// Output past 255 characters is cut off, which a very long kind could cause. Strings go in as
// c_str(), since the values pass through C varargs.
std::string format(const char* pattern, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

// Adding 0.5 before the cast rounds to the nearest percent: 50 of 60 s is 83.3, then 83.8, then
// 83. A zero allowance gives 0 instead of a division.
int share(const LevelResult& r) { return r.allowance > 0 ? static_cast<int>(100 * r.seconds / r.allowance + 0.5) : 0; }

} // namespace

std::string resultLine(const LevelResult& r) {
    return format("level %d (%s): %s in %.1f of %d s (%d%%), %d coins, %d patches, %d fence bumps%s", r.level, r.kind.c_str(),
                  r.won ? "won" : "lost", r.seconds, r.allowance, share(r), r.coins, r.patches, r.bumps,
                  r.tries > 1 ? format(", try %d", r.tries).c_str() : "");
}

std::string resultTable(const std::vector<LevelResult>& results) {
    std::string out = "level  kind         won  seconds  allowance  used  coins  patches  bumps\n";
    int won = 0;
    double seconds = 0;
    int coins = 0;
    for (const LevelResult& r : results) {
        out += format("%5d  %-11s  %-3s  %7.1f  %9d  %3d%%  %5d  %7d  %5d\n", r.level, r.kind.c_str(), r.won ? "yes" : "no", r.seconds,
                      r.allowance, share(r), r.coins, r.patches, r.bumps);
        won += r.won;
        seconds += r.seconds;
        coins += r.coins;
    }
    out += format("won %d of %d levels in %.1f game seconds, %d coins", won, static_cast<int>(results.size()), seconds, coins);
    return out;
}

} // namespace qb::autoplay
