#include "frontend/TextLayout.h"

#include "frontend/PixelFont.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

constexpr int kFitAttempts = 6;

float widthInUnits(std::size_t characters) {
    return characters == 0 ? 0.0f : static_cast<float>(characters) * PixelFont::kAdvance - 1;
}

float heightInUnits(std::size_t lines) {
    return lines == 0 ? 0.0f : static_cast<float>(lines - 1) * PixelFont::kLineAdvance + PixelFont::kCapRows;
}

// Greedy wrapping at spaces; a word longer than a line stands alone on it.
std::vector<std::string> wrap(const std::string& text, std::size_t columns) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string paragraph = text.substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
            std::string word = paragraph.substr(at, space - at);
            if (!line.empty() && line.size() + 1 + word.size() > columns) {
                lines.push_back(std::move(line));
                line = word;
            } else {
                line += line.empty() && at == 0 ? word : " " + word;
            }
            at = space + 1;
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::size_t longest(const std::vector<std::string>& lines) {
    std::size_t most = 0;
    for (const auto& line : lines) most = std::max(most, line.size());
    return most;
}

void addLine(const std::string& line, float left, float top, float unit, std::vector<CanvasRect>& out) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const PixelFont::Glyph& glyph = PixelFont::glyph(line[i]);
        float x0 = left + static_cast<float>(i) * PixelFont::kAdvance * unit;
        for (int row = 0; row < PixelFont::kRows; ++row) {
            int bits = glyph[static_cast<std::size_t>(row)];
            for (int col = 0; col < PixelFont::kColumns;) {
                auto lit = [&](int c) { return c < PixelFont::kColumns && (bits >> (PixelFont::kColumns - 1 - c)) & 1; };
                if (!lit(col)) {
                    ++col;
                    continue;
                }
                int runEnd = col;
                while (lit(runEnd)) ++runEnd;
                out.push_back({x0 + static_cast<float>(col) * unit, top + static_cast<float>(row) * unit,
                               static_cast<float>(runEnd - col) * unit, unit});
                col = runEnd;
            }
        }
    }
}

} // namespace

std::string printableText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || (c >= 32 && c < 127)) {
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += ' ';
        } else if (c >= 0x80) {
            out += '?';
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
        } else if (c != '\r') {
            out += '?';
        }
    }
    return out;
}

TextBlock layoutText(std::string_view text, float size, Text::Align align, const CanvasRect& area) {
    TextBlock block;
    if (!std::isfinite(size) || size <= 0 || area.width <= 0 || area.height <= 0 || text.empty()) return block;
    std::string printable = printableText(text);
    float unit = size / PixelFont::kLineAdvance;
    for (int attempt = 0; attempt < kFitAttempts; ++attempt) {
        auto columns = static_cast<std::size_t>(std::max(1.0f, (area.width / unit + 1) / PixelFont::kAdvance));
        block.lines = wrap(printable, columns);
        float fit = std::min(area.width / (std::max(1.0f, widthInUnits(longest(block.lines))) * unit),
                             area.height / (heightInUnits(block.lines.size()) * unit));
        if (fit >= 1) break;
        unit *= std::max(fit, 0.6f);
    }
    block.unit = unit;
    float top = area.y + (area.height - heightInUnits(block.lines.size()) * unit) / 2;
    for (const std::string& line : block.lines) {
        float width = widthInUnits(line.size()) * unit;
        float left = align == Text::Align::Left    ? area.x
                     : align == Text::Align::Right ? area.x + area.width - width
                                                   : area.x + (area.width - width) / 2;
        addLine(line, left, top, unit, block.pixels);
        top += PixelFont::kLineAdvance * unit;
    }
    return block;
}

} // namespace qb
