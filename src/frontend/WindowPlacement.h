#pragma once
// Where the window opens and how large. It comes back where the player left it (a small file
// in the player's folder) when that still lies on a display; otherwise it opens at its default
// size, made smaller (keeping its shape) where the display is smaller, and centred. A file that
// is missing, unreadable or broken only means the default.
#include <filesystem>
#include <optional>
#include <vector>

namespace qb {

struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool centred = false;   // x and y unused: the window goes to the middle of the first display
    bool fullscreen = false;
};

struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(const WindowPlacement& window) const {
        return window.x >= x && window.y >= y && window.x + window.width <= x + width && window.y + window.height <= y + height;
    }
};

// `displays` are the usable areas, the first one the primary; with none, anything fits.
WindowPlacement choosePlacement(const std::optional<WindowPlacement>& saved, int defaultWidth, int defaultHeight,
                                const std::vector<DisplayArea>& displays);

// The file's placement; none for a missing file, and none with a log line for a broken one.
std::optional<WindowPlacement> readPlacement(const std::filesystem::path& file);
// Writes through a temporary file, so a crash midway leaves the old one; logs a failure.
void writePlacement(const std::filesystem::path& file, const WindowPlacement& placement);

} // namespace qb
