/*
 * Builds the icons as lists of convex polygons and serves them by name. The first findIcon() call
 * makes loaded() run the recipes of both families, each with a fresh IconPen, and the table does
 * not change after that. The pen's shapes all end in add(), which stamps the current shade on the
 * part, so shade() has to come before the shapes it is meant for.
 */
#include "frontend/IconLibrary.h"

#include <cmath>

namespace qb {
namespace {

constexpr int kCircleSides = 24;

// The sine is subtracted because y grows downwards: 90 degrees at radius 0.2 about (0.5, 0.5)
// gives (0.5, 0.3), above the centre.
Vec2 around(Vec2 centre, float rx, float ry, float degrees) {
    float a = degrees * kDegToRad;
    return {centre.x + rx * std::cos(a), centre.y - ry * std::sin(a)};
}

const IconTable& loaded() {
    static const IconTable icons = [] {
        IconTable out;
        for (auto family : {controlIcons(), worldIcons()}) {
            for (const IconRecipe& recipe : family) {
                IconPen pen;
                recipe.draw(pen);
                // emplace keeps the first entry of a name, so a control icon wins over a world
                // icon called the same.
                out.emplace(std::string(recipe.name), pen.take());
            }
        }
        return out;
    }();
    return icons;
}

} // namespace

const IconDrawing* findIcon(std::string_view name) {
    const IconTable& icons = loaded();
    auto it = icons.find(name);
    // Map entries do not move and the table is static, so the pointer stays good until the program
    // exits.
    return it == icons.end() ? nullptr : &it->second;
}

std::optional<Color> iconOwnColor(std::string_view name) {
    if (name == "coin") return Color{0.98f, 0.74f, 0.16f, 1};
    return std::nullopt;
}

Vec2 IconPen::at(Vec2 centre, float radius, float degrees) { return around(centre, radius, radius, degrees); }

void IconPen::add(std::vector<Vec2> points) { parts_.push_back({std::move(points), shade_}); }

void IconPen::polygon(std::initializer_list<Vec2> points) { add(points); }

void IconPen::rect(float x0, float y0, float x1, float y1) { add({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }

void IconPen::disc(Vec2 centre, float radius) { ellipse(centre, radius, radius, 0); }

void IconPen::ellipse(Vec2 centre, float rx, float ry, float degrees) {
    float turn = degrees * kDegToRad;
    float c = std::cos(turn), s = std::sin(turn);
    std::vector<Vec2> points;
    for (int i = 0; i < kCircleSides; ++i) {
        Vec2 p = around({0, 0}, rx, ry, 360.0f * static_cast<float>(i) / kCircleSides);
        // Turns the point counter-clockwise in y-down space: with degrees = 90, (1, 0) goes to (0,
        // -1), straight up.
        points.push_back({centre.x + p.x * c + p.y * s, centre.y - p.x * s + p.y * c});
    }
    add(std::move(points));
}

void IconPen::sector(Vec2 centre, float radius, float from, float to) {
    std::vector<Vec2> points{centre};
    constexpr int kSteps = kCircleSides / 2;
    // Both ends are included, so 12 steps give 13 rim points after the centre.
    for (int i = 0; i <= kSteps; ++i) points.push_back(around(centre, radius, radius, from + (to - from) * static_cast<float>(i) / kSteps));
    add(std::move(points));
}

void IconPen::arc(Vec2 centre, float radius, float width, float from, float to) {
    // One piece for each full 15 degrees, at least two: a 90 degree arc gets 6.
    int steps = std::max(2, static_cast<int>(std::abs(to - from) / 15));
    float inner = radius - width / 2, outer = radius + width / 2;
    for (int i = 0; i < steps; ++i) {
        float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps);
        // A bent band is not convex, so each step is a quad of its own: out along the outer edge,
        // back along the inner.
        add({around(centre, outer, outer, a0), around(centre, outer, outer, a1), around(centre, inner, inner, a1),
             around(centre, inner, inner, a0)});
    }
}

void IconPen::line(Vec2 a, Vec2 b, float width) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float length = std::sqrt(dx * dx + dy * dy);
    // Two equal points have no direction, and the division below would be by zero.
    if (length <= 0) return;
    float nx = -dy / length * width / 2, ny = dx / length * width / 2;
    add({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
}

void IconPen::polyline(std::initializer_list<Vec2> points, float width) {
    const Vec2* previous = nullptr;
    for (const Vec2& p : points) {
        if (previous) {
            line(*previous, p, width);
            // A disc fills the notch where two segments meet; the two ends of the path stay flat.
            if (&p != points.end() - 1) disc(p, width / 2);
        }
        previous = &p;
    }
}

} // namespace qb
