// The looks kept placed between frames: whatever the world tells after they were placed (a look
// attached or gone, an object switched off or on, moved or hung elsewhere, a level switched on
// in play) shows in the very next frame's drawing, read here from its baked triangles.
#include "support/EngineFixture.h"

#include "frontend/SceneBake.h"
#include "frontend/SceneLooks.h"

#include "platform/Look.h"

#include <algorithm>
#include <cmath>

using qb::Json;
using qb::ObjectId;
using qb::Vec3;

namespace {

// One corner of a drawn triangle, as drawn() hands it to boxDrawn(). The colour is that of the
// triangle's third vertex, so it can differ from the one stored with the vertex at this position.
struct Corner {
    Vec3 at;
    std::uint32_t color;
};

class SceneLooksCache : public EngineFixture {
protected:
    // A camera at the origin looking down +z, and a red crate 20 m ahead of it.
    void SetUp() override {
        startEngine();
        // The order of the objects matters: crate() and cart() pick them out of roots by index, 1
        // and 2, and the camera is roots[0].
        roots = loadJson(Json::parse(R"({"objects": [
          {"name": "Camera", "components": {"camera": {"fov": 60}}},
          {"name": "Crate", "position": [0, 0, 20], "components": {"look": {"shapes": [{"color": "#ff0000"}]}}},
          {"name": "Cart", "position": [6, 0, 30]}]})"));
        looks = std::make_unique<qb::SceneLooks>(engine->world(), meshes);
        // Draws one frame before any test body runs, so that what a test changes comes after the
        // crate was placed and not before.
        drawn();
    }
    // looks was built on the engine's world, so it goes before the base fixture tears down.
    void TearDown() override {
        looks.reset();
        EngineFixture::TearDown();
    }

    // The corners of every triangle the next frame draws, still and moving alike, each with the
    // colour its triangle is filled with.
    std::vector<Corner> drawn() {
        qb::SceneFrame frame;
        looks->collect({}, 0, frame);
        qb::BakedScene baked;
        qb::bakeScene(frame, meshes, baked);
        std::vector<Corner> out;
        for (std::size_t i = 0; i < baked.triangles.size(); ++i) {
            // Rounds i down to the start of its triangle and takes the third index from there: for
            // i = 7 that is 7 - 1 + 2 = 8, the last corner of the triangle at 6 to 8. A flat
            // triangle takes its colour from that corner alone; the other two may carry the
            // colours of neighbouring faces.
            const std::uint32_t filled = baked.vertices.at(baked.triangles[i - i % 3 + 2]).color;
            out.push_back({baked.vertices.at(baked.triangles[i]).position, filled});
        }
        return out;
    }
    // Whether a unit box of `color` centred at `centre` is drawn: a face of it, in that face's light.
    bool boxDrawn(const std::vector<Corner>& corners, Vec3 centre, qb::Color color) {
        // The six packed colours such a box can show, one for each outward normal, worked out with
        // the same lighting and sun as the drawing. The world axes serve as normals because no
        // test here turns a box.
        std::vector<std::uint32_t> faces;
        for (const Vec3 n : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, -1, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
            faces.push_back(qb::packColor(qb::litFace(color, n, qb::sunDirection())));
        }
        return std::any_of(corners.begin(), corners.end(), [&](const Corner& c) {
            const Vec3 off = c.at - centre;
            // A corner of the box lies half a metre from the centre on all three axes. For a
            // centre of {0, 0, 20}, the corner {0.5, -0.5, 19.5} is off by {0.5, -0.5, -0.5} and
            // passes.
            const bool onCorner = std::fabs(std::fabs(off.x) - 0.5f) < 1e-4f && std::fabs(std::fabs(off.y) - 0.5f) < 1e-4f &&
                                  std::fabs(std::fabs(off.z) - 0.5f) < 1e-4f;
            // The colour has to match too, so a box of another colour at the same place is not
            // taken for this one. A single matching corner is enough.
            return onCorner && std::find(faces.begin(), faces.end(), c.color) != faces.end();
        });
    }
    // Draws a new frame on each call, which also counts towards an object settling. To check
    // several things in one and the same frame, call drawn() once and use the overload that takes
    // its corners.
    bool boxDrawn(Vec3 centre, qb::Color color = {1, 0, 0, 1}) { return boxDrawn(drawn(), centre, color); }
    // Attaches a look of one default shape in the given colour, which boxDrawn() expects to be a
    // unit box around the object. Returns the id it was given, so that creating an object and
    // dressing it fit in one expression.
    ObjectId withBox(ObjectId id, qb::Color color) {
        auto look = std::make_unique<qb::Look>();
        qb::Shape box;
        box.color = color;
        look->shapes = std::vector<qb::Shape>{box};
        engine->attach(id, std::move(look));
        return id;
    }

