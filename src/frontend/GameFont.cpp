/*
 * Finds the game's font and opens it. gameFontPlaces() lists the paths and loadGameFont() takes
 * the first that is a regular file; a failure comes back as a null atlas with the reason, for the
 * caller to show.
 */
#include "frontend/GameFont.h"

#include <system_error>

namespace qb {
namespace {

constexpr const char* kFile = "Comfortaa-Bold.ttf";
constexpr const char* kPackageFolder = "fonts/truetype/comfortaa";

} // namespace

std::vector<std::filesystem::path> gameFontPlaces(const char* chosen) {
    // A chosen file replaces the whole list; an empty name counts as none chosen.
    if (chosen && *chosen) return {chosen};
    const std::filesystem::path installedData = QB_INSTALL_DATA_DIR;
    return {installedData / "fonts" / kFile, installedData.parent_path() / kPackageFolder / kFile,
            std::filesystem::path("/usr/share") / kPackageFolder / kFile, std::filesystem::path("/usr/local/share") / kPackageFolder / kFile};
}

LoadedFont loadGameFont(const std::vector<std::filesystem::path>& places) {
    LoadedFont out;
    for (const auto& place : places) {
        // With an error code the check does not throw: a place that cannot be examined is passed
        // over.
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(place, ignored)) continue;
        std::string error;
        if (auto face = FontFace::open(place, error)) {
            out.atlas = std::make_unique<FontAtlas>(std::move(face));
            return out;
        }
        // A file that is there but does not open ends the search, so its own error is reported.
        out.problem = error;
        return out;
    }
    out.problem = "no font file at ";
    for (std::size_t i = 0; i < places.size(); ++i) out.problem += (i ? ", " : "") + places[i].string();
    return out;
}

} // namespace qb
