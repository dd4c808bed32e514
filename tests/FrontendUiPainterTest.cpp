// The user interface as triangles: image shapes and the share their fill shows, icons, texts,
// and the order they are drawn in.
#include "support/EngineFixture.h"
#include "support/SceneDataStrings.h"

#include "frontend/IconLibrary.h"
#include "frontend/PointerRoute.h"
#include "frontend/UiPainter.h"

#include "platform/VehicleInput.h"

#include <algorithm>
#include <limits>

using qb::CanvasRect;
using qb::Image;
using qb::Json;
using qb::UiVertex;

namespace {

// The extent of the points added so far. It starts inside out, so the first point sets all four
// sides, and while nothing has been added x0 stays above x1.
struct Span {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

Span spanOf(const std::vector<qb::Vec2>& points) {
    Span s;
    for (const auto& p : points) s.add(p.x, p.y);
    return s;
}

TEST(UiPainterOutline, FillShowsTheLeftShareOfEveryShape) {
    const CanvasRect rect{100, 50, 400, 80};
    for (Image::Shape shape : {Image::Shape::Rect, Image::Shape::Rounded, Image::Shape::Circle}) {
        for (float fill : {1.0f, 0.5f, 0.1f}) {
            // Each shape fills the rectangle's whole width, the circle too, and is cut at a share
            // of that width: a fill of 0.1 ends at 100 + 40 = 140.
            Span s = spanOf(qb::imageOutline(shape, rect, fill));
            EXPECT_NEAR(s.x0, 100, 0.01f) << static_cast<int>(shape) << " " << fill;
            EXPECT_NEAR(s.x1, 100 + 400 * fill, 0.01f) << static_cast<int>(shape) << " " << fill;
            EXPECT_GE(s.y0, 50 - 0.01f);
            EXPECT_LE(s.y1, 130 + 0.01f);
        }
        EXPECT_TRUE(qb::imageOutline(shape, rect, 0).empty()) << "an empty bar shows nothing";
        // Not a number counts as an empty fill, so a bad value never reaches the corner positions.
        EXPECT_TRUE(qb::imageOutline(shape, rect, std::numeric_limits<float>::quiet_NaN()).empty());
        EXPECT_TRUE(qb::imageOutline(shape, {0, 0, 0, 10}, 1).empty()) << "a rectangle of no width";
    }
}

// A canvas of 1920x1080 with whatever the test puts on it.
class UiPainterScene : public EngineFixture {
protected:
    void SetUp() override { startEngine(); }

    // Loads the objects into the engine's world and paints that world in the order the engine's
    // interface gives. The vertices are returned by value because the canvas ends with this call.
    std::vector<UiVertex> paint(const Json& objects) {
        loadJson(Json{{"objects", objects}});
        qb::UiCanvas canvas;
        painter.paint(engine->world(), engine->ui().drawOrder(), canvas);
        return canvas.vertices();
    }
    // With anchors and pivot all at zero, the offset is the rectangle's top left corner in canvas
    // units, so tests can compare vertices with plain numbers.
    static Json rect(float x, float y, float w, float h) {
        return {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}}, {"offset", {x, y}}, {"size", {w, h}}};
    }
    // Tests tell elements apart by colour alone, so each needs one of its own. The comparison is
    // exact, which is why expected colours are written as the same division by 255.
    static std::vector<UiVertex> coloured(const std::vector<UiVertex>& all, const qb::Color& c) {
        std::vector<UiVertex> out;
        std::copy_if(all.begin(), all.end(), std::back_inserter(out), [&](const UiVertex& v) { return v.color == c; });
        return out;
    }
    static Span spanOf(const std::vector<UiVertex>& vertices) {
        Span s;
        for (const auto& v : vertices) s.add(v.x, v.y);
        return s;
    }
    qb::UiPainter painter;
};

