#pragma once
// Object paths, as scene data, the engine and the driver write them: steps joined by '/', each
// an object's name or "[N]" for child (or root) N. "Menu/Panels/[2]/Close".
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace qb::objectPath {

// Every step in order, empty ones included: "A//B" is "A", "", "B".
std::vector<std::string_view> steps(std::string_view path);

// "[N]" written with brackets round it, whatever is inside.
bool bracketed(std::string_view step);

// N for "[N]" with N in decimal digits; nullopt for anything else.
std::optional<std::size_t> index(std::string_view step);

} // namespace qb::objectPath
