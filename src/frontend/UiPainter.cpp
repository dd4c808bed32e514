/*
 * Turns laid-out interface elements into coloured triangles. paint() takes the elements from
 * layoutElements() and, for each in turn, adds its marks, its shape or ring, its icon and its text
 * to a UiCanvas, which appends them all to one vertex list. Shapes start as convex outlines that
 * polygon() cuts into triangles, with y growing downwards. A pressed element is only drawn
 * differently, in a slightly smaller rectangle, and its layout stays as it was.
 */
#include "frontend/UiPainter.h"

#include "frontend/ElementLayout.h"
#include "frontend/OverlayPalette.h"

#include "engine/World.h"

#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/Vehicle.h"
#include "platform/VehicleInput.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {
namespace {

constexpr int kCornerSteps = 5;
constexpr int kEllipseSides = 40;
constexpr float kWheelLockDegrees = 120;   // the package's full lock: a third of a turn

// Gives the record's first component of the type, or null; the component still belongs to the
// record.
template <class T>
const T* find(const ObjectRecord& record) {
    for (const auto& component : record.components) {
        if (auto* found = dynamic_cast<const T*>(component.get())) return found;
    }
    return nullptr;
}

std::vector<Vec2> roundedOutline(const CanvasRect& r) {
    // A 100 by 50 rectangle gets a radius of 11; from a shorter side of about 182 on, the cap of
    // 40 holds.
    float radius = std::min({r.width, r.height}) * 0.22f;
    radius = std::min(radius, 40.0f);
    // The arcs' centres go top right, top left, bottom left, bottom right, matching the growing
    // angle below: corner 0 sweeps from the right side up to the top. Another order would make the
    // outline cross itself.
    const Vec2 corners[4] = {{r.x + r.width - radius, r.y + radius}, {r.x + radius, r.y + radius},
                             {r.x + radius, r.y + r.height - radius}, {r.x + r.width - radius, r.y + r.height - radius}};
    std::vector<Vec2> points;
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of each arc are included, which makes 24 points whatever the rectangle; ring()
        // relies on that fixed count to pair two outlines.
        for (int i = 0; i <= kCornerSteps; ++i) {
            float angle = (90.0f * static_cast<float>(corner) + 90.0f * static_cast<float>(i) / kCornerSteps) * kDegToRad;
            points.push_back({corners[corner].x + radius * std::cos(angle), corners[corner].y - radius * std::sin(angle)});
        }
    }
    return points;
}

std::vector<Vec2> ellipseOutline(const CanvasRect& r) {
    std::vector<Vec2> points;
    Vec2 c = r.center();
    for (int i = 0; i < kEllipseSides; ++i) {
        float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kEllipseSides;
        points.push_back({c.x + r.width / 2 * std::cos(angle), c.y - r.height / 2 * std::sin(angle)});
    }
    return points;
}

// Keeps the part of a convex polygon left of x = limit.
std::vector<Vec2> clipRight(const std::vector<Vec2>& points, float limit) {
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2& a = points[i];
        const Vec2& b = points[(i + 1) % points.size()];
        bool aIn = a.x <= limit, bIn = b.x <= limit;
        if (aIn) out.push_back(a);
        // An edge that crosses the limit adds its crossing point: from x = 0 to 10 with a limit of
        // 4, t is 0.4. Since one end is inside and the other is not, b.x - a.x cannot be zero.
        if (aIn != bIn) {
            float t = (limit - a.x) / (b.x - a.x);
            out.push_back({limit, a.y + t * (b.y - a.y)});
        }
    }
    return out;
}

