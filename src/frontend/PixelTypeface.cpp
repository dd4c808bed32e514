/*
 * Measures and draws text as rectangles cut from the glyph bitmaps. Measures are fractions of the
 * font size, and a size spans one line advance of ten font pixels. draw() takes its geometry from
 * runs(), which scales those pixels to canvas units.
 */
#include "frontend/PixelTypeface.h"

#include "frontend/PixelFont.h"
#include "frontend/UiPainter.h"

namespace qb {

float PixelTypeface::width(std::string_view line) const {
    // The last character drops its trailing space column: three characters give (3 * 6 - 1) / 10 =
    // 1.7. An empty line is caught first because the unsigned subtraction would wrap to a huge
    // width.
    return line.empty() ? 0.0f : static_cast<float>(line.size() * PixelFont::kAdvance - 1) / PixelFont::kLineAdvance;
}

float PixelTypeface::capHeight() const { return static_cast<float>(PixelFont::kCapRows) / PixelFont::kLineAdvance; }

float PixelTypeface::descent() const { return static_cast<float>(PixelFont::kRows - PixelFont::kCapRows) / PixelFont::kLineAdvance; }

std::string PixelTypeface::printable(std::string_view text) const { return printableText(text); }

void PixelTypeface::draw(std::string_view line, Vec2 origin, float size, Color color, UiCanvas& canvas) {
    for (const CanvasRect& run : runs(line, origin, size)) canvas.rect(run, color);
}

std::vector<CanvasRect> PixelTypeface::runs(std::string_view line, Vec2 origin, float size) {
    std::vector<CanvasRect> out;
    const float unit = size / PixelFont::kLineAdvance;
    // The origin lies on the baseline: at size 20 a pixel is 2 units, so the top row starts 14
    // above it.
    const float top = origin.y - PixelFont::kCapRows * unit;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const PixelFont::Glyph& glyph = PixelFont::glyph(line[i]);
        const float x0 = origin.x + static_cast<float>(i) * PixelFont::kAdvance * unit;
        for (int row = 0; row < PixelFont::kRows; ++row) {
            const int bits = glyph[static_cast<std::size_t>(row)];
            // The column bound is tested first, which ends the run scan at the right edge before
            // the shift turns negative.
            auto lit = [&](int c) { return c < PixelFont::kColumns && (bits >> (PixelFont::kColumns - 1 - c)) & 1; };
            for (int col = 0; col < PixelFont::kColumns;) {
                if (!lit(col)) {
                    ++col;
                    continue;
                }
                // Neighbouring lit pixels merge into one rectangle: 11011 gives two, over columns
                // 0-1 and 3-4.
                int runEnd = col;
                while (lit(runEnd)) ++runEnd;
                out.push_back({x0 + static_cast<float>(col) * unit, top + static_cast<float>(row) * unit,
                               static_cast<float>(runEnd - col) * unit, unit});
                col = runEnd;
            }
        }
    }
    return out;
}

std::string printableText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || (c >= 32 && c < 127)) {
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += ' ';
        } else if (c >= 0x80) {
            // The lead byte writes the mark and its continuation bytes (10xxxxxx) are skipped, so
            // a two-byte letter yields one '?'.
            out += '?';
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
        } else if (c != '\r') {
            // Carriage returns vanish, so "\r\n" leaves just the newline; other control characters
            // show as '?'.
            out += '?';
        }
    }
    return out;
}

} // namespace qb
