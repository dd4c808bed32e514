#pragma once
#include <string>
#include <string_view>

namespace qb {

// A name, word or path as messages show it: between single quotes. Built by appending, as
// GCC 12 sees a false overlap in `"'" + std::string(...)` once inlined.
inline std::string inQuotes(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

} // namespace qb