float luminance(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

constexpr Color kPickedRing = OverlayPalette::kGold;
constexpr Color kLabelBacking = OverlayPalette::kShade;
constexpr Color kLabelText = OverlayPalette::kCream;


// On a coloured shape an icon takes the text's colour, or whatever stands out; a coin is gold
// wherever it is.
Color iconColor(const ElementLayout& e) {
    if (auto own = iconOwnColor(e.image->icon)) return *own;
    if (e.image->shape == Image::Shape::Icon) return e.image->color;
    if (e.textArea) return e.text->color;
    // Yellow (1, 1, 0) has a luminance of 0.89 and gets the dark icon; pure red has 0.3 and gets
    // the white one.
    return luminance(e.image->color) > 0.6f ? Color{0.15f, 0.15f, 0.15f, 1} : Color{1, 1, 1, 1};
}

// Where a square inside `from` goes when the element is drawn in `to` instead.
CanvasRect moved(const CanvasRect& r, const CanvasRect& from, const CanvasRect& to) {
    // Each axis scales by itself, so `from` must have a width and a height above zero.
    const float sx = to.width / from.width, sy = to.height / from.height;
    return {to.x + (r.x - from.x) * sx, to.y + (r.y - from.y) * sy, r.width * sx, r.height * sy};
}

TextBlock movedBlock(TextBlock block, const CanvasRect& from, const CanvasRect& to) {
    // Text follows the centre vertically only; its size, line breaks and horizontal place stay, so
    // pressing never wraps it anew.
    const float shift = (to.y + to.height / 2) - (from.y + from.height / 2);
    for (Vec2& origin : block.origins) origin.y += shift;
    return block;
}

// The on-screen steering wheel turns as far as the finger holding it has turned it.
float turnOf(const ObjectRecord& record) {
    const DriveControl* control = find<DriveControl>(record);
    // Records without a wheel control give 0, which leaves their icons upright.
    return control && control->role == DriveControl::Role::Wheel ? VehicleInput::wheelTurn() * kWheelLockDegrees : 0;
}

} // namespace

void UiCanvas::polygon(const std::vector<Vec2>& points, Color color) {
    if (points.size() < 3 || color.a <= 0) return;
    // A fan from the first point, so n points give n - 2 triangles: a rectangle becomes two. It
    // covers the right area only if the first point sees all the others, as in a convex polygon.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        for (const Vec2& p : {points[0], points[i], points[i + 1]}) vertices_.push_back({p.x, p.y, color});
    }
}

void UiCanvas::rect(const CanvasRect& r, Color color) {
    polygon({{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}}, color);
}

void UiCanvas::text(Typeface& face, const TextBlock& block, Color color) {
    for (std::size_t i = 0; i < block.lines.size(); ++i) face.draw(block.lines[i], block.origins[i], block.size, color, *this);
}

void UiCanvas::glyph(const CanvasRect& q, const CanvasRect& a, Color color) {
    if (color.a <= 0) return;
    // `q` places the quad, while `a` supplies the last two values of each corner, matched corner
    // by corner.
    const UiVertex corners[4] = {{q.x, q.y, color, a.x, a.y},
                                 {q.x + q.width, q.y, color, a.x + a.width, a.y},
                                 {q.x + q.width, q.y + q.height, color, a.x + a.width, a.y + a.height},
                                 {q.x, q.y + q.height, color, a.x, a.y + a.height}};
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[i]);
}

void UiCanvas::ring(const CanvasRect& inner, float width, Color color) {
    // The ring lies wholly outside `inner`, so it does not cover what is drawn there.
    const CanvasRect outer{inner.x - width, inner.y - width, inner.width + 2 * width, inner.height + 2 * width};
    const std::vector<Vec2> in = roundedOutline(inner), out = roundedOutline(outer);
    for (std::size_t i = 0; i < in.size(); ++i) {
        // The last point joins up with the first, which closes the ring.
        const std::size_t next = (i + 1) % in.size();
        polygon({out[i], out[next], in[next], in[i]}, color);
    }
}

void UiCanvas::icon(const IconDrawing& drawing, const CanvasRect& box, Color color, float degrees) {
    const float turn = degrees * kDegToRad;
    const float c = std::cos(turn), s = std::sin(turn);
    for (const IconPart& part : drawing) {
        std::vector<Vec2> points;
        points.reserve(part.polygon.size());
        for (const Vec2& p : part.polygon) {
            // y points down, so this turn is clockwise on screen.
            float dx = (p.x - 0.5f) * box.width, dy = (p.y - 0.5f) * box.height;
            // Icon points run from 0 to 1 across the box and turn about its middle. At 90 degrees,
            // a point straight right of the middle (dx = 1, dy = 0) lands straight below it.
            points.push_back({box.x + box.width / 2 + dx * c - dy * s, box.y + box.height / 2 + dx * s + dy * c});
        }
        polygon(points, {color.r * part.shade, color.g * part.shade, color.b * part.shade, color.a});
    }
}

