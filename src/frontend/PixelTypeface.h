#pragma once
// The built-in pixel font as a typeface: what the window draws with when no font file is found.
#include "frontend/Typeface.h"

#include "engine/UiSystem.h"

#include <vector>

namespace qb {

class PixelTypeface : public Typeface {
public:
    float width(std::string_view line) const override;
    float capHeight() const override;
    float descent() const override;
    std::string printable(std::string_view text) const override;
    void draw(std::string_view line, Vec2 origin, float size, Color color, UiCanvas& canvas) override;

    // The lit runs of the font's pixels along each row of the line, in canvas coordinates.
    static std::vector<CanvasRect> runs(std::string_view line, Vec2 origin, float size);
};

// Printable ASCII only: each UTF-8 sequence outside it becomes one '?'.
std::string printableText(std::string_view text);

} // namespace qb
