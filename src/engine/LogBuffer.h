#pragma once
// The engine log: kept in memory for tests and the driver, echoed to stderr. Safe to write
// from any thread.
#include "platform/Log.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace qb {

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogBuffer {
public:
    explicit LogBuffer(bool echo = true) : echo_(echo) {}
    void write(LogLevel level, std::string text);
    std::vector<LogLine> lines() const;     // everything kept so far
    std::vector<LogLine> takeNew();         // lines since the last takeNew
    // How many lines were ever written, and those written after such a count (as far as kept);
    // lets a reader watch one stretch without taking lines from takeNew.
    std::uint64_t written() const;
    std::vector<LogLine> since(std::uint64_t written) const;
    bool contains(LogLevel level, std::string_view fragment) const;

private:
    static constexpr std::size_t kKeep = 5000;
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    std::size_t taken_ = 0;
    std::uint64_t written_ = 0;
    bool echo_;
};

} // namespace qb