std::vector<Vec2> imageOutline(Image::Shape shape, const CanvasRect& rect, float fill) {
    // Written as !(fill > 0) so that a NaN fill also gives an empty outline, which polygon() then
    // skips.
    if (rect.width <= 0 || rect.height <= 0 || !(fill > 0)) return {};
    std::vector<Vec2> outline = shape == Image::Shape::Rounded ? roundedOutline(rect)
                                : shape == Image::Shape::Circle
                                    ? ellipseOutline(rect)
                                    : std::vector<Vec2>{{rect.x, rect.y}, {rect.x + rect.width, rect.y},
                                                        {rect.x + rect.width, rect.y + rect.height}, {rect.x, rect.y + rect.height}};
    if (fill >= 1) return outline;
    // The fill runs from the left: at 0.25, a rectangle 200 wide keeps its first 50. Rounded
    // corners and circles are cut straight there.
    return clipRight(outline, rect.x + rect.width * fill);
}

// Shrinks to 96%, centred across but keeping the bottom edge: 200 by 50 at (0, 0) becomes 192 by
// 48 at (4, 2).
CanvasRect heldRect(const CanvasRect& r) { return {r.x + r.width * 0.02f, r.y + r.height * 0.04f, r.width * 0.96f, r.height * 0.96f}; }

Color darker(const Color& c) { return {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a}; }

void UiPainter::reportUnknownIcon(const std::string& name, const std::string& object) {
    // insert() succeeds only the first time, so a missing icon is logged once per name rather than
    // on every paint, naming the object that met it first.
    if (reported_.insert(name).second) Log::error("Image on '{0}': no icon named '{1}'", object, name);
}

void UiPainter::paint(const World& world, const std::vector<UiElement>& drawOrder, UiCanvas& canvas, const UiMarks& marks) {
    auto marked = [](const std::vector<ObjectId>& ids, ObjectId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    // The layout is measured with the same typeface that draws the text below, so the line widths
    // agree.
    for (const ElementLayout& e : layoutElements(world, drawOrder, *face_)) {
        const ObjectRecord& record = world.get(e.id);
        const bool pressed = marked(marks.pressed, e.id);
        const bool shaped = e.image && e.image->shape != Image::Shape::Icon;
        const CanvasRect rect = pressed ? heldRect(e.rect) : e.rect;
        // Uses the unpressed rectangle, so the ring stays still while the element shrinks inside
        // it.
        if (marked(marks.picked, e.id)) canvas.ring(e.rect, kRingWidth, kPickedRing);
        if (e.ring) {
            // Takes the image's colour but full opacity, so a see-through image still has a
            // visible ring.
            canvas.ring(e.rect, kRingWidth, {e.image->color.r, e.image->color.g, e.image->color.b, 1});
        } else if (shaped) {
            canvas.polygon(imageOutline(e.image->shape, rect, e.image->fill()), pressed ? darker(e.image->color) : e.image->color);
        }
        if (e.icon) {
            const IconDrawing* drawing = findIcon(e.image->icon);
            if (!drawing) {
                reportUnknownIcon(e.image->icon, record.name);
            } else {
                // The icon's box was laid out for the unpressed rectangle, so it is scaled along
                // with the shape.
                canvas.icon(*drawing, pressed ? moved(*e.icon, e.rect, rect) : *e.icon, iconColor(e), turnOf(record));
            }
        }
        if (e.label) {
            const CanvasRect& b = e.block.bounds;
            // The padding follows the size after any shrinking, so small labels get a thinner
            // border.
            const float pad = e.block.size * 0.3f;
            canvas.polygon(imageOutline(Image::Shape::Rounded, {b.x - pad, b.y - pad, b.width + 2 * pad, b.height + 2 * pad}, 1), kLabelBacking);
            canvas.text(*face_, e.block, kLabelText);
        } else if (e.textArea) {
            canvas.text(*face_, pressed ? movedBlock(e.block, e.rect, rect) : e.block, e.text->color);
        }
    }
}

} // namespace qb
