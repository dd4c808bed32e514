#pragma once
// The game's built-in font: every printable ASCII character on a grid five pixels wide. Capitals
// and digits stand seven rows tall; descenders reach two rows lower.
#include <array>
#include <cstdint>

namespace qb::PixelFont {

inline constexpr int kColumns = 5;
inline constexpr int kRows = 9;        // seven above the baseline, two below
inline constexpr int kCapRows = 7;
inline constexpr int kAdvance = 6;     // a column of space after each character
inline constexpr int kLineAdvance = 10;

// One bit per pixel, bit 4 the leftmost column; rows from the top.
using Glyph = std::array<std::uint8_t, kRows>;

// Characters outside 32..126 draw as '?'.
const Glyph& glyph(char c);

} // namespace qb::PixelFont
