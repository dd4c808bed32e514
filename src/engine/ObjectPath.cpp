/*
 * Splits object paths and reads index steps. The steps are views into the caller's text, which
 * must outlive them.
 */
#include "engine/ObjectPath.h"

#include <charconv>

namespace qb::objectPath {

// An empty path gives one empty step, and "A/" gives "A" and "".
std::vector<std::string_view> steps(std::string_view path) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        out.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return out;
        start = slash + 1;
    }
}

bool bracketed(std::string_view step) { return step.size() >= 2 && step.front() == '[' && step.back() == ']'; }

std::optional<std::size_t> index(std::string_view step) {
    if (!bracketed(step) || step.size() == 2) return std::nullopt;
    const std::string_view digits = step.substr(1, step.size() - 2);
    std::size_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Refuses partly read text such as "[2x]", signs such as "[-1]", and numbers too large for
    // size_t.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

} // namespace qb::objectPath
