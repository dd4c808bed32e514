// Icons of the farm's world: times of day, seasons, crops and places.
#include "frontend/IconLibrary.h"


namespace qb {
namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};

// Spreads the strokes evenly with both end angles included: 8 from 0 to 315 stand 45 degrees
// apart, while ending at 360 would draw the first one twice. A count of 1 is handled apart because
// the step would divide by zero.
void rays(IconPen& p, Vec2 centre, float from, float to, int count, float inner, float outer) {
    for (int k = 0; k < count; ++k) {
        float angle = count == 1 ? from : from + (to - from) * static_cast<float>(k) / static_cast<float>(count - 1);
        p.line(IconPen::at(centre, inner, angle), IconPen::at(centre, outer, angle), 0.07f);
    }
}

void sun(IconPen& p) {
    // The disc ends at 0.22 and the rays begin at 0.3, so a gap keeps them apart.
    p.disc(kCentre, 0.22f);
    rays(p, kCentre, 0, 315, 8, 0.3f, 0.45f);
}

void sunrise(IconPen& p) {
    const Vec2 c{0.5f, 0.68f};
    p.sector(c, 0.24f, 0, 180);
    // Five rays over 150 degrees stand 37.5 apart, which puts the middle one upright at 90.
    rays(p, c, 15, 165, 5, 0.32f, 0.46f);
    p.rect(0.06f, 0.7f, 0.94f, 0.78f);
}

// The sun half under the horizon, an arrow taking it down; without its shaft and the sun's rays the
// arrow over the dome read as a bell.
void sunset(IconPen& p) {
    const Vec2 c{0.5f, 0.76f};
    // The pen keeps a shade until the next call sets another, so the horizon below has to go back
    // to 1.
    p.shade(0.8f).sector(c, 0.22f, 0, 180);
    p.shade(1).rect(0.06f, 0.76f, 0.94f, 0.84f);
    // Two pairs of rays leave 55 to 125 degrees free for the arrow. Its tip at 0.42 stays clear of
    // the dome's top at 0.76 - 0.22 = 0.54.
    rays(p, c, 20, 55, 2, 0.3f, 0.42f);
    rays(p, c, 125, 160, 2, 0.3f, 0.42f);
    // The shaft runs to 0.3, a little into the head that starts at 0.26, so no seam shows between
    // them.
    p.line({0.5f, 0.06f}, {0.5f, 0.3f}, 0.07f);
    p.polygon({{0.38f, 0.26f}, {0.62f, 0.26f}, {0.5f, 0.42f}});
}

// The arc covers 220 degrees and leaves the right side open, which makes the crescent.
void moon(IconPen& p) { p.arc({0.54f, 0.5f}, 0.28f, 0.2f, 70, 290); }

void snow(IconPen& p) {
    // Each stroke crosses the centre to the opposite angle, so three of them make six arms 60
    // degrees apart.
    for (float angle : {90.0f, 30.0f, 150.0f}) {
        p.line(IconPen::at(kCentre, 0.42f, angle), IconPen::at(kCentre, 0.42f, angle + 180), 0.08f);
    }
    p.disc(kCentre, 0.09f);
}

void tree(IconPen& p) {
    p.shade(0.6f).rect(0.44f, 0.58f, 0.56f, 0.92f);
    p.shade(1).disc({0.5f, 0.4f}, 0.32f);
}

// An ellipse 0.45 times as wide as it is long; 90 degrees stands it upright and 45 leans it up to
// the right.
void leafAt(IconPen& p, Vec2 centre, float length, float degrees) { p.ellipse(centre, length, length * 0.45f, degrees); }

void plant(IconPen& p) {
    p.shade(0.65f).polygon({{0.28f, 0.64f}, {0.72f, 0.64f}, {0.64f, 0.92f}, {0.36f, 0.92f}});
    p.shade(1).line({0.5f, 0.66f}, {0.5f, 0.22f}, 0.06f);
    leafAt(p, {0.36f, 0.46f}, 0.15f, -30);
    leafAt(p, {0.64f, 0.36f}, 0.15f, 30);
    leafAt(p, {0.5f, 0.16f}, 0.09f, 90);
}

void sprout(IconPen& p) {
    p.shade(0.6f).rect(0.16f, 0.8f, 0.84f, 0.88f);
    p.shade(1).line({0.5f, 0.82f}, {0.5f, 0.44f}, 0.07f);
    leafAt(p, {0.35f, 0.4f}, 0.16f, -25);
    leafAt(p, {0.65f, 0.36f}, 0.16f, 25);
}

void leaf(IconPen& p) {
    leafAt(p, kCentre, 0.4f, 45);
    // Both ends satisfy x + y = 1, so the vein lies on the long axis of the leaf turned by 45
    // degrees.
    p.shade(0.6f).line({0.24f, 0.76f}, {0.72f, 0.28f}, 0.05f);
}

