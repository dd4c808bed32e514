/*
 * Keeps a bounded window of recent log lines behind one mutex and lets readers follow it in two
 * independent ways. takeNew moves a shared position, taken_, while since compares a caller's count
 * with the running total written_ and changes nothing. Trimming old lines must therefore shift
 * taken_ but leave written_ alone. Log::write feeds the running engine's buffer.
 */
#include "engine/LogBuffer.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cstdio>

namespace qb {

void LogBuffer::write(LogLevel level, std::string text) {
    std::lock_guard lock(mutex_);
    // Printed under the lock, so stderr shows lines in the order the buffer stores them.
    if (echo_) std::fprintf(stderr, "[%s] %s\n", level == LogLevel::Error ? "error" : "info", text.c_str());
    // At 5000 lines the oldest 2500 go at once, so the costly erase from the front happens rarely.
    if (lines_.size() >= kKeep) {
        const std::size_t drop = kKeep / 2;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
        // The position moves with the lines: 4000 becomes 1500. A position of 1000 becomes 0, and
        // the 1500 untaken lines among those dropped no longer reach takeNew.
        taken_ = taken_ > drop ? taken_ - drop : 0;
    }
    lines_.push_back({level, std::move(text)});
    ++written_;
}

std::vector<LogLine> LogBuffer::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<LogLine> LogBuffer::takeNew() {
    std::lock_guard lock(mutex_);
    std::vector<LogLine> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
    taken_ = lines_.size();
    return fresh;
}

std::uint64_t LogBuffer::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

std::vector<LogLine> LogBuffer::since(std::uint64_t written) const {
    std::lock_guard lock(mutex_);
    const std::uint64_t fresh = written_ > written ? written_ - written : 0;
    // After 6000 writes 3500 lines remain: since(5990) gives the last 10, since(0) all 3500. A
    // count ahead of the total gives none.
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(fresh, lines_.size()));
    return std::vector<LogLine>(lines_.end() - static_cast<std::ptrdiff_t>(count), lines_.end());
}

bool LogBuffer::contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const LogLine& line : lines_) {
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

namespace Log {

void write(LogLevel level, std::string text) {
    if (Engine::running()) {
        Engine::current().log().write(level, std::move(text));
    } else {
        // With no engine there is no buffer, so the line goes to stderr only.
        std::fprintf(stderr, "[%s] %s\n", level == LogLevel::Error ? "error" : "info", text.c_str());
    }
}

} // namespace Log

std::string formatPlaceholders(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            std::size_t close = pattern.find('}', i + 1);
            // Accepts one to three characters between the braces, so "{}" and longer runs stay as
            // plain text.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
                std::size_t index = 0;
                bool digits = true;
                for (std::size_t k = i + 1; k < close; ++k) {
                    if (pattern[k] < '0' || pattern[k] > '9') digits = false;
                    else index = index * 10 + static_cast<std::size_t>(pattern[k] - '0');
                }
                // A number with no matching argument, such as "{7}" with two arguments, is left as
                // written.
                if (digits && index < args.size()) {
                    out += args[index];
                    // The loop's own increment then steps past the brace. Inserted text is not
                    // scanned again, so an argument containing "{1}" stays intact.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

} // namespace qb
