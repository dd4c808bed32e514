// What the renderer is handed each frame: every shape of every active look at its world pose,
// the first active camera, and nothing that lies outside its view.
#include "support/EngineFixture.h"
#include "support/MenuFixture.h"

#include "frontend/SceneFrame.h"
#include "frontend/SceneLooks.h"

#include "platform/Look.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

using qb::Json;
using qb::ObjectId;
using qb::Shape;
using qb::Vec3;

namespace {

class SceneFrameCollect : public EngineFixture {
protected:
    void SetUp() override {
        startEngine();
        looks = std::make_unique<qb::SceneLooks>(engine->world(), meshes);
    }
    void TearDown() override {
        looks.reset();
        EngineFixture::TearDown();
    }

    qb::SceneFrame collect(const qb::ViewSettings& settings = {}, double clock = 0) {
        qb::SceneFrame frame;
        looks->collect(settings, clock, frame);
        return frame;
    }
    ObjectId find(std::string_view path) { return objectAt(engine->world(), path).id(); }
    const std::vector<qb::ShapeInstance>& boxes(const qb::SceneFrame& frame) {
        return frame.shapes[static_cast<std::size_t>(Shape::Kind::Box)];
    }

    const qb::ShapeMeshes meshes = qb::allShapeMeshes();
    std::unique_ptr<qb::SceneLooks> looks;
};

void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(SceneFrameCollect, ShapesSitAtTheWorldPoseOfTheirObjectAsTheWorldComputesIt) {
    loadJson(Json::parse(R"({"objects": [
      {"name": "Cart", "position": [3, 0, 4], "euler": [0, 90, 0], "scale": [2, 2, 2], "children": [
        {"name": "Crate", "position": [1, 0.5, 0], "euler": [0, 0, 30], "scale": [1, 3, 1], "components": {"look": {"shapes": [
          {"kind": "box", "size": [0.5, 1, 2], "offset": [0, 1, 0], "euler": [0, 45, 0], "color": "#ff0000"},
          {"kind": "sphere", "offset": [1, 0, 0]}]}}}]}]})"));
    ObjectId crate = find("Cart/Crate");
    const qb::World& world = engine->world();
    Vec3 position = world.worldPosition(crate), scale = world.worldScale(crate);
    qb::Quat rotation = world.worldRotation(crate);
    auto placed = [&](const Vec3& local) { return position + rotation.rotate({local.x * scale.x, local.y * scale.y, local.z * scale.z}); };

    qb::SceneFrame frame = collect();
    ASSERT_EQ(boxes(frame).size(), 1u);
    const qb::ShapeInstance& box = boxes(frame)[0];
    expectNear(box.model.transformPoint({0, 0, 0}), placed({0, 1, 0}));
    // The box's own corner: its size, then its turn, then the object's pose.
    Vec3 corner = Vec3{0, 1, 0} + qb::Quat::fromEuler({0, 45, 0}).rotate({0.25f, 0.5f, 1});
    expectNear(box.model.transformPoint({0.5f, 0.5f, 0.5f}), placed(corner));
    EXPECT_EQ(box.color, (qb::Color{1, 0, 0, 1}));
    ASSERT_EQ(frame.shapes[static_cast<std::size_t>(Shape::Kind::Sphere)].size(), 1u);
    expectNear(frame.shapes[static_cast<std::size_t>(Shape::Kind::Sphere)][0].model.transformPoint({}), placed({1, 0, 0}));
}

TEST_F(SceneFrameCollect, InactiveObjectsAndEverythingBelowThemAreLeftOut) {
    loadJson(Json::parse(R"({"objects": [
      {"name": "Shed", "active": false, "components": {"look": {"shapes": [{}]}},
       "children": [{"name": "Door", "components": {"look": {"shapes": [{}]}}}]},
      {"name": "Yard", "children": [{"name": "Gate", "active": false, "components": {"look": {"shapes": [{}]}}},
                                    {"name": "Post", "components": {"look": {"shapes": [{}, {}]}}}]}]})"));
    EXPECT_EQ(collect().drawn(), 2u) << "only the post's two shapes";
    qb::SceneObject(find("Shed")).setActive(true);
    EXPECT_EQ(collect().drawn(), 4u);
}

TEST_F(SceneFrameCollect, TheFirstActiveCameraGivesTheView) {
    loadJson(Json::parse(R"({"objects": [
      {"name": "Garage camera", "active": false, "components": {"camera": {"fov": 40}}},
      {"name": "Rig", "position": [0, 2, 0], "children": [
        {"name": "Main camera", "position": [0, 3, -10], "euler": [15, 0, 0], "components": {"camera": {"fov": 55, "background": "#102030"}}}]},
      {"name": "Spare camera", "components": {"camera": {"fov": 90}}}]})"));
    qb::SceneFrame frame = collect();
    ASSERT_TRUE(frame.camera);
    EXPECT_EQ(frame.camera->fieldOfView, 55);
    expectNear(frame.camera->position, {0, 5, -10});
    EXPECT_NEAR(frame.camera->background.b, 0x30 / 255.0f, 1e-3f);
}

