/*
 * Measures lines of text and draws them as textured quads. draw() asks glyph() for each character;
 * glyph() looks in a cache keyed by character and pixel size, and on a miss rasterises it, has
 * place() find room and copies the coverage into pixels_. Once there is no room, new glyphs are
 * refused until beginFrame() empties the atlas, so that has to run before a frame's first draw.
 */
#include "frontend/FontAtlas.h"

#include "frontend/UiPainter.h"
#include "frontend/Utf8.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

constexpr int kPadding = 1;          // empty texels between glyphs, so filtering never bleeds
constexpr int kLargestPixels = 600;  // a line advance larger than this is drawn from this size

char32_t drawable(const FontFace& face, char32_t c) { return c == kReplacement || !face.has(c) ? U'?' : c; }

} // namespace

FontAtlas::FontAtlas(std::unique_ptr<FontFace> face) : face_(std::move(face)), pixels_(static_cast<std::size_t>(kSide) * kSide, 0) {}

// Kerning is looked up after the swap to drawable characters, just as in draw(), so the measured
// width matches what the pen covers.
float FontAtlas::width(std::string_view line) const {
    float total = 0;
    char32_t previous = 0;
    for (char32_t c : decodeUtf8(line)) {
        c = drawable(*face_, c);
        if (previous) total += face_->kerning(previous, c);
        total += face_->advance(c);
        previous = c;
    }
    return total;
}

std::string FontAtlas::printable(std::string_view text) const {
    std::string out;
    for (char32_t c : decodeUtf8(text)) {
        if (c == '\t') c = ' ';
        if (c == '\r') continue;
        if ((c < 32 && c != '\n') || (c >= 0x7F && c < 0xA0)) c = '?';
        appendUtf8(out, c == '\n' ? c : drawable(*face_, c));
    }
    return out;
}

void FontAtlas::setScale(float pixelsPerCanvasPixel) {
    // Other values leave the old scale in place, as draw() divides by it.
    if (std::isfinite(pixelsPerCanvasPixel) && pixelsPerCanvasPixel > 0) scale_ = pixelsPerCanvasPixel;
}

void FontAtlas::beginFrame() {
    // Emptying waits for this point because quads already given to the canvas hold texture
    // positions in the current layout.
    if (full_) clear();
}

void FontAtlas::clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    full_ = false;
    // All rows count as changed, so that the zeroed texels are taken too.
    changedFirst_ = 0;
    changedEnd_ = kSide;
}

std::pair<int, int> FontAtlas::takeChangedRows() {
    const std::pair<int, int> rows = changedFirst_ < changedEnd_ ? std::make_pair(changedFirst_, changedEnd_) : std::make_pair(0, 0);
    // An empty range, turned round so that the next min and max in glyph() start afresh.
    changedFirst_ = kSide;
    changedEnd_ = 0;
    return rows;
}

bool FontAtlas::place(int width, int height, int& x, int& y) {
    if (width + kPadding > kSide || height + kPadding > kSide) return false;
    // With 2040 texels used, a glyph 10 wide would need 2051, so it goes to a new shelf below the
    // tallest glyph of this one.
    if (shelfX_ + width + kPadding > kSide) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > kSide) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height + kPadding);
    return true;
}

// The pointer stays good until clear(), since a map does not move its entries. Blank glyphs are
// kept too, with no size, so they are not rasterised again.
const FontAtlas::Glyph* FontAtlas::glyph(char32_t c, int pixelSize) {
    const auto key = std::make_pair(c, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (full_) return nullptr;
    GlyphBitmap bitmap = face_->rasterise(c, pixelSize);
    Glyph out{.width = bitmap.width, .height = bitmap.height, .left = bitmap.left, .top = bitmap.top};
    if (bitmap.width > 0 && bitmap.height > 0) {
        if (!place(bitmap.width, bitmap.height, out.x, out.y)) {
            // Full: what is missing this frame is drawn once the atlas has started again.
            full_ = true;
            return nullptr;
        }
        for (int row = 0; row < bitmap.height; ++row) {
            auto source = bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width;
            std::copy(source, source + bitmap.width, pixels_.begin() + static_cast<std::ptrdiff_t>(out.y + row) * kSide + out.x);
        }
        changedFirst_ = std::min(changedFirst_, out.y);
        changedEnd_ = std::max(changedEnd_, out.y + bitmap.height);
    }
    return &glyphs_.emplace(key, out).first->second;
}

void FontAtlas::draw(std::string_view line, Vec2 origin, float size, Color color, UiCanvas& canvas) {
    const float linePixels = size * scale_;
    if (!std::isfinite(linePixels) || linePixels < 1) return;
    // At scale 2 a size of 400 asks for 800 pixels: it is rasterised at 600, and each texel covers
    // 1.33 screen pixels.
    const int pixelSize = std::min(kLargestPixels, static_cast<int>(std::lround(linePixels)));
    // Drawn larger than rasterised only past the largest size kept.
    const float texel = linePixels / static_cast<float>(pixelSize) / scale_;
    const float baseline = std::round(origin.y * scale_) / scale_;
    float pen = origin.x;
    char32_t previous = 0;
    for (char32_t c : decodeUtf8(line)) {
        c = drawable(*face_, c);
        if (previous) pen += face_->kerning(previous, c) * size;
        previous = c;
        const Glyph* g = glyph(c, pixelSize);
        if (g && g->width > 0) {
            // Each glyph starts on a whole screen pixel, so its texels meet the screen's one to one.
            const float x = std::round((pen + static_cast<float>(g->left) * texel) * scale_) / scale_;
            const CanvasRect quad{x, baseline - static_cast<float>(g->top) * texel, static_cast<float>(g->width) * texel,
                                  static_cast<float>(g->height) * texel};
            const float side = kSide;
            canvas.glyph(quad, {static_cast<float>(g->x) / side, static_cast<float>(g->y) / side, static_cast<float>(g->width) / side,
                                static_cast<float>(g->height) / side},
                         color);
        }
        // The pen itself is not rounded, so rounding errors do not add up, and it moves on even
        // where a glyph is blank or refused.
        pen += face_->advance(c) * size;
    }
}

} // namespace qb
