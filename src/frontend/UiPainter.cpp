#include "frontend/UiPainter.h"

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

template <class T>
const T* find(const ObjectRecord& record) {
    for (const auto& component : record.components) {
        if (auto* found = dynamic_cast<const T*>(component.get())) return found;
    }
    return nullptr;
}

std::vector<Vec2> roundedOutline(const CanvasRect& r) {
    float radius = std::min({r.width, r.height}) * 0.22f;
    radius = std::min(radius, 40.0f);
    const Vec2 corners[4] = {{r.x + r.width - radius, r.y + radius}, {r.x + radius, r.y + radius},
                             {r.x + radius, r.y + r.height - radius}, {r.x + r.width - radius, r.y + r.height - radius}};
    std::vector<Vec2> points;
    for (int corner = 0; corner < 4; ++corner) {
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
        if (aIn != bIn) {
            float t = (limit - a.x) / (b.x - a.x);
            out.push_back({limit, a.y + t * (b.y - a.y)});
        }
    }
    return out;
}

float luminance(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// An image with both an icon and a text: a wide one puts the icon at its left, a squarer one
// above the text.
struct Areas {
    CanvasRect icon, text;
};

Areas split(const CanvasRect& r, bool hasIcon, bool hasText) {
    if (!hasIcon || !hasText) return {r, r};
    if (r.width >= 1.6f * r.height) {
        float side = r.height * 0.62f;
        float pad = (r.height - side) / 2;
        return {{r.x + pad, r.y + pad, side, side}, {r.x + r.height, r.y, r.width - r.height - pad, r.height}};
    }
    float iconHeight = r.height * 0.58f;
    return {{r.x, r.y + r.height * 0.06f, r.width, iconHeight}, {r.x, r.y + r.height * 0.64f, r.width, r.height * 0.32f}};
}

CanvasRect squareIn(const CanvasRect& r, float share) {
    float side = std::min(r.width, r.height) * share;
    return {r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side};
}

// Text on a round image keeps clear of its curved edge.
CanvasRect insetFor(Image::Shape shape, const CanvasRect& r) {
    float inset = r.width * (shape == Image::Shape::Circle ? 0.12f : 0.03f);
    return {r.x + inset, r.y, r.width - 2 * inset, r.height};
}

// The on-screen steering wheel turns as far as the finger holding it has turned it.
float turnOf(const ObjectRecord& record) {
    const DriveControl* control = find<DriveControl>(record);
    return control && control->role == DriveControl::Role::Wheel ? VehicleInput::wheelTurn() * kWheelLockDegrees : 0;
}

} // namespace

void UiCanvas::polygon(const std::vector<Vec2>& points, Color color) {
    if (points.size() < 3 || color.a <= 0) return;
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
    const UiVertex corners[4] = {{q.x, q.y, color, a.x, a.y},
                                 {q.x + q.width, q.y, color, a.x + a.width, a.y},
                                 {q.x + q.width, q.y + q.height, color, a.x + a.width, a.y + a.height},
                                 {q.x, q.y + q.height, color, a.x, a.y + a.height}};
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[i]);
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
            points.push_back({box.x + box.width / 2 + dx * c - dy * s, box.y + box.height / 2 + dx * s + dy * c});
        }
        polygon(points, {color.r * part.shade, color.g * part.shade, color.b * part.shade, color.a});
    }
}

std::vector<Vec2> imageOutline(Image::Shape shape, const CanvasRect& rect, float fill) {
    if (rect.width <= 0 || rect.height <= 0 || !(fill > 0)) return {};
    std::vector<Vec2> outline = shape == Image::Shape::Rounded ? roundedOutline(rect)
                                : shape == Image::Shape::Circle
                                    ? ellipseOutline(rect)
                                    : std::vector<Vec2>{{rect.x, rect.y}, {rect.x + rect.width, rect.y},
                                                        {rect.x + rect.width, rect.y + rect.height}, {rect.x, rect.y + rect.height}};
    if (fill >= 1) return outline;
    return clipRight(outline, rect.x + rect.width * fill);
}

void UiPainter::reportUnknownIcon(const std::string& name, const std::string& object) {
    if (reported_.insert(name).second) Log::error("Image on '{0}': no icon named '{1}'", object, name);
}

void UiPainter::paint(const World& world, const std::vector<UiElement>& drawOrder, UiCanvas& canvas) {
    for (const UiElement& element : drawOrder) {
        const ObjectRecord& record = world.get(element.id);
        const Image* image = find<Image>(record);
        const Text* text = find<Text>(record);
        bool hasText = text && !text->text.empty();
        bool hasIcon = image && !image->icon.empty();
        Areas areas = split(element.rect, hasIcon, hasText);
        if (image && image->shape != Image::Shape::Icon) {
            canvas.polygon(imageOutline(image->shape, element.rect, image->fill()), image->color);
        }
        if (hasIcon) {
            const IconDrawing* drawing = findIcon(image->icon);
            if (!drawing) {
                reportUnknownIcon(image->icon, record.name);
            } else {
                Color color = image->color;
                if (image->shape != Image::Shape::Icon) {
                    // On a coloured shape the icon takes the text's colour, or whatever stands out.
                    color = hasText ? text->color : luminance(image->color) > 0.6f ? Color{0.15f, 0.15f, 0.15f, 1} : Color{1, 1, 1, 1};
                }
                // Alone on a shape, an icon leaves a margin; an icon image is all icon.
                bool framed = image->shape != Image::Shape::Icon && !hasText;
                canvas.icon(*drawing, squareIn(areas.icon, framed ? 0.66f : 1.0f), color, turnOf(record));
            }
        }
        if (hasText) {
            CanvasRect area = image && image->shape != Image::Shape::Icon ? insetFor(image->shape, areas.text) : areas.text;
            canvas.text(*face_, layoutText(*face_, text->text, text->size, text->align, area), text->color);
        }
    }
}

} // namespace qb