// The camera stands at the origin looking down +z.
TEST_F(SceneFrameCollect, ShapesOutsideTheViewAreCulledAndBigOnesReachingIntoItKept) {
    loadJson(Json::parse(R"({"objects": [
      {"name": "Camera", "components": {"camera": {"fov": 60}}},
      {"name": "Ahead", "position": [0, 0, 20], "components": {"look": {"shapes": [{}]}}},
      {"name": "Behind", "position": [0, 0, -20], "components": {"look": {"shapes": [{}]}}},
      {"name": "Far left", "position": [-200, 0, 20], "components": {"look": {"shapes": [{}]}}},
      {"name": "Beyond the haze", "position": [0, 0, 2000], "components": {"look": {"shapes": [{}]}}},
      {"name": "Long wall", "position": [0, 0, -30], "components": {"look": {"shapes": [{"size": [1, 4, 80]}]}}},
      {"name": "At the eye", "components": {"look": {"shapes": [{"size": [1, 1, 1]}]}}}]})"));
    qb::SceneFrame frame = collect();
    EXPECT_EQ(frame.culled, 3u);
    std::vector<float> kept;
    for (const auto& box : boxes(frame)) kept.push_back(box.model.transformPoint({}).z);
    // In any order: the renderer puts them nearest first.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<float>{-30, 0, 20}));
}

TEST_F(SceneFrameCollect, ShapesTooSmallToSeeAreCulledAndTheSameShapesNearByKept) {
    // A 5 cm pebble: some pixels across at 10 m on a 720-pixel view, under one at 100 m.
    loadJson(Json::parse(R"({"objects": [
      {"name": "Camera", "components": {"camera": {"fov": 60}}},
      {"name": "Near pebble", "position": [0, 0, 10], "components": {"look": {"shapes": [{"size": [0.05, 0.05, 0.05]}]}}},
      {"name": "Far pebble", "position": [0, 0, 100], "components": {"look": {"shapes": [{"size": [0.05, 0.05, 0.05]}]}}},
      {"name": "Far barn", "position": [0, 0, 100], "components": {"look": {"shapes": [{"size": [8, 6, 10]}]}}}]})"));
    qb::SceneFrame frame = collect();
    EXPECT_EQ(frame.culled, 1u);
    ASSERT_EQ(boxes(frame).size(), 2u);
    EXPECT_FLOAT_EQ(boxes(frame)[0].model.at(0, 0), 0.05f) << "the near pebble stays";
    qb::ViewSettings big;
    big.pixelsHigh = 4320;
    frame = collect(big);
    EXPECT_EQ(frame.culled, 0u) << "on a screen that tall the far pebble shows";
}

// The camera stands at the origin looking down +z; a 720-pixel view of 60 degrees.
TEST_F(SceneFrameCollect, RoundShapesFarAwayGetFewerSidesJudgedByTheirWidthAcross) {
    loadJson(Json::parse(R"({"objects": [
      {"name": "Camera", "components": {"camera": {"fov": 60}}},
      {"name": "Near stalk", "position": [0, 0, 13], "components": {"look": {"shapes": [{"kind": "cylinder", "size": [0.3, 3, 0.3]}]}}},
      {"name": "Far stalk", "position": [0, 0, 80], "components": {"look": {"shapes": [{"kind": "cylinder", "size": [0.3, 3, 0.3]}]}}},
      {"name": "Far tank", "position": [0, 0, 80], "components": {"look": {"shapes": [{"kind": "cylinder", "size": [6, 3, 6]}]}}},
      {"name": "Far tree", "position": [0, 0, 80], "components": {"look": {"shapes": [{"kind": "sphere", "size": [1, 6, 1]}]}}}]})"));
    qb::SceneFrame frame = collect();
    std::vector<std::size_t> cylinders;
    for (const auto& shape : frame.shapes[static_cast<std::size_t>(Shape::Kind::Cylinder)]) cylinders.push_back(shape.detail);
    // The stalks are 3 m tall but 14 and 2 pixels wide; the tank is some 46 pixels wide.
    EXPECT_EQ(cylinders, (std::vector<std::size_t>{1, 2, 0}));
    ASSERT_EQ(frame.shapes[static_cast<std::size_t>(Shape::Kind::Sphere)].size(), 1u);
    EXPECT_EQ(frame.shapes[static_cast<std::size_t>(Shape::Kind::Sphere)][0].detail, 0u) << "a ball is as wide as its longest axis";
    qb::ViewSettings coarser;
    coarser.detailCoarsening = 3;
    frame = collect(coarser);
    cylinders.clear();
    for (const auto& shape : frame.shapes[static_cast<std::size_t>(Shape::Kind::Cylinder)]) cylinders.push_back(shape.detail);
    EXPECT_EQ(cylinders, (std::vector<std::size_t>{2, 2, 1})) << "judged as if a third as wide";
}

