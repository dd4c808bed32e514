#pragma once
// Lays a text out in the pixel font inside a canvas rectangle: words wrap at the rectangle's
// width, lines are centred vertically and aligned as the text asks, and a text too big for its
// rectangle is made smaller until it fits.
#include "engine/UiSystem.h"

#include "platform/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace qb {

struct TextBlock {
    std::vector<CanvasRect> pixels;   // lit runs of the font's pixels, in canvas coordinates
    std::vector<std::string> lines;
    float unit = 0;                   // the size of one font pixel
};

// A text's size is its line height; a font pixel is a tenth of it.
TextBlock layoutText(std::string_view text, float size, Text::Align align, const CanvasRect& area);

// What the font can draw: '\n' breaks a line, a tab is a space, anything else outside printable
// ASCII (each UTF-8 sequence as a whole) becomes '?'.
std::string printableText(std::string_view text);

} // namespace qb
