// Icons of the game's controls and menus.
#include "frontend/IconLibrary.h"


namespace qb {
namespace {

// Icons are drawn in a unit square with y growing downwards, while angles run from 0 at the right
// to 90 at the top.
constexpr Vec2 kCentre{0.5f, 0.5f};

void play(IconPen& p) { p.polygon({{0.28f, 0.16f}, {0.28f, 0.84f}, {0.86f, 0.5f}}); }

void pause(IconPen& p) {
    p.rect(0.24f, 0.16f, 0.42f, 0.84f);
    p.rect(0.58f, 0.16f, 0.76f, 0.84f);
}

// The shaft runs to 0.6, past the head's base at 0.52, so the two overlap and no gap shows.
// arrowLeft is the same drawing with each x replaced by 1 - x.
void arrowRight(IconPen& p) {
    p.line({0.14f, 0.5f}, {0.6f, 0.5f}, 0.18f);
    p.polygon({{0.52f, 0.2f}, {0.9f, 0.5f}, {0.52f, 0.8f}});
}

void arrowLeft(IconPen& p) {
    p.line({0.4f, 0.5f}, {0.86f, 0.5f}, 0.18f);
    p.polygon({{0.48f, 0.2f}, {0.1f, 0.5f}, {0.48f, 0.8f}});
}

// The mirror image of triangleRight; change the two together.
void triangleLeft(IconPen& p) { p.polygon({{0.72f, 0.16f}, {0.72f, 0.84f}, {0.18f, 0.5f}}); }
void triangleRight(IconPen& p) { p.polygon({{0.28f, 0.16f}, {0.28f, 0.84f}, {0.82f, 0.5f}}); }

void close(IconPen& p) {
    p.line({0.2f, 0.2f}, {0.8f, 0.8f}, 0.16f);
    p.line({0.8f, 0.2f}, {0.2f, 0.8f}, 0.16f);
}

// The walls start at 0.46, just above the roof's lower edge at 0.48, to avoid a seam. The door
// comes last, in a darker shade over the wall.
void home(IconPen& p) {
    p.polygon({{0.5f, 0.1f}, {0.92f, 0.48f}, {0.08f, 0.48f}});
    p.rect(0.2f, 0.46f, 0.8f, 0.88f);
    p.shade(0.55f).rect(0.42f, 0.62f, 0.58f, 0.88f);
}

// The ring is open over the upper right quarter, from 350 round to 80 degrees. The arrowhead is
// centred on the ring's top, at y 0.2, and its base covers the end at 80 degrees, so the arrow
// reads as clockwise.
void restart(IconPen& p) {
    p.arc(kCentre, 0.3f, 0.12f, 80, 350);
    p.polygon({{0.5f, 0.05f}, {0.72f, 0.2f}, {0.5f, 0.35f}});
}

// Eight strokes from the centre, 45 degrees apart, become teeth once the disc of 0.31 covers their
// inner part and leaves about 0.13 standing out. The hub is drawn last so that it stays visible.
void gear(IconPen& p) {
    for (int k = 0; k < 8; ++k) p.line(kCentre, IconPen::at(kCentre, 0.44f, 45.0f * static_cast<float>(k)), 0.15f);
    p.disc(kCentre, 0.31f);
    p.shade(0.55f).disc(kCentre, 0.12f);
}

void musicNotes(IconPen& p) {
    p.disc({0.3f, 0.74f}, 0.12f);
    p.disc({0.72f, 0.64f}, 0.12f);
    p.line({0.38f, 0.76f}, {0.38f, 0.2f}, 0.07f);
    p.line({0.8f, 0.66f}, {0.8f, 0.1f}, 0.07f);
    // The beam's ends at 0.345 and 0.835 are the outer edges of the stems: 0.38 and 0.8, each
    // moved out by half the stroke of 0.07.
    p.polygon({{0.345f, 0.2f}, {0.835f, 0.1f}, {0.835f, 0.24f}, {0.345f, 0.34f}});
}

void musicOff(IconPen& p) {
    musicNotes(p);
    // The stroke needs its own shade to stand out where it crosses the notes.
    p.shade(0.6f).line({0.1f, 0.1f}, {0.9f, 0.9f}, 0.09f);
}

// Shared by speaker and speakerOff, which add only what stands to the right of the cone.
void speakerBody(IconPen& p) {
    p.rect(0.12f, 0.37f, 0.3f, 0.63f);
    p.polygon({{0.29f, 0.37f}, {0.54f, 0.16f}, {0.54f, 0.84f}, {0.29f, 0.63f}});
}

void speaker(IconPen& p) {
    speakerBody(p);
    // Both waves are centred on the cone's mouth, so they stay concentric.
    p.arc({0.54f, 0.5f}, 0.16f, 0.07f, -50, 50);
    p.arc({0.54f, 0.5f}, 0.3f, 0.07f, -50, 50);
}

void speakerOff(IconPen& p) {
    speakerBody(p);
    p.line({0.64f, 0.36f}, {0.9f, 0.64f}, 0.08f);
    p.line({0.9f, 0.36f}, {0.64f, 0.64f}, 0.08f);
}

void share(IconPen& p) {
    p.line({0.72f, 0.22f}, {0.28f, 0.5f}, 0.07f);
    p.line({0.28f, 0.5f}, {0.72f, 0.78f}, 0.07f);
    for (Vec2 c : {Vec2{0.72f, 0.22f}, Vec2{0.28f, 0.5f}, Vec2{0.72f, 0.78f}}) p.disc(c, 0.13f);
}

void star(IconPen& p) {
    const Vec2 c{0.5f, 0.54f};
    Vec2 outer[5], inner[5];
    // Tips stand 72 degrees apart from the top, and each inner corner is 36 degrees after its tip,
    // halfway to the next.
    for (int k = 0; k < 5; ++k) {
        float tip = 90.0f + 72.0f * static_cast<float>(k);
        outer[k] = IconPen::at(c, 0.46f, tip);
        inner[k] = IconPen::at(c, 0.19f, tip + 36);
    }
    // The star is put together from convex pieces: one triangle per point, then the pentagon in
    // the middle. (k + 4) % 5 is the previous inner corner, wrapping from 0 to 4 for the first
    // tip.
    for (int k = 0; k < 5; ++k) p.polygon({outer[k], inner[k], inner[(k + 4) % 5]});
    p.polygon({inner[0], inner[1], inner[2], inner[3], inner[4]});
}

// The shackle is the upper half of a ring, and its ends meet the body's top edge at 0.42.
void lock(IconPen& p) {
    p.arc({0.5f, 0.42f}, 0.2f, 0.1f, 0, 180);
    p.rect(0.22f, 0.42f, 0.78f, 0.88f);
    p.shade(0.5f).disc({0.5f, 0.6f}, 0.07f);
    // The shade set for the round part of the keyhole still holds, so the slot matches it.
    p.rect(0.465f, 0.6f, 0.535f, 0.76f);
}

void coin(IconPen& p) {
    p.disc(kCentre, 0.44f);
    p.shade(0.75f).arc(kCentre, 0.33f, 0.06f, 0, 360);
    p.rect(0.44f, 0.3f, 0.56f, 0.7f);
}

void cart(IconPen& p) {
    p.line({0.04f, 0.16f}, {0.18f, 0.22f}, 0.07f);
    p.polygon({{0.14f, 0.24f}, {0.9f, 0.24f}, {0.8f, 0.62f}, {0.26f, 0.62f}});
    p.disc({0.32f, 0.8f}, 0.09f);
    p.disc({0.72f, 0.8f}, 0.09f);
}

// Squares of 0.2 start every 0.28, leaving gaps of 0.08 and an equal margin of 0.12 on all sides.
void grid(IconPen& p) {
    for (float y : {0.12f, 0.4f, 0.68f}) {
        for (float x : {0.12f, 0.4f, 0.68f}) p.rect(x, y, x + 0.2f, y + 0.2f);
    }
}

void shield(IconPen& p) {
    p.polygon({{0.5f, 0.08f}, {0.86f, 0.2f}, {0.82f, 0.58f}, {0.5f, 0.92f}, {0.18f, 0.58f}, {0.14f, 0.2f}});
    p.shade(0.55f).polyline({{0.34f, 0.5f}, {0.46f, 0.63f}, {0.68f, 0.37f}}, 0.08f);
}

void exitDoor(IconPen& p) {
    p.shade(0.7f).rect(0.16f, 0.12f, 0.52f, 0.88f);
    // A shade stays on the pen until it is changed, so full shade has to be set again before the
    // arrow.
    p.shade(1).line({0.4f, 0.5f}, {0.74f, 0.5f}, 0.12f);
    p.polygon({{0.68f, 0.3f}, {0.92f, 0.5f}, {0.68f, 0.7f}});
}

void video(IconPen& p) {
    p.rect(0.08f, 0.28f, 0.64f, 0.72f);
    p.polygon({{0.62f, 0.5f}, {0.92f, 0.28f}, {0.92f, 0.72f}});
    p.shade(0.55f).polygon({{0.28f, 0.38f}, {0.28f, 0.62f}, {0.46f, 0.5f}});
}

void clock(IconPen& p) {
    p.arc(kCentre, 0.4f, 0.09f, 0, 360);
    // The longer hand points up and the shorter one right, for three o'clock.
    p.line(kCentre, {0.5f, 0.24f}, 0.08f);
    p.line(kCentre, {0.7f, 0.5f}, 0.08f);
    p.disc(kCentre, 0.06f);
}

void hand(IconPen& p) {
    p.rect(0.4f, 0.08f, 0.55f, 0.56f);
    // The radius is half the finger's width, which rounds off the tip.
    p.disc({0.475f, 0.08f}, 0.075f);
    p.polygon({{0.28f, 0.44f}, {0.82f, 0.44f}, {0.8f, 0.78f}, {0.64f, 0.94f}, {0.4f, 0.94f}, {0.28f, 0.76f}});
    p.shade(0.75f).rect(0.58f, 0.44f, 0.6f, 0.6f);
    p.rect(0.7f, 0.44f, 0.72f, 0.6f);
}

void pedals(IconPen& p) {
    p.rect(0.12f, 0.42f, 0.42f, 0.88f);
    p.rect(0.54f, 0.12f, 0.88f, 0.88f);
    // Set once for both loops below, which cut the grooves into the two pedals.
    p.shade(0.6f);
    for (float y : {0.52f, 0.66f, 0.8f}) p.rect(0.16f, y, 0.38f, y + 0.04f);
    for (float y : {0.24f, 0.4f, 0.56f, 0.72f}) p.rect(0.58f, y, 0.84f, y + 0.04f);
}

void tilt(IconPen& p) {
    // A phone leaning to the right, with the sway marked on both sides.
    p.polygon({{0.38f, 0.12f}, {0.7f, 0.2f}, {0.56f, 0.88f}, {0.24f, 0.8f}});
    p.shade(0.55f).polygon({{0.41f, 0.2f}, {0.65f, 0.26f}, {0.54f, 0.78f}, {0.3f, 0.72f}});
    // Back to full shade after the screen; the arcs sit at the upper left and lower right, outside
    // the phone.
    p.shade(1).arc(kCentre, 0.46f, 0.05f, 120, 160);
    p.arc(kCentre, 0.46f, 0.05f, -40, 0);
}

void steeringWheel(IconPen& p) {
    p.arc(kCentre, 0.38f, 0.11f, 0, 360);
    p.line(kCentre, {0.14f, 0.5f}, 0.09f);
    p.line(kCentre, {0.86f, 0.5f}, 0.09f);
    p.line(kCentre, {0.5f, 0.86f}, 0.09f);
    p.disc(kCentre, 0.12f);
}

void tractor(IconPen& p) {
    p.rect(0.18f, 0.18f, 0.5f, 0.52f);
    p.shade(0.55f).rect(0.24f, 0.24f, 0.44f, 0.42f);
    p.shade(1).rect(0.18f, 0.48f, 0.86f, 0.66f);
    p.rect(0.68f, 0.26f, 0.74f, 0.5f);
    // The wheels go over the body and the hubs over the wheels, so this order matters. Both wheels
    // end near y 0.9, as if on one ground.
    p.disc({0.32f, 0.7f}, 0.2f);
    p.disc({0.76f, 0.76f}, 0.13f);
    p.shade(0.55f).disc({0.32f, 0.7f}, 0.08f);
    p.disc({0.76f, 0.76f}, 0.05f);
}

// Several names share one drawing, such as "gear" and "settings", so editing a function changes
// each of its names. "left" and "right" are plain triangles, unlike "arrow-left" and
// "arrow-right".
const IconRecipe kIcons[] = {
    {"play", play},          {"pause", pause},        {"next", arrowRight},   {"arrow-right", arrowRight},
    {"back", arrowLeft},     {"arrow-left", arrowLeft}, {"left", triangleLeft}, {"right", triangleRight},
    {"close", close},        {"home", home},          {"restart", restart},   {"gear", gear},
    {"settings", gear},      {"music", musicNotes},   {"music-off", musicOff}, {"speaker", speaker},
    {"sound", speaker},      {"speaker-off", speakerOff}, {"share", share},   {"star", star},
    {"lock", lock},          {"coin", coin},          {"cart", cart},         {"grid", grid},
    {"shield", shield},      {"exit", exitDoor},      {"video", video},       {"clock", clock},
    {"hand", hand},          {"pedals", pedals},      {"tilt", tilt},         {"wheel", steeringWheel},
    {"tractor", tractor},
};

} // namespace

// The span views a static table, so it stays valid for the whole run.
std::span<const IconRecipe> controlIcons() { return kIcons; }

} // namespace qb
