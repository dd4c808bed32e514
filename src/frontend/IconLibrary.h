#pragma once
// The named icons that images carry (play, pause, coin, lock, ...), drawn in code: each is a few
// convex polygons in a unit square (y down), in the icon's colour or a darker shade of it.
#include "platform/Math.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

struct IconPart {
    std::vector<Vec2> polygon;   // convex, in order around its edge
    float shade = 1;             // 1 the icon's colour; lower is darker
};

using IconDrawing = std::vector<IconPart>;
using IconTable = std::map<std::string, IconDrawing, std::less<>>;

// Null for a name no icon answers to.
const IconDrawing* findIcon(std::string_view name);
// The colour an icon keeps on any image (a coin is gold); none for those that take the image's.
std::optional<Color> iconOwnColor(std::string_view name);

// Draws the parts of an icon. Angles are degrees, counter-clockwise from the right as seen on
// screen.
class IconPen {
public:
    IconPen& shade(float s) {
        shade_ = s;
        return *this;
    }
    void polygon(std::initializer_list<Vec2> points);
    void rect(float x0, float y0, float x1, float y1);
    void disc(Vec2 centre, float radius);
    void ellipse(Vec2 centre, float rx, float ry, float degrees);
    // A pie slice, at most half a circle so it stays convex.
    void sector(Vec2 centre, float radius, float from, float to);
    // A band along a circle, as thick as `width`.
    void arc(Vec2 centre, float radius, float width, float from, float to);
    void line(Vec2 a, Vec2 b, float width);
    void polyline(std::initializer_list<Vec2> points, float width);
    IconDrawing take() { return std::move(parts_); }
    // The point at that angle and distance from the centre.
    static Vec2 at(Vec2 centre, float radius, float degrees);

private:
    void add(std::vector<Vec2> points);
    std::vector<IconPart> parts_;
    float shade_ = 1;
};

// The icon families, split by what they show.
struct IconRecipe {
    std::string_view name;
    void (*draw)(IconPen&);
};
std::span<const IconRecipe> controlIcons();
std::span<const IconRecipe> worldIcons();

} // namespace qb