TEST_F(SceneFrameCollect, WithoutACameraNothingIsCulled) {
    loadJson(Json::parse(R"({"objects": [{"name": "Behind", "position": [0, 0, -5000], "components": {"look": {"shapes": [{}]}}}]})"));
    qb::SceneFrame frame = collect();
    EXPECT_FALSE(frame.camera);
    EXPECT_EQ(frame.drawn(), 1u);
}

TEST_F(SceneFrameCollect, APoseThatIsNotANumberDrawsNothingInsteadOfGarbage) {
    auto roots = loadJson(Json::parse(R"({"objects": [
      {"name": "Lost", "components": {"look": {"shapes": [{}]}}},
      {"name": "Fine", "components": {"look": {"shapes": [{}]}}}]})"));
    engine->world().get(roots[0]).localPosition.x = std::numeric_limits<float>::quiet_NaN();
    qb::SceneFrame frame = collect();
    ASSERT_EQ(frame.drawn(), 1u);
    EXPECT_EQ(boxes(frame)[0].model.transformPoint({}).x, 0);
}

TEST_F(SceneFrameCollect, ALookThatSpinsTurnsAboutItsObjectsUpAxisWithTheClockAndItsPoseStays) {
    auto roots = loadJson(Json::parse(R"({"objects": [
      {"name": "Stand", "position": [4, 0.3, 0], "euler": [0, 35, 0], "components": {"look": {"spin": 15, "shapes": [
        {"size": [2, 1, 4], "offset": [0, 0.5, 1]}]}}}]})"));
    auto boxAt = [&](double clock) { return boxes(collect({}, clock)).at(0).model; };
    const Vec3 poseBefore = engine->world().worldPosition(roots[0]);
    // Six seconds at 15 degrees a second: a quarter turn more than it stands at.
    const qb::Mat4 still = boxAt(0), turned = boxAt(6);
    const qb::Quat quarter = qb::Quat::fromEuler({0, 35 + 90, 0});
    expectNear(turned.transformPoint({}), Vec3{4, 0.3f, 0} + quarter.rotate({0, 0.5f, 1}));
    expectNear(still.transformPoint({}), Vec3{4, 0.3f, 0} + qb::Quat::fromEuler({0, 35, 0}).rotate({0, 0.5f, 1}));
    expectNear(boxAt(6 + 24 * 1000).transformPoint({}), turned.transformPoint({}));   // a thousand turns on, the same
    expectNear(engine->world().worldPosition(roots[0]), poseBefore);
    EXPECT_EQ(engine->world().worldRotation(roots[0]).y, qb::Quat::fromEuler({0, 35, 0}).y) << "only the picture turns";
}

TEST_F(SceneFrameCollect, ACameraWithAnImpossibleFieldOfViewStillGivesAFiniteView) {
    for (float fov : {0.0f, -30.0f, 180.0f, std::numeric_limits<float>::infinity()}) {
        qb::CameraView camera{.fieldOfView = fov};
        qb::Mat4 vp = qb::viewProjection(camera, {});
        for (float v : vp.m) EXPECT_TRUE(std::isfinite(v)) << "fov " << fov;
    }
}

// The real game: what turns as drawn, seen by collecting one moment twice at two clocks.
class SceneFrameOfTheGame : public MenuFixture {
protected:
    std::size_t shapesTurnedBy(double seconds) {
        const qb::ShapeMeshes meshes = qb::allShapeMeshes();
        qb::SceneLooks looks(engine->world(), meshes);
        qb::SceneFrame now, later;
        looks.collect({}, 0, now);
        looks.collect({}, seconds, later);
        std::size_t turned = 0;
        for (std::size_t kind = 0; kind < qb::kShapeKindCount; ++kind) {
            EXPECT_EQ(now.shapes[kind].size(), later.shapes[kind].size());
            for (std::size_t i = 0; i < std::min(now.shapes[kind].size(), later.shapes[kind].size()); ++i) {
                turned += now.shapes[kind][i].model.m != later.shapes[kind][i].model.m;
            }
        }
        return turned;
    }
};

TEST_F(SceneFrameOfTheGame, TheGaragesTurntableAndTheTractorOnItTurnAndNothingInALevelDoes) {
    startMenu();
    const std::size_t turntable = at("Garage/Turntable").get<qb::Look>().shapes.size();
    const std::size_t tractor = at("Garage/Tractors/Tractor 1").get<qb::Look>().shapes.size();
    EXPECT_EQ(shapesTurnedBy(4), turntable + tractor);

    engine->requestLoad("GamePlay");
    frames(3, kFrame);
    ASSERT_EQ(engine->currentScene(), "GamePlay");
    EXPECT_EQ(shapesTurnedBy(4), 0u);
}

} // namespace