    // Declared before looks, which is built from it: members go in reverse order, so the meshes
    // outlast it.
    const qb::ShapeMeshes meshes = qb::allShapeMeshes();
    std::vector<ObjectId> roots;
    std::unique_ptr<qb::SceneLooks> looks;
    ObjectId crate() const { return roots[1]; }
    ObjectId cart() const { return roots[2]; }
};

constexpr qb::Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

TEST_F(SceneLooksCache, AStillLookIsPlacedOnceAndDrawnFromThere) {
    EXPECT_TRUE(boxDrawn({0, 0, 20}));
    // Only the crate has a look; the camera and the cart add nothing to the count.
    EXPECT_EQ(looks->stillShapes(), 1u);
    EXPECT_EQ(looks->movingObjects(), 0u);
}

TEST_F(SceneLooksCache, ALookAttachedOrDestroyedOnceTheOthersArePlacedShowsOrGoesInTheNextFrame) {
    withBox(cart(), kBlue);
    EXPECT_TRUE(boxDrawn({6, 0, 30}, kBlue));
    engine->world().destroyNow(crate());
    // Both checks below read this one frame, so the crate has to be gone in the same drawing that
    // still shows the cart's box.
    const auto corners = drawn();
    EXPECT_FALSE(boxDrawn(corners, {0, 0, 20}, kRed));
    EXPECT_TRUE(boxDrawn(corners, {6, 0, 30}, kBlue)) << "its neighbour in the same area stays";
    // One shape at first, one attached to the cart, one destroyed with the crate: 1 + 1 - 1 = 1.
    EXPECT_EQ(looks->stillShapes(), 1u);
}

TEST_F(SceneLooksCache, SwitchingAnObjectOrOneAboveItOffAndOnAgainHidesAndShowsItsLook) {
    qb::World& world = engine->world();
    world.setParent(crate(), cart());   // keeps its local pose: now 20 m beyond the cart
    const Vec3 hung{6, 0, 50};
    ASSERT_TRUE(boxDrawn(hung));
    struct Step {
        ObjectId object;
        bool active;
        bool shown;
    };
    // The look shows only while both the crate and the cart are on. The fifth step is the telling
    // one: the cart comes back on, but the crate was switched off meanwhile and stays hidden until
    // its own switch is set.
    for (const Step& step : {Step{crate(), false, false}, Step{crate(), true, true}, Step{cart(), false, false},
                             Step{crate(), false, false}, Step{cart(), true, false}, Step{crate(), true, true}}) {
        world.setActiveSelf(step.object, step.active);
        EXPECT_EQ(boxDrawn(hung), step.shown) << world.get(step.object).name << (step.active ? " on" : " off");
    }
}

TEST_F(SceneLooksCache, AMovedLookIsDrawnWhereItIsEveryFrameAndKeptPlacedAgainOnceItRests) {
    qb::World& world = engine->world();
    // Three metres a frame, clear of where the unit box stood before.
    auto placeAt = [](int step) { return Vec3{0, 0, 20.0f + 3.0f * static_cast<float>(step)}; };
    // The crate stands at z 23, 26 and 29 in turn, with a frame drawn after each move. The place
    // it just left has to be empty, or a placement kept from an earlier frame is still being
    // drawn.
    for (int step = 1; step <= 3; ++step) {
        world.setLocalPosition(crate(), placeAt(step));
        const auto corners = drawn();
        EXPECT_TRUE(boxDrawn(corners, placeAt(step), kRed)) << "step " << step;
        EXPECT_FALSE(boxDrawn(corners, placeAt(step - 1), kRed)) << "step " << step;
    }
    EXPECT_EQ(looks->movingObjects(), 1u);
    EXPECT_EQ(looks->stillShapes(), 0u);
    // No pose changes during these frames. After kSettleFrames of them the crate has to be counted
    // as still again, and no longer as moving.
    for (int frame = 0; frame < qb::SceneLooks::kSettleFrames; ++frame) drawn();
    EXPECT_EQ(looks->movingObjects(), 0u);
    EXPECT_EQ(looks->stillShapes(), 1u);
    EXPECT_TRUE(boxDrawn(placeAt(3)));
}

TEST_F(SceneLooksCache, AParentMovedOrANewParentCarriesThePlacedLookAlong) {
    qb::World& world = engine->world();
    world.setParent(crate(), cart());
    EXPECT_TRUE(boxDrawn({6, 0, 50}));
    // Only the cart's pose is set, yet the crate hanging 20 m beyond it has to follow, from {6, 0,
    // 50} to {-6, 0, 50}.
    world.setLocalPosition(cart(), {-6, 0, 30});
    EXPECT_TRUE(boxDrawn({-6, 0, 50}));
    world.setParent(crate(), {});
    EXPECT_TRUE(boxDrawn({0, 0, 20})) << "back at the root, its local pose is its world pose";
}

