#pragma once
// The game's font, a rounded one: Comfortaa Bold, read from where the game's install or the
// system's font package put it. QB_FONT names another file instead (a test names a missing one).
#include "frontend/FontAtlas.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qb {

// The files tried, in order.
std::vector<std::filesystem::path> gameFontPlaces(const char* chosen);

struct LoadedFont {
    std::unique_ptr<FontAtlas> atlas;   // null when no place held a font
    std::string problem;                // then, why
};

LoadedFont loadGameFont(const std::vector<std::filesystem::path>& places);

} // namespace qb
