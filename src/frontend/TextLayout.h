#pragma once
// Lays a text out inside a canvas rectangle in a typeface: words wrap at the rectangle's width,
// the lines' capitals are centred vertically, lines are aligned as the text asks, and a text too
// big for its rectangle is made smaller until it fits.
#include "frontend/Typeface.h"

#include "engine/UiSystem.h"

#include "platform/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace qb {

struct TextBlock {
    std::vector<std::string> lines;
    std::vector<Vec2> origins;   // where each line's pen starts, on its baseline
    float size = 0;              // the line advance it was laid out at, after any shrinking
    CanvasRect bounds;           // the advances across, the first capitals to the last descenders down
};

// A text's size is its line advance.
TextBlock layoutText(const Typeface& face, std::string_view text, float size, Text::Align align, const CanvasRect& area);

} // namespace qb
