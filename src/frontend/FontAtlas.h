#pragma once
// A font file's glyphs as a typeface: texts are measured with the font's own advances, and drawn
// from glyphs rasterised at the size they take on screen, kept in one atlas texture. The atlas
// is plain memory here; the renderer uploads the rows that changed.
#include "frontend/FontFace.h"
#include "frontend/Typeface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace qb {

class FontAtlas : public Typeface {
public:
    static constexpr int kSide = 2048;

    explicit FontAtlas(std::unique_ptr<FontFace> face);

    float width(std::string_view line) const override;
    float capHeight() const override { return face_->capHeight(); }
    float descent() const override { return face_->descent(); }
    std::string printable(std::string_view text) const override;
    void draw(std::string_view line, Vec2 origin, float size, Color color, UiCanvas& canvas) override;

    // Screen pixels per canvas pixel; glyphs are rasterised at the size they are shown.
    void setScale(float pixelsPerCanvasPixel);
    // Called before each frame's drawing: an atlas that filled up last frame starts again empty.
    void beginFrame();

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // The rows written since the last call, as [first, end); empty when none.
    std::pair<int, int> takeChangedRows();
    std::size_t glyphCount() const { return glyphs_.size(); }
    const FontFace& face() const { return *face_; }

private:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        int left = 0, top = 0;
    };
    const Glyph* glyph(char32_t c, int pixelSize);
    bool place(int width, int height, int& x, int& y);
    void clear();

    std::unique_ptr<FontFace> face_;
    float scale_ = 1;
    std::vector<std::uint8_t> pixels_;
    std::map<std::pair<char32_t, int>, Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool full_ = false;
    int changedFirst_ = kSide, changedEnd_ = 0;
};

} // namespace qb
