#pragma once
// Turns the user interface into coloured triangles on the reference canvas: each visible
// rectangle's image (its shape, the share its fill shows, its icon) and then its text, back to
// front as UiSystem::drawOrder lays them.
#include "frontend/IconLibrary.h"
#include "frontend/PixelTypeface.h"
#include "frontend/TextLayout.h"

#include "engine/UiSystem.h"

#include "platform/Image.h"
#include "platform/Math.h"

#include <set>
#include <string>
#include <vector>

namespace qb {

class World;

struct UiVertex {
    float x, y;   // canvas pixels, y down
    Color color;
    float u = -1, v = -1;   // where in the glyph atlas; a negative u is a plain colour
};

class UiCanvas {
public:
    // A convex polygon, in order around its edge.
    void polygon(const std::vector<Vec2>& points, Color color);
    void rect(const CanvasRect& rect, Color color);
    // A band `width` wide around a rounded rectangle.
    void ring(const CanvasRect& inner, float width, Color color);
    void text(Typeface& face, const TextBlock& block, Color color);
    // A glyph's quad, coloured where the atlas's texels at `atlas` (shares of its side) are lit.
    void glyph(const CanvasRect& quad, const CanvasRect& atlas, Color color);
    // Turned clockwise by `degrees` about the box's centre.
    void icon(const IconDrawing& drawing, const CanvasRect& box, Color color, float degrees = 0);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    void clear() { vertices_.clear(); }

private:
    std::vector<UiVertex> vertices_;
};

// The outline of an image's shape inside its rectangle, cut at the share `fill` shows from the
// left.
std::vector<Vec2> imageOutline(Image::Shape shape, const CanvasRect& rect, float fill);

// A button held down sinks a little and darkens, the game's and the window's own alike.
CanvasRect heldRect(const CanvasRect& rect);
Color darker(const Color& color);

// What the window knows of the player's hand: the buttons held down now, and the options picked
// on the panels still open.
struct UiMarks {
    std::vector<ObjectId> pressed;
    std::vector<ObjectId> picked;
};

class UiPainter {
public:
    // Texts are drawn in the built-in pixel font until a typeface is given.
    UiPainter() : face_(&pixels_) {}
    void setTypeface(Typeface* face) { face_ = face ? face : &pixels_; }
    Typeface& typeface() const { return *face_; }

    void paint(const World& world, const std::vector<UiElement>& drawOrder, UiCanvas& canvas, const UiMarks& marks = {});

private:
    void reportUnknownIcon(const std::string& name, const std::string& object);
    std::set<std::string> reported_;
    PixelTypeface pixels_;
    Typeface* face_;
};

} // namespace qb