// A worked field patch: its unworked look goes off and its worked one, in another colour, on.
TEST_F(SceneLooksCache, APatchThatChangesItsLookShowsTheNewColourInTheNextFrame) {
    qb::World& world = engine->world();
    const ObjectId patch = world.create("Patch");
    world.setLocalPosition(patch, {0, 0, 12});
    // Both children keep their default pose and so stand exactly where the patch does. Colour
    // alone tells which of the two is drawn.
    const ObjectId unworked = withBox(world.create("Unworked", patch), kRed);
    const ObjectId worked = withBox(world.create("Worked", patch), kBlue);
    world.setActiveSelf(worked, false);
    auto corners = drawn();
    ASSERT_TRUE(boxDrawn(corners, {0, 0, 12}, kRed));
    ASSERT_FALSE(boxDrawn(corners, {0, 0, 12}, kBlue));
    // Both switches fall between two frames, so one collect has to take in a look going and
    // another coming at the same spot.
    world.setActiveSelf(unworked, false);
    world.setActiveSelf(worked, true);
    corners = drawn();
    EXPECT_FALSE(boxDrawn(corners, {0, 0, 12}, kRed));
    EXPECT_TRUE(boxDrawn(corners, {0, 0, 12}, kBlue));
}

TEST_F(SceneLooksCache, ALevelSwitchedOnInPlayIsDrawnWithAllItsLooks) {
    qb::World& world = engine->world();
    const ObjectId level = world.create("Level 7");
    world.setActiveSelf(level, false);
    for (int i = 0; i < 40; ++i) {
        const ObjectId patch = world.create("Patch", level);
        // Eight patches to a row, 2 m apart, by whole-number division: i = 13 is column 5 of row
        // 1, at x 5 * 2 - 8 = 2 and z 10 + 2 = 12. The check further down repeats this formula and
        // has to change with it.
        world.setLocalPosition(patch, {static_cast<float>(i % 8) * 2 - 8, 0, 10.0f + static_cast<float>(i / 8) * 2});
        withBox(patch, kBlue);
    }
    // A frame drawn while the level is off, so that switching it on happens in play and not before
    // the first drawing.
    drawn();
    EXPECT_EQ(looks->stillShapes(), 1u) << "only the crate: a level switched off costs nothing";
    world.setActiveSelf(level, true);
    const auto corners = drawn();
    for (int i = 0; i < 40; ++i) {
        const Vec3 at{static_cast<float>(i % 8) * 2 - 8, 0, 10.0f + static_cast<float>(i / 8) * 2};
        EXPECT_TRUE(boxDrawn(corners, at, kBlue)) << "patch " << i;
    }
    // The 40 patches and the crate.
    EXPECT_EQ(looks->stillShapes(), 41u);
}

TEST_F(SceneLooksCache, AnAreaOutOfSightIsCulledWholeAndComesBackInViewOfANewCamera) {
    qb::World& world = engine->world();
    const ObjectId behind = world.create("Behind");
    world.setLocalPosition(behind, {0, 0, -40});
    withBox(behind, kBlue);
    // Collected by hand because drawn() keeps its frame to itself and the culled count is read
    // from it.
    qb::SceneFrame frame;
    looks->collect({}, 0, frame);
    EXPECT_EQ(frame.culled, 1u);
    EXPECT_FALSE(boxDrawn({0, 0, -40}, kBlue));
    // Half a turn makes the camera look down -z. The box behind it comes into view and the crate
    // ahead goes out of it, though neither has moved.
    world.setLocalRotation(roots[0], qb::Quat::fromEuler({0, 180, 0}));
    EXPECT_TRUE(boxDrawn({0, 0, -40}, kBlue));
    EXPECT_FALSE(boxDrawn({0, 0, 20}));
}

} // namespace

TEST_F(SceneLooksCache, ACrateInsideASolidBoxOfItsObjectIsNotDrawnButOneInsideASeeThroughBoxIs) {
    for (const float alpha : {1.0f, 0.5f}) {
        const ObjectId shed = engine->world().create("Shed");
        engine->world().setLocalPosition(shed, {0, 0, 40});
        auto look = std::make_unique<qb::Look>();
        qb::Shape crate, walls;
        crate.color = kRed;
        // Walls and crate share one centre. The corners of the walls lie 1.5 m out on each axis,
        // so boxDrawn() cannot take them for those of the unit crate.
        walls.size = {3, 3, 3};
        walls.color = {0, 0, 1, alpha};
        look->shapes = std::vector<qb::Shape>{crate, walls};
        engine->attach(shed, std::move(look));
        EXPECT_EQ(boxDrawn({0, 0, 40}), alpha < 1) << "walls of alpha " << alpha;
        // Without this the shed of the first pass would still stand at the same spot during the
        // second.
        engine->world().destroyNow(shed);
    }
}