TEST_F(UiPainterScene, ABarDrawsOnlyItsFilledShare) {
    auto vertices = paint(Json::parse(R"([{"name": "Bar", "components": {
        "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "offset": [100, 100], "size": [600, 40]},
        "image": {"color": "#00ff00", "fill": 0.25}}}])"));
    Span s = spanOf(vertices);
    EXPECT_FLOAT_EQ(s.x0, 100);
    // A quarter of 600 is 150, so the bar ends at 100 + 150.
    EXPECT_FLOAT_EQ(s.x1, 250);
    // The canvas holds a plain list of triangles, three vertices each.
    EXPECT_EQ(vertices.size() % 3, 0u);
}

TEST_F(UiPainterScene, ElementsAreDrawnBackToFrontAndTextOverItsImage) {
    Json objects = Json::array();
    objects.push_back({{"name", "Button"}, {"components", {{"rect", rect(100, 100, 400, 100)}, {"image", {{"color", "#0000ff"}}},
                                                          {"text", {{"text", "Go"}, {"color", "#ffffff"}, {"size", 40}}}}}});
    objects.push_back({{"name", "Veil"}, {"components", {{"rect", rect(0, 0, 1920, 1080)}, {"image", {{"color", "#00000080"}}}}}});
    auto vertices = paint(objects);
    // Gives the place of the first vertex in a colour, or vertices.size() if there is none. The
    // chain of comparisons below, ending with the veil before the end, thus also proves that all
    // three were drawn.
    auto index = [&](const qb::Color& c) {
        return std::find_if(vertices.begin(), vertices.end(), [&](const UiVertex& v) { return v.color == c; }) - vertices.begin();
    };
    auto blue = index({0, 0, 1, 1}), white = index({1, 1, 1, 1}), veil = index({0, 0, 0, 128 / 255.0f});
    EXPECT_LT(blue, white) << "the text goes over its own image";
    EXPECT_LT(white, veil) << "a later root covers both";
    EXPECT_LT(veil, static_cast<std::ptrdiff_t>(vertices.size()));
    Span text = spanOf(coloured(vertices, {1, 1, 1, 1}));
    EXPECT_GT(text.x0, 100);
    EXPECT_LT(text.x1, 500);
}

TEST_F(UiPainterScene, AWideButtonPutsItsIconLeftOfItsTextAndAnIconImageHasNoBackground) {
    Json objects = Json::array();
    objects.push_back({{"name", "Play"}, {"components", {{"rect", rect(100, 100, 460, 150)}, {"image", {{"color", "#5fae3c"}, {"icon", "play"}}},
                                                        {"text", {{"text", "Play"}, {"color", "#202020"}, {"size", 64}}}}}});
    objects.push_back({{"name", "Pause"}, {"components", {{"rect", rect(1000, 100, 130, 130)},
                                                         {"image", {{"shape", "icon"}, {"icon", "pause"}, {"color", "#ff8000"}}}}}});
    auto vertices = paint(objects);
    const qb::Color dark{0x20 / 255.0f, 0x20 / 255.0f, 0x20 / 255.0f, 1};
    auto inLeftPart = coloured(vertices, dark);
    Span icon, text;
    // Icon and text share a colour, so position has to separate them: the icon sits in a square as
    // wide as the button is high, which ends at 100 + 150 = 250.
    for (const auto& v : inLeftPart) (v.x < 100 + 150 ? icon : text).add(v.x, v.y);
    EXPECT_LT(icon.x1, text.x0) << "icon then text, in the text's colour";
    // Fails for an empty span, so this shows that an icon was drawn at all.
    EXPECT_GT(icon.x1, icon.x0);

    Span pause = spanOf(coloured(vertices, {1, 128 / 255.0f, 0, 1}));
    // A background would reach the edges at 1000 and 1130 exactly, so these strict comparisons
    // rule one out.
    EXPECT_GT(pause.x0, 1000);
    EXPECT_LT(pause.x1, 1130) << "just the two bars, inside the square";
}

