#pragma once
// The canvas's triangles cut, in their painted order, into runs of solid fills and runs of
// glyphs, so that the renderer draws each run with one call and fills never sample the atlas
// (a software rasteriser pays for the lookup on every pixel it shades).
#include "frontend/UiPainter.h"

#include <cstddef>
#include <vector>

namespace qb {

struct UiRun {
    std::size_t first = 0;   // vertices, a whole number of triangles
    std::size_t count = 0;
    bool textured = false;
    bool opaque = false;   // solid fills at full alpha: drawn over what lies below, no blend

    bool operator==(const UiRun&) const = default;
};

// Into `runs`, which keeps its storage from frame to frame. A triangle is textured when any
// corner has an atlas place, opaque when it is not and every corner's alpha is 1; a trailing
// part-triangle is left out, as the draw would leave it.
void splitUiRuns(const std::vector<UiVertex>& vertices, std::vector<UiRun>& runs);

} // namespace qb
