#pragma once
#include "engine/LogBuffer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qb {

// A place in the engine log, to tell what errors were written after it (without taking lines
// away from the `log` command).
class LogMark {
public:
    explicit LogMark(const LogBuffer& log) : log_(log), mark_(log.written()) {}

    // The first error line since the mark, with a count of any further ones; nullopt if none.
    std::optional<std::string> errors() const;
    // The first error line since the mark that starts with `prefix`.
    std::optional<std::string> errorStartingWith(std::string_view prefix) const;

private:
    const LogBuffer& log_;
    std::uint64_t mark_;
};

} // namespace qb
