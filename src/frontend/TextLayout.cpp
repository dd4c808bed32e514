#include "frontend/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

constexpr int kFitAttempts = 6;
constexpr float kLeastShrink = 0.6f;   // per attempt, so that wrapping gets its say at each size

// Greedy wrapping at spaces, at `limit` line heights; a word longer than a line stands alone on it.
std::vector<std::string> wrap(const Typeface& face, const std::string& text, float limit) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = std::string_view(text).substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
            std::string_view word = paragraph.substr(at, space - at);
            std::string longer = at == 0 ? std::string(word) : line + " " + std::string(word);
            if (!line.empty() && face.width(longer) > limit) {
                lines.push_back(std::move(line));
                line = std::string(word);
            } else {
                line = std::move(longer);
            }
            at = space + 1;
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

float widest(const Typeface& face, const std::vector<std::string>& lines) {
    float most = 0;
    for (const auto& line : lines) most = std::max(most, face.width(line));
    return most;
}

// From the first line's capitals to the last line's descenders, in line heights.
float heightOf(const Typeface& face, std::size_t lines) {
    return static_cast<float>(lines - 1) + face.capHeight() + 2 * face.descent();
}

} // namespace

TextBlock layoutText(const Typeface& face, std::string_view text, float size, Text::Align align, const CanvasRect& area) {
    TextBlock block;
    if (!std::isfinite(size) || size <= 0 || area.width <= 0 || area.height <= 0 || text.empty()) return block;
    const std::string printable = face.printable(text);
    float fit = 1;
    for (int attempt = 0; attempt < kFitAttempts; ++attempt) {
        block.lines = wrap(face, printable, area.width / size);
        fit = std::min(area.width / (std::max(widest(face, block.lines), 1e-3f) * size),
                       area.height / (heightOf(face, block.lines.size()) * size));
        if (fit >= 1) break;
        size *= std::max(fit, kLeastShrink);
    }
    // A word wider than the rectangle at every size tried: the whole block shrinks to it.
    if (fit < 1) size *= fit;
    block.size = size;
    const float height = heightOf(face, block.lines.size()) * size;
    // Capitals sit centred: the descenders' room is kept below and above alike.
    const float top = area.y + (area.height - height) / 2;
    float baseline = top + (face.descent() + face.capHeight()) * size;
    float left = area.x + area.width, right = area.x;
    for (const std::string& line : block.lines) {
        const float width = face.width(line) * size;
        const float x = align == Text::Align::Left    ? area.x
                        : align == Text::Align::Right ? area.x + area.width - width
                                                      : area.x + (area.width - width) / 2;
        block.origins.push_back({x, baseline});
        left = std::min(left, x);
        right = std::max(right, x + width);
        baseline += size;
    }
    block.bounds = {left, top + face.descent() * size, std::max(0.0f, right - left), height - face.descent() * size};
    return block;
}

} // namespace qb
