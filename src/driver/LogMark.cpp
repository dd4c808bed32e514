/*
 * Scans the log lines written since the mark and picks out errors, passing over other levels.
 */
#include "driver/LogMark.h"

namespace qb {

std::optional<std::string> LogMark::errors() const {
    std::optional<std::string> first;
    std::size_t more = 0;
    for (const LogLine& line : log_.since(mark_)) {
        if (line.level != LogLevel::Error) continue;
        if (first) ++more;
        else first = line.text;
    }
    // Three errors give the first one's text followed by " (and 2 more errors in the log)"; a
    // single error is returned unchanged.
    if (first && more > 0) {
        *first += " (and " + std::to_string(more) + (more == 1 ? " more error" : " more errors") + " in the log)";
    }
    return first;
}

std::optional<std::string> LogMark::errorStartingWith(std::string_view prefix) const {
    for (const LogLine& line : log_.since(mark_)) {
        if (line.level == LogLevel::Error && line.text.starts_with(prefix)) return line.text;
    }
    return std::nullopt;
}

} // namespace qb
