// Shadows on the ground under the looks that cast them, placed from what the window is told:
// a look attached or removed, a pose set on the object or above it.
#include "support/EngineFixture.h"

#include "frontend/ShadowCasters.h"

#include "platform/Look.h"
#include "platform/SceneObject.h"

#include <cmath>
#include <limits>

using qb::Json;
using qb::SceneObject;
using qb::Vec3;

namespace {

class ShadowCastersScene : public EngineFixture {
protected:
    // The test data's tractor model casts a shadow; its crop does not.
    void SetUp() override {
        startEngine();
        roots = loadJson(Json::parse(R"({"objects": [
          {"name": "Yard", "position": [10, 0, 0], "children": [
            {"name": "Tractor", "position": [5, 0, 2], "euler": [0, 90, 0], "components": {"look": {"model": "tractor_red"}}}]},
          {"name": "Crop", "position": [0, 0, 4], "components": {"look": {"model": "crop"}}}]})"));
        tractor = SceneObject(engine->world().findChild(roots[0], "Tractor"));
    }
    std::vector<std::array<Vec3, 4>> shadows(qb::ShadowCasters& casters, double clock = 0) {
        qb::SoftQuads quads;
        casters.draw(clock, {}, 1000, quads);
        std::vector<std::array<Vec3, 4>> out;
        for (std::size_t i = 0; i + 3 < quads.vertices.size(); i += 4) {
            out.push_back({quads.vertices[i].position, quads.vertices[i + 1].position, quads.vertices[i + 2].position,
                           quads.vertices[i + 3].position});
        }
        return out;
    }
    static Vec3 middle(const std::array<Vec3, 4>& quad) { return (quad[0] + quad[2]) * 0.5f; }

    std::vector<qb::ObjectId> roots;
    SceneObject tractor;
};

TEST_F(ShadowCastersScene, AShadowLiesFlatOnTheGroundUnderItsCasterAndNothingElseCastsOne) {
    qb::ShadowCasters casters(engine->world());   // made after the scene: takes in what is there
    EXPECT_EQ(casters.casters(), 1u) << "the crop casts none";
    const auto drawn = shadows(casters);
    ASSERT_EQ(drawn.size(), 1u);
    // At the foot of its look: the test tractor's box reaches half a metre below its object.
    for (const Vec3& corner : drawn[0]) EXPECT_NEAR(corner.y, -0.5f + qb::ShadowCasters::kLift, 1e-4f);
    // Around the tractor (at x 15, z 2), pushed a little away from the sun.
    const Vec3 at = middle(drawn[0]);
    EXPECT_NEAR(at.x, 15, 1.0f);
    EXPECT_NEAR(at.z, 2, 1.0f);
    // Turned with it: its long side (the model is 3 long in z) now runs along x.
    EXPECT_GT(std::abs(drawn[0][1].x - drawn[0][0].x) + std::abs(drawn[0][2].x - drawn[0][1].x),
              std::abs(drawn[0][1].z - drawn[0][0].z) + std::abs(drawn[0][2].z - drawn[0][1].z));
}

TEST_F(ShadowCastersScene, AShadowFollowsPosesSetOnItsObjectOrAboveAndIsNotPlacedAgainWhileStill) {
    qb::ShadowCasters casters(engine->world());
    const Vec3 before = middle(shadows(casters).at(0));
    const std::size_t placed = casters.placements();
    shadows(casters);
    SceneObject(roots[1]).setLocalPosition({-50, 0, 9});
    shadows(casters);
    EXPECT_EQ(casters.placements(), placed) << "nothing moved above the tractor";

    tractor.setLocalPosition({5, 0, 6});
    Vec3 moved = middle(shadows(casters).at(0));
    EXPECT_NEAR(moved.x - before.x, 0, 1e-3f);
    EXPECT_NEAR(moved.z - before.z, 4, 1e-3f);

    SceneObject(roots[0]).setLocalPosition({-10, 0, 0});
    moved = middle(shadows(casters).at(0));
    EXPECT_NEAR(moved.x - before.x, -20, 1e-3f) << "its parent moved";
    EXPECT_EQ(casters.placements(), placed + 2);
}

TEST_F(ShadowCastersScene, HiddenCastersCastNothingAndRemovedOnesAreForgotten) {
    qb::ShadowCasters casters(engine->world());
    SceneObject(roots[0]).setActive(false);
    EXPECT_TRUE(shadows(casters).empty());
    SceneObject(roots[0]).setActive(true);
    EXPECT_EQ(shadows(casters).size(), 1u);

    // One attached later is learnt at once.
    auto look = std::make_unique<qb::Look>();
    look->shadow = true;
    look->shapes = std::vector<qb::Shape>{qb::Shape{}};
    engine->attach(roots[1], std::move(look));
    EXPECT_EQ(shadows(casters).size(), 2u);

    tractor.destroy();
    frames(1);
    EXPECT_EQ(casters.casters(), 1u);
    EXPECT_EQ(shadows(casters).size(), 1u);
}

TEST_F(ShadowCastersScene, ALookThatTurnsAsDrawnTurnsItsShadowWithTheClock) {
    qb::ShadowCasters casters(engine->world());
    tractor.get<qb::Look>().spin = 90;
    const auto still = shadows(casters, 0).at(0);
    const auto turned = shadows(casters, 1).at(0);
    EXPECT_NEAR((middle(turned) - middle(still)).length(), 0, 0.6f) << "it turns where it stands";
    EXPECT_GT((turned[0] - still[0]).length(), 1) << "a quarter turn later its corners are elsewhere";

    // A clock or a spin from bad data leaves it unturned, never broken.
    tractor.get<qb::Look>().spin = std::numeric_limits<float>::infinity();
    const auto drawn = shadows(casters, 5);
    ASSERT_EQ(drawn.size(), 1u);
    for (const Vec3& corner : drawn[0]) EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.z));
}

} // namespace
