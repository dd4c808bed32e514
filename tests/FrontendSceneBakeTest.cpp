// The frame's shapes baked into one world-space vertex list for a single draw call.
#include "frontend/SceneBake.h"

#include <gtest/gtest.h>

using qb::Shape;
using qb::Vec3;

namespace {

qb::SceneFrame frameWith(Shape::Kind kind, const qb::Mat4& model, qb::Color color) {
    qb::SceneFrame frame;
    frame.shapes[static_cast<std::size_t>(kind)].push_back({model, color});
    return frame;
}

Vec3 facing(const qb::BakedScene& baked, std::size_t triangle) {
    const Vec3& a = baked.vertices[baked.triangles[triangle * 3]].position;
    const Vec3& b = baked.vertices[baked.triangles[triangle * 3 + 1]].position;
    const Vec3& c = baked.vertices[baked.triangles[triangle * 3 + 2]].position;
    return qb::cross(b - a, c - a);
}

// The colour a triangle is filled with: its last corner's, as flat colours are taken.
std::uint32_t filledWith(const qb::BakedScene& baked, std::size_t triangle) { return baked.vertices[baked.triangles[triangle * 3 + 2]].color; }

std::uint32_t lit(qb::Color color, Vec3 normal) { return qb::packColor(qb::litFace(color, qb::normalize(normal), qb::sunDirection())); }

TEST(SceneBakeList, ShapesLandAtTheirWorldCornersWithTheirColourAndTheirOwnIndices) {
    const auto meshes = qb::allShapeMeshes();
    qb::SceneFrame frame = frameWith(Shape::Kind::Box, qb::Mat4::pose({10, 0, 0}, {}, {2, 2, 2}), {1, 0.5f, 0, 1});
    frame.shapes[static_cast<std::size_t>(Shape::Kind::Plane)].push_back({qb::Mat4::pose({0, 1, 0}, {}, {4, 1, 4}), {0, 0, 1, 1}});
    qb::BakedScene baked;
    qb::bakeScene(frame, meshes, baked);
    const auto& box = meshes[static_cast<std::size_t>(Shape::Kind::Box)][0];
    const auto& plane = meshes[static_cast<std::size_t>(Shape::Kind::Plane)][0];
    ASSERT_EQ(baked.vertices.size(), box.corners.size() + plane.corners.size());
    ASSERT_EQ(baked.triangles.size(), box.triangles.size() + plane.triangles.size());
    for (std::size_t i = 0; i < box.corners.size(); ++i) EXPECT_EQ(baked.vertices[i].position, (Vec3{10, 0, 0} + box.corners[i] * 2));
    for (std::size_t t = 0; t < box.triangles.size() / 3; ++t) {
        EXPECT_EQ(filledWith(baked, t), lit({1, 0.5f, 0, 1}, facing(baked, t))) << "triangle " << t << " in its face's light";
    }
    for (std::size_t i = box.triangles.size(); i < baked.triangles.size(); ++i) {
        EXPECT_GE(baked.triangles[i], box.corners.size()) << "the plane's triangles use the plane's corners";
    }
}

TEST(SceneBakeList, SeenByACameraTheNearestShapesComeFirst) {
    const auto meshes = qb::allShapeMeshes();
    qb::SceneFrame frame = frameWith(Shape::Kind::Box, qb::Mat4::pose({0, 0, 50}, {}, {1, 1, 1}), {1, 0, 0, 1});
    frame.shapes[static_cast<std::size_t>(Shape::Kind::Box)].push_back({qb::Mat4::pose({0, 0, 30}, {}, {1, 1, 1}), {0, 1, 0, 1}});
    frame.shapes[static_cast<std::size_t>(Shape::Kind::Plane)].push_back({qb::Mat4::pose({0, 0, 5}, {}, {1, 1, 1}), {0, 0, 1, 1}});
    frame.camera = qb::CameraView{};
    qb::BakedScene baked;
    qb::bakeScene(frame, meshes, baked);
    const std::size_t plane = meshes[static_cast<std::size_t>(Shape::Kind::Plane)][0].corners.size();
    const std::size_t box = meshes[static_cast<std::size_t>(Shape::Kind::Box)][0].corners.size();
    ASSERT_EQ(baked.vertices.size(), plane + 2 * box);
    // The plane lies edge-on to the eye and is kept; each box shows only its near face.
    ASSERT_EQ(baked.triangles.size(), 3u * (2 + 2 + 2));
    EXPECT_EQ(filledWith(baked, 0), lit({0, 0, 1, 1}, {0, 1, 0}));
    EXPECT_EQ(filledWith(baked, 2), lit({0, 1, 0, 1}, {0, 0, -1}));
    EXPECT_EQ(filledWith(baked, 4), lit({1, 0, 0, 1}, {0, 0, -1}));
    EXPECT_EQ(baked.triangles.front(), meshes[static_cast<std::size_t>(Shape::Kind::Plane)][0].triangles.front()) << "indices follow";
}

TEST(SceneBakeList, AMirroredShapeKeepsItsFacesTurnedOutwards) {
    const auto meshes = qb::allShapeMeshes();
    qb::BakedScene plain, mirrored;
    qb::bakeScene(frameWith(Shape::Kind::Wedge, qb::Mat4::pose({}, {}, {1, 1, 1}), {}), meshes, plain);
    qb::bakeScene(frameWith(Shape::Kind::Wedge, qb::Mat4::pose({}, {}, {-1, 1, 1}), {}), meshes, mirrored);
    ASSERT_EQ(plain.triangles.size(), mirrored.triangles.size());
    for (std::size_t t = 0; t < plain.triangles.size() / 3; ++t) {
        const Vec3& a = mirrored.vertices[mirrored.triangles[t * 3]].position;
        EXPECT_GT(qb::dot(facing(mirrored, t), a), -1e-5f) << "triangle " << t << " turned inwards";
    }
}

// Faces turned away from the eye are left out before the GPU sees them, mirrored or not; what is
// kept faces the eye.
TEST(SceneBakeList, SeenByACameraOnlyTheFacesTurnedToItAreKept) {
    const auto meshes = qb::allShapeMeshes();
    for (const Vec3 scale : {Vec3{1, 1, 1}, Vec3{-1, 1, 1}}) {
        qb::SceneFrame frame = frameWith(Shape::Kind::Box, qb::Mat4::pose({3, 3, 10}, {}, scale), {1, 1, 1, 1});
        qb::BakedScene all;
        qb::bakeScene(frame, meshes, all);
        EXPECT_EQ(all.triangles.size(), 36u) << "without a camera every face is kept";
        frame.camera = qb::CameraView{};
        qb::BakedScene seen;
        qb::bakeScene(frame, meshes, seen);
        ASSERT_EQ(seen.triangles.size(), 3u * 6) << "the near, left and bottom faces of a box up, right and ahead";
        for (std::size_t t = 0; t < seen.triangles.size() / 3; ++t) {
            const Vec3& corner = seen.vertices[seen.triangles[t * 3]].position;
            EXPECT_GT(qb::dot(facing(seen, t), Vec3{} - corner), 0) << "triangle " << t << " faces away";
        }
    }
}

TEST(SceneBakeList, ColoursPackAsBytesAndOutOfRangeChannelsAreClamped) {
    EXPECT_EQ(qb::packColor({1, 0, 0, 1}), 0xFF0000FFu);
    EXPECT_EQ(qb::packColor({0, 0, 1, 0.5f}), 0x80FF0000u);
    EXPECT_EQ(qb::packColor({2, -1, std::numeric_limits<float>::quiet_NaN(), 1}), 0xFF0000FFu);
}

} // namespace