TEST_F(UiPainterScene, AnUnknownIconIsReportedOnceAndTheRestIsStillDrawn) {
    Json objects = Json::array();
    // Two elements name the same unknown icon and the scene is painted twice, so the icon is
    // missed more than once and the log must still hold a single line.
    for (const char* name : {"A", "B"}) {
        objects.push_back({{"name", name}, {"components", {{"rect", rect(0, 0, 100, 100)}, {"image", {{"color", "#ff0000"}, {"icon", "unicorn"}}},
                                                          {"text", {{"text", "Hi"}}}}}});
    }
    auto vertices = paint(objects);
    EXPECT_FALSE(coloured(vertices, {1, 0, 0, 1}).empty());
    // The text gives no colour and is drawn in white, which sets it apart from the red image.
    EXPECT_FALSE(coloured(vertices, {1, 1, 1, 1}).empty());
    qb::UiCanvas again;
    painter.paint(engine->world(), engine->ui().drawOrder(), again);
    auto lines = engine->log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.text.find("unicorn") != std::string::npos; }), 1);
}

TEST_F(UiPainterScene, TheOnScreenWheelTurnsAsFarAsTheFingerHoldingItTurnedIt) {
    auto still = paint(Json::parse(R"([{"name": "Wheel", "components": {
        "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "offset": [100, 100], "size": [400, 400]},
        "image": {"shape": "icon", "icon": "wheel"}, "drivecontrol": {"role": "wheel"}, "button": {}}}])"));
    // Grab the rim on the right and drag it a quarter round, down to the bottom: clockwise.
    qb::PointerRoute(*engine).down(1, {500, 300});
    // Must use the same finger number as the press. Round the wheel's centre at (300, 300) the
    // finger goes from (200, 0) to (0, 200), a quarter turn clockwise because y grows downwards.
    qb::VehicleInput::touchMove(1, {300, 500});
    qb::UiCanvas turned;
    painter.paint(engine->world(), engine->ui().drawOrder(), turned);
    qb::UiCanvas quarter;
    // The expected picture is the same icon drawn straight into the same rectangle at 90 degrees,
    // so the vertices can be compared one by one in order.
    quarter.icon(*qb::findIcon("wheel"), {100, 100, 400, 400}, {1, 1, 1, 1}, 90);
    ASSERT_EQ(turned.vertices().size(), quarter.vertices().size());
    for (std::size_t i = 0; i < quarter.vertices().size(); ++i) {
        EXPECT_NEAR(turned.vertices()[i].x, quarter.vertices()[i].x, 0.05f);
        EXPECT_NEAR(turned.vertices()[i].y, quarter.vertices()[i].y, 0.05f);
    }
    // Shows that the wheel moved between the two paints.
    EXPECT_NE(still[0].x, turned.vertices()[0].x);
}

// A highlight reaching past its button on every side marks it chosen: a ring around it, never a
// wash over its text. A held button darkens; a picked one wears a ring of its own.
TEST_F(UiPainterScene, AChosenButtonWearsARingAndAHeldOneDarkens) {
    // The highlight's anchors stretch it over the whole button and its size of 18 comes on top of
    // that, so it reaches past the edges and is drawn as a ring.
    Json objects = Json::parse(R"([{"name": "Steering", "components": {
        "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "offset": [100, 100], "size": [360, 110]},
        "image": {"shape": "rounded", "color": "#f2a516"}, "text": {"text": "Steering", "color": "#3b2408", "size": 44}},
        "children": [{"name": "Chosen", "components": {"rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [18, 18]},
                                                       "image": {"shape": "rounded", "color": "#ffe066aa"}}}]}])");
    auto vertices = paint(objects);
    // The highlight's colour has an alpha of aa, but the ring is looked up with an alpha of 1: it
    // is drawn opaque.
    Span ring = spanOf(coloured(vertices, {1, 0xe0 / 255.0f, 0x66 / 255.0f, 1}));
    EXPECT_LT(ring.x0, 100) << "around the button";
    EXPECT_GT(ring.x1, 460);
    for (const auto& v : coloured(vertices, {1, 0xe0 / 255.0f, 0x66 / 255.0f, 1})) {
        // The button covers 100 to 460 by 100 to 210, so the part to keep free is 140 to 420 by
        // 140 to 170, where the text sits.
        const bool inside = v.x > 100 + 40 && v.x < 460 - 40 && v.y > 100 + 40 && v.y < 210 - 40;
        EXPECT_FALSE(inside) << "nothing of it over the text: " << v.x << "," << v.y;
    }

    // The button is the only root and is drawn before its child, so it comes first in the order.
    const qb::ObjectId button = engine->ui().drawOrder().front().id;
    const qb::Color orange{0xf2 / 255.0f, 0xa5 / 255.0f, 0x16 / 255.0f, 1};
    qb::UiCanvas held;
    // Paints the same world again, this time with the button both held and picked; the two states
    // show independently.
    painter.paint(engine->world(), engine->ui().drawOrder(), held, {.pressed = {button}, .picked = {button}});
    // No vertex keeps the exact orange of the image, since holding changes the colour of the whole
    // shape.
    EXPECT_TRUE(coloured(held.vertices(), orange).empty()) << "darker while held";
    // Darkening only recolours, so the additional vertices belong to the picked ring.
    EXPECT_GT(held.vertices().size(), vertices.size()) << "and ringed as picked";
}