void wheat(IconPen& p) {
    p.line({0.5f, 0.94f}, {0.5f, 0.3f}, 0.05f);
    // Each height gets two grains mirrored about the stem at x = 0.5, with opposite tilts.
    for (float y : {0.26f, 0.4f, 0.54f}) {
        leafAt(p, {0.41f, y + 0.04f}, 0.11f, -55);
        leafAt(p, {0.59f, y + 0.04f}, 0.11f, 55);
    }
    leafAt(p, {0.5f, 0.14f}, 0.1f, 90);
}

void cotton(IconPen& p) {
    p.shade(0.6f).line({0.5f, 0.92f}, {0.5f, 0.6f}, 0.06f);
    leafAt(p, {0.36f, 0.76f}, 0.12f, 30);
    leafAt(p, {0.64f, 0.76f}, 0.12f, -30);
    p.shade(1);
    // Neighbouring centres are at most 0.28 apart, less than two radii of 0.16, so the discs merge
    // into one boll.
    for (Vec2 c : {Vec2{0.36f, 0.42f}, Vec2{0.64f, 0.42f}, Vec2{0.5f, 0.28f}, Vec2{0.5f, 0.52f}}) p.disc(c, 0.16f);
}

// Petals stand 72 degrees apart starting from the top, each turned to its own angle so that its
// long side points outward.
void petals(IconPen& p, Vec2 centre, float distance, float size) {
    for (int k = 0; k < 5; ++k) {
        float angle = 90.0f + 72.0f * static_cast<float>(k);
        p.ellipse(IconPen::at(centre, distance, angle), size, size * 0.7f, angle);
    }
}

void flower(IconPen& p) {
    p.shade(0.6f).line({0.5f, 0.56f}, {0.5f, 0.94f}, 0.06f);
    leafAt(p, {0.62f, 0.8f}, 0.11f, 30);
    p.shade(1);
    petals(p, {0.5f, 0.36f}, 0.16f, 0.12f);
    // Drawn last, to cover the petals' inner ends.
    p.shade(0.6f).disc({0.5f, 0.36f}, 0.09f);
}

void blossom(IconPen& p) {
    petals(p, kCentre, 0.24f, 0.19f);
    p.shade(0.6f).disc(kCentre, 0.12f);
}

void cane(IconPen& p) {
    for (float x : {0.28f, 0.5f, 0.72f}) {
        // The joints leave the pen at 0.6, so each stalk sets full shade again.
        p.shade(1).line({x, 0.92f}, {x, 0.16f}, 0.1f);
        p.shade(0.6f);
        for (float y : {0.34f, 0.54f, 0.74f}) p.rect(x - 0.06f, y, x + 0.06f, y + 0.035f);
    }
    p.shade(1);
    leafAt(p, {0.2f, 0.2f}, 0.14f, -40);
    leafAt(p, {0.8f, 0.24f}, 0.14f, 40);
}

// Flat land: one long, level strip of ground under a wide sky, a lone tree and grass on it and the
// sun to one side, so that nothing rises in the middle.
void field(IconPen& p) {
    // The tree's foot and the grass follow this height; the crown, the sun and the lower strip
    // have heights of their own and would need moving separately.
    constexpr float kGround = 0.7f;
    p.shade(1).rect(0.02f, kGround, 0.98f, 0.82f);
    p.shade(0.65f).rect(0.12f, 0.86f, 0.88f, 0.9f);
    p.shade(1).rect(0.21f, 0.5f, 0.26f, kGround);
    p.disc({0.235f, 0.44f}, 0.12f);
    for (float x : {0.5f, 0.64f, 0.84f}) p.polyline({{x - 0.045f, kGround - 0.09f}, {x, kGround}, {x + 0.045f, kGround - 0.09f}}, 0.035f);
    p.disc({0.72f, 0.3f}, 0.11f);
}

void hills(IconPen& p) {
    // The paler hill goes first, so that the full one overlaps it and looks nearer.
    p.shade(0.75f).sector({0.34f, 0.82f}, 0.3f, 0, 180);
    p.shade(1).sector({0.68f, 0.82f}, 0.26f, 0, 180);
    p.rect(0.04f, 0.8f, 0.96f, 0.88f);
}

void river(IconPen& p) {
    // One wave is drawn three times, 0.22 further down each time; the lowest point is at 0.4 +
    // 0.44 = 0.84.
    for (float dy : {0.0f, 0.22f, 0.44f}) {
        p.polyline({{0.08f, 0.3f + dy}, {0.3f, 0.2f + dy}, {0.5f, 0.3f + dy}, {0.7f, 0.4f + dy}, {0.92f, 0.3f + dy}}, 0.08f);
    }
}

// The drawing functions are local to this namespace, so a new icon can be asked for by name only
// once it has a row here.
const IconRecipe kIcons[] = {
    {"sun", sun},       {"sunrise", sunrise}, {"sunset", sunset}, {"moon", moon},       {"snow", snow},
    {"tree", tree},     {"plant", plant},     {"sprout", sprout}, {"leaf", leaf},       {"wheat", wheat},
    {"cotton", cotton}, {"flower", flower},   {"blossom", blossom}, {"cane", cane},     {"field", field},
    {"hills", hills},   {"river", river},
};

} // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const IconRecipe> worldIcons() { return kIcons; }

} // namespace qb
