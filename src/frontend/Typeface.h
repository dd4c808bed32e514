#pragma once
// What lays out and draws text: its measures, in line heights (a text of size 1), and how a laid-out
// line becomes triangles. The built-in pixel font and a font file's glyphs both answer to it, so
// what measures a text is what draws it.
#include "platform/Math.h"

#include <string>
#include <string_view>

namespace qb {

class UiCanvas;

class Typeface {
public:
    virtual ~Typeface() = default;
    virtual float width(std::string_view line) const = 0;
    virtual float capHeight() const = 0;
    virtual float descent() const = 0;   // below the baseline
    // What it can draw of a text: '\n' breaks a line, a tab is a space; the rest it cannot draw
    // becomes '?'.
    virtual std::string printable(std::string_view text) const = 0;
    // One line of a text `size` high, its pen starting on the baseline at `origin`.
    virtual void draw(std::string_view line, Vec2 origin, float size, Color color, UiCanvas& canvas) = 0;
};

} // namespace qb
