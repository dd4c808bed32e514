// Faces a solid box of the same object hides from every eye outside it are found once, by level
// of detail; a face on the box's surface, or a box without volume, hides nothing.
#include "frontend/EnclosedFaces.h"
#include "frontend/SceneBake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

using qb::Mat4;
using qb::Quat;
using qb::Shape;
using qb::Vec3;

namespace {

// The turn is about the upright axis and `size` gives full side lengths, so a crate of height 1
// standing on the ground has its centre at 0.5.
Mat4 placed(Vec3 at, Vec3 size, float turnDegrees = 0) { return Mat4::pose(at, Quat::axisAngle(0, 1, 0, turnDegrees), size); }

// The outward slopes of the hidden faces at `detail`, each rounded to whole units.
std::vector<Vec3> hiddenSlopes(const qb::ShapeMesh& mesh, std::uint64_t hidden) {
    // Slopes are taken in the mesh's own space, without the model matrix, so a crate turned by 45
    // degrees still reports whole axes.
    std::vector<Vec3> out;
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        // Bit f of the mask stands for face f, so a mesh's face count must stay within the mask's
        // 64 bits.
        if ((hidden >> f & 1) == 0) continue;
        // firstTriangle counts triangles and the index list holds three entries for each, hence
        // the times 3. One triangle is enough, since a flat face has the same slope all over.
        const std::uint16_t* t = &mesh.triangles[std::size_t{mesh.faces[f].firstTriangle} * 3];
        // The corner order decides the sign: swapping the two edges would turn each slope inward
        // and no expected value would match.
        const Vec3 n = qb::normalize(qb::cross(mesh.corners[t[1]] - mesh.corners[t[0]], mesh.corners[t[2]] - mesh.corners[t[0]]));
        // Rounding removes the float error of normalize, so the exact comparison in std::find
        // below can work.
        out.push_back({std::round(n.x), std::round(n.y), std::round(n.z)});
    }
    return out;
}

struct Case {
    const char* name;
    Shape::Kind kind;
    Mat4 model;
    std::vector<Mat4> boxes;
    std::vector<Vec3> hidden;   // the slopes of the faces hidden, at every level
};

// The count and the lookups together make an exact match: one face too many fails the count, a
// wrong one fails the lookup. This needs the expected slopes of a case to be distinct.
TEST(EnclosedFaces, OnlyFacesWhollyInsideASolidBoxOfTheObjectAreHidden) {
    // The canopy spans heights 2.05 to 2.55 and the stalk 0 to 2.4. The stalk's top lies inside,
    // but its sides start far below the canopy, so they stay visible although their upper ends are
    // covered.
    const Mat4 canopy = placed({0, 2.3f, 0}, {1.7f, 0.5f, 1.7f});
    const Mat4 stalk = placed({0.5f, 1.2f, 0.5f}, {0.25f, 2.4f, 0.25f});
    const std::vector<Vec3> all{{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    // The long crate pair shows that boxes are tested in their own turned frame. Turned alike, 3
    // by 0.5 by 0.3 fits in 4 by 1 by 0.5. Unturned, the crate's end 1.5 from the centre lies
    // about 1.06 across the box, whose half depth is 0.25.
    const std::vector<Case> cases{
        {"a stalk's top within its canopy", Shape::Kind::Cylinder, stalk, {canopy}, {{0, 1, 0}}},
        {"a crate within a bigger crate", Shape::Kind::Box, placed({}, {1, 1, 1}), {placed({}, {3, 3, 3})}, all},
        {"a long crate within a turned box turned alike", Shape::Kind::Box, placed({}, {3, 0.5f, 0.3f}, 45),
         {placed({}, {4, 1, 0.5f}, 45)}, all},
        {"the same crate not turned sticks out", Shape::Kind::Box, placed({}, {3, 0.5f, 0.3f}), {placed({}, {4, 1, 0.5f}, 45)}, {}},
        {"a crate standing on another touches it only", Shape::Kind::Box, placed({0, 0.5f, 0}, {1, 1, 1}),
         {placed({0, -0.5f, 0}, {1, 1, 1})}, {}},
        {"a box is not hidden by itself", Shape::Kind::Box, canopy, {canopy}, {}},
        {"a flat box holds nothing", Shape::Kind::Box, placed({}, {0.5f, 0.5f, 0.5f}), {placed({}, {2, 0, 2})}, {}},
        {"a box from bad data holds nothing", Shape::Kind::Box, placed({}, {0.5f, 0.5f, 0.5f}),
         {placed({}, {std::nanf(""), 2, 2})}, {}},
    };
    const qb::ShapeMeshes meshes = qb::allShapeMeshes();
    for (const Case& c : cases) {
        // Meshes are indexed by shape kind first and level of detail second, so one call to
        // enclosedFaces yields a mask for each level.
        const auto& levels = meshes[static_cast<std::size_t>(c.kind)];
        const qb::FaceMasks masks = qb::enclosedFaces(levels, c.model, c.boxes);
        for (std::size_t detail = 0; detail < qb::kDetailLevels; ++detail) {
            const std::vector<Vec3> slopes = hiddenSlopes(levels[detail], masks[detail]);
            EXPECT_EQ(slopes.size(), c.hidden.size()) << c.name << " at level " << detail;
            for (const Vec3& slope : c.hidden) {
                EXPECT_NE(std::find(slopes.begin(), slopes.end(), slope), slopes.end()) << c.name << " at level " << detail;
            }
        }
    }
}

TEST(EnclosedFaces, TheBakeLeavesTheHiddenFacesOut) {
    const qb::ShapeMeshes meshes = qb::allShapeMeshes();
    const Mat4 stalk = placed({0.5f, 1.2f, 0.5f}, {0.25f, 2.4f, 0.25f});
    qb::ShapeInstance shape{stalk, {0.4f, 0.6f, 0.2f, 1}};
    for (std::size_t detail = 0; detail < qb::kDetailLevels; ++detail) {
        shape.detail = detail;
        shape.hidden = {};
        qb::SceneFrame frame;
        frame.shapes[static_cast<std::size_t>(Shape::Kind::Cylinder)].push_back(shape);
        qb::BakedScene whole, less;
        qb::bakeScene(frame, meshes, whole);
        // The mask goes on the frame's own copy after the first bake, so the two bakes differ in
        // nothing else.
        frame.shapes[static_cast<std::size_t>(Shape::Kind::Cylinder)][0].hidden =
            qb::enclosedFaces(meshes[static_cast<std::size_t>(Shape::Kind::Cylinder)], stalk, std::vector{placed({0, 2.3f, 0}, {1.7f, 0.5f, 1.7f})});
        qb::bakeScene(frame, meshes, less);
        constexpr std::array<std::size_t, qb::kDetailLevels> kSides{12, 8, 4};
        // A cap with n sides is a fan of n - 2 triangles, so the levels lose 10, 6 and 2. The
        // triangle list holds three indices each, hence the division.
        EXPECT_EQ(whole.triangles.size() / 3 - less.triangles.size() / 3, kSides[detail] - 2) << "the top's fan, at level " << detail;
        for (std::size_t t = 0; t < less.triangles.size(); t += 3) {
            // The stalk's top is at 1.2 + 2.4 / 2 = 2.4, and 2.39 leaves room for rounding. A side
            // triangle has a corner at the bottom, so three high corners mean a piece of the top.
            const bool onTop = std::all_of(&less.triangles[t], &less.triangles[t] + 3, [&](std::uint32_t i) { return less.vertices[i].position.y > 2.39f; });
            EXPECT_FALSE(onTop) << "at level " << detail;
        }
    }
}

} // namespace