TEST(UiPainterIcons, AnIconTurnsClockwiseOnScreen) {
    qb::UiCanvas canvas;
    // Icon points are shares of a square, so (1, 0.5) lands at (100, 50) in this rectangle. A
    // quarter turn about the centre (50, 50) takes it to (50, 100).
    canvas.icon({{{{1, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.4f}}, 1}}, {0, 0, 100, 100}, {1, 1, 1, 1}, 90);
    ASSERT_EQ(canvas.vertices().size(), 3u);
    EXPECT_NEAR(canvas.vertices()[0].x, 50, 1e-3f) << "the right-hand point swings down";
    EXPECT_NEAR(canvas.vertices()[0].y, 100, 1e-3f);
}

// Walks the corners and takes the cross product of each two edges that meet; its sign tells which
// way the outline turns. A convex outline turns one way throughout, whether listed clockwise or
// not. For (0,0), (1,0), (1,1) the turn is 1 * 1 - 0 * 0 = 1.
bool convex(const std::vector<qb::Vec2>& p) {
    float sign = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto &a = p[i], &b = p[(i + 1) % p.size()], &c = p[(i + 2) % p.size()];
        float turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        // Corners on a straight line or doubled points give about zero, where the sign is only
        // rounding noise, so they must not set or contradict the direction.
        if (std::abs(turn) < 1e-6f) continue;
        if (sign != 0 && (turn > 0) != (sign > 0)) return false;
        sign = turn;
    }
    return true;
}

// Icons are fanned into triangles from their first corner, which only draws convex parts right.
TEST(UiPainterIcons, EveryIconTheScenesNameIsDrawnFromConvexPartsInsideItsSquare) {
    // The names come from the scene data, so an icon newly named there is checked without touching
    // this test. If no names were found, the check would quietly shrink to the extra ones, hence
    // the assertion.
    std::set<std::string> names = sceneDataStrings("icon");
    ASSERT_FALSE(names.empty());
    for (const char* extra : {"home", "restart", "settings", "sound", "arrow-left", "arrow-right", "cart", "close"}) names.insert(extra);
    for (const std::string& name : names) {
        const qb::IconDrawing* icon = qb::findIcon(name);
        // An assertion and not an expectation, because the pointer is dereferenced right after it.
        ASSERT_NE(icon, nullptr) << "no icon named '" << name << "'";
        EXPECT_FALSE(icon->empty()) << name;
        for (const qb::IconPart& part : *icon) {
            EXPECT_GE(part.polygon.size(), 3u) << name;
            EXPECT_TRUE(convex(part.polygon)) << name;
            for (const auto& p : part.polygon) {
                // Points are shares of the icon's square; the margin of 0.01 allows for rounding
                // in computed corners.
                EXPECT_TRUE(p.x >= -0.01f && p.x <= 1.01f && p.y >= -0.01f && p.y <= 1.01f) << name << " " << p.x << "," << p.y;
            }
        }
    }
    EXPECT_EQ(qb::findIcon("unicorn"), nullptr);
}

} // namespace
