// The unit meshes of the look shapes and the matrices that place them.
#include "frontend/Mat4.h"
#include "frontend/ShapeMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

using qb::Shape;
using qb::Vec3;

namespace {

// Compares each axis on its own, within 1e-4, and lets the test go on after a miss. A coordinate
// that is not a number fails, since it is near nothing.
void expectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// One row of the parametrised tests. The name serves both the test's name and its printed value,
// and closed chooses between the checks for a solid and those for the flat plane.
struct KindCase {
    Shape::Kind kind;
    const char* name;
    bool closed;   // every kind but the plane encloses its volume
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KindCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

// Every TEST_P on this fixture runs once for each KindCase listed in the instantiation below, and
// most go through all the levels of detail of that kind.
class ShapeMeshKinds : public ::testing::TestWithParam<KindCase> {
protected:
    // Every level of detail of the kind, finest first.
    std::vector<qb::ShapeMesh> levels() const {
        std::vector<qb::ShapeMesh> out;
        for (std::size_t detail = 0; detail < qb::kDetailLevels; ++detail) out.push_back(qb::shapeMesh(GetParam().kind, detail));
        return out;
    }
};

// Turns each three indices into the positions they stand for, in the same order, so the winding is
// kept. An incomplete triple at the end is dropped (7 indices give 2 triangles), and at() throws
// on an index beyond the corners.
std::vector<std::array<Vec3, 3>> triangles(const qb::ShapeMesh& mesh) {
    std::vector<std::array<Vec3, 3>> out;
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        out.push_back({mesh.corners.at(mesh.triangles[i]), mesh.corners.at(mesh.triangles[i + 1]),
                       mesh.corners.at(mesh.triangles[i + 2])});
    }
    return out;
}

// Under back-face culling a face wound the wrong way vanishes and shows the inside instead.
TEST_P(ShapeMeshKinds, EveryFaceIsWoundToLookOutwards) {
    for (const qb::ShapeMesh& mesh : levels()) {
        ASSERT_FALSE(mesh.triangles.empty());
        ASSERT_EQ(mesh.triangles.size() % 3, 0u);
        auto faces = triangles(mesh);
        for (std::size_t i = 0; i < faces.size(); ++i) {
            const auto& [a, b, c] = faces[i];
            Vec3 wound = qb::normalize(qb::cross(b - a, c - a));
            // A normalised vector is about 1 long however small the face is, so 0.5 tells a real
            // face from one whose corners lie on a line.
            ASSERT_GT(wound.length(), 0.5f) << "face " << i << " has no area";
            if (GetParam().closed) {
                // The solids stand around the origin, so the way from there to a face's middle
                // leads outwards and must agree with its normal. For the top of the box the middle
                // is at y 0.5 and the normal {0, 1, 0}, giving 0.5; wound the other way it would
                // give -0.5.
                EXPECT_GT(qb::dot(wound, (a + b + c) * (1.0f / 3)), 0) << "face " << i << " looks inwards";
            } else {
                // The plane passes through the origin, where the product above would be 0 either
                // way round, so its normal is compared directly.
                expectNear(wound, {0, 1, 0}, "a plane faces up");
            }
        }
    }
}

TEST_P(ShapeMeshKinds, FillsTheUnitBoxSoThatSizeIsScale) {
    for (const qb::ShapeMesh& mesh : levels()) {
        // Both start beyond the opposite side of the unit box, so the first corner replaces them.
        // A mesh without corners would leave them as they are and fail.
        Vec3 low{1, 1, 1}, high{-1, -1, -1};
        for (const Vec3& p : mesh.corners) {
            low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
            high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
        }
        // The plane has no height: its lowest and highest y are both 0.
        float flat = GetParam().closed ? 0.5f : 0.0f;
        expectNear(low, {-0.5f, -flat, -0.5f}, "lowest corner");
        expectNear(high, {0.5f, flat, 0.5f}, "highest corner");
    }
}

// A closed mesh whose triangles share their corners has every edge twice, once each way; a
// missing face, or a corner made twice, leaves an edge alone.
// Edges are matched by where their corners are: a corner copied to carry a face's colour sits
// exactly where the one it copies does.
TEST_P(ShapeMeshKinds, ClosedMeshesShareEveryEdgeAndHaveNoHoles) {
    if (!GetParam().closed) GTEST_SKIP() << "a plane is one face";
    for (const qb::ShapeMesh& mesh : levels()) {
        std::vector<int> place(mesh.corners.size());
        for (std::size_t c = 0; c < mesh.corners.size(); ++c) {
            // Gives every corner the index of the first one at exactly the same position: if
            // corner 9 is a copy of corner 2, place[9] is 2. Edges that meet at a copy then still
            // count as meeting.
            place[c] = static_cast<int>(std::find(mesh.corners.begin(), mesh.corners.end(), mesh.corners[c]) - mesh.corners.begin());
        }
        std::map<std::pair<int, int>, int> edges;
        for (std::size_t i = 0; i < mesh.triangles.size(); i += 3) {
            // Counts edges with their direction: a triangle 0, 1, 2 adds 0-1, 1-2 and 2-0, the
            // remainder closing the loop.
            for (std::size_t k = 0; k < 3; ++k) ++edges[{place[mesh.triangles[i + k]], place[mesh.triangles[i + (k + 1) % 3]]}];
        }
        for (const auto& [edge, count] : edges) {
            // Neighbours wound alike run along their common edge in opposite directions. The same
            // direction twice means a doubled or flipped face; a direction without its reverse
            // means a hole.
            EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second << " is used " << count << " times";
            EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "edge " << edge.first << "-" << edge.second << " has no twin";
        }
    }
}

// A face is lit once, through the one corner its triangles all end at (where a flat colour is
// taken from), so no two faces may share that corner, and a face must lie in one plane.
TEST_P(ShapeMeshKinds, EachFaceOwnsTheLastCornerOfAllItsTrianglesAndLiesFlat) {
    for (const qb::ShapeMesh& mesh : levels()) {
        ASSERT_FALSE(mesh.faces.empty());
        ASSERT_EQ(mesh.faces.front().firstTriangle, 0);
        // For each corner the face that is lit through it, or -1 while no face has claimed it.
        std::vector<int> litBy(mesh.corners.size(), -1);
        for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
            const auto& face = mesh.faces[f];
            ASSERT_LT(face.litCorner, mesh.corners.size());
            EXPECT_EQ(litBy[face.litCorner], -1) << "face " << f << " shares its lit corner with face " << litBy[face.litCorner];
            litBy[face.litCorner] = static_cast<int>(f);
            // A face stores only where it starts, and ends where the next one starts or, for the
            // last, at the end of the mesh. With starts 0, 2 and 4 and six triangles in all, the
            // last face has triangles 4 and 5.
            const std::size_t end = f + 1 < mesh.faces.size() ? mesh.faces[f + 1].firstTriangle : mesh.triangles.size() / 3;
            // Also demands that the starts rise. As the first is 0, every triangle then belongs to
            // exactly one face.
            ASSERT_LT(face.firstTriangle, end) << "face " << f << " has no triangle";
            const auto all = triangles(mesh);
            const auto& [a, b, c] = all[face.firstTriangle];
            // The first triangle's normal stands for the whole face; the others are held against
            // it below.
            const Vec3 slope = qb::normalize(qb::cross(b - a, c - a));
            for (std::size_t t = face.firstTriangle; t < end; ++t) {
                // The third index of triangle t: for t = 4 it is entry 14.
                EXPECT_EQ(mesh.triangles[t * 3 + 2], face.litCorner) << "face " << f << ", triangle " << t;
                const auto& [p, q, r] = all[t];
                expectNear(qb::normalize(qb::cross(q - p, r - p)), slope, "a face's triangles share its slope");
            }
        }
    }
}

// A face needs a corner of its own to be lit through, and mostly an existing one can serve: the
// box has 8 for its 6 faces. A ball of 80 triangles has 120 edges and so only 120 - 80 + 2 = 42
// places for corners, too few for 80 faces, so some are copied.
TEST(ShapeMeshShapes, FacesCostNoExtraCornersExceptOnTheBall) {
    EXPECT_EQ(qb::shapeMesh(Shape::Kind::Box).corners.size(), 8u);
    EXPECT_EQ(qb::shapeMesh(Shape::Kind::Cylinder).corners.size(), 24u);
    EXPECT_EQ(qb::shapeMesh(Shape::Kind::Cylinder, qb::kDetailLevels - 1).corners.size(), 8u);
    EXPECT_EQ(qb::shapeMesh(Shape::Kind::Wedge).corners.size(), 6u);
    EXPECT_EQ(qb::shapeMesh(Shape::Kind::Plane).corners.size(), 4u);
    EXPECT_EQ(qb::shapeMesh(Shape::Kind::Sphere).corners.size(), 80u) << "one corner per face of its 80";
}

// Far away a round shape is drawn with fewer faces; the others cost the same at every level.
TEST_P(ShapeMeshKinds, CoarserLevelsHaveFewerFacesOnlyWhereTheShapeIsRound) {
    auto all = levels();
    bool round = GetParam().kind == Shape::Kind::Cylinder || GetParam().kind == Shape::Kind::Cone || GetParam().kind == Shape::Kind::Sphere;
    // Strictly more triangles at the finest level for the round kinds, and the same number at both
    // ends for the rest. Neighbouring levels may be equal, which is why the loop below allows it.
    EXPECT_EQ(all.front().triangles.size() > all.back().triangles.size(), round);
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i].triangles.size(), all[i - 1].triangles.size()) << "level " << i;
}

// The last argument names each test after its kind. GoogleTest needs these names to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(ShapeMesh, ShapeMeshKinds,
                         ::testing::Values(KindCase{Shape::Kind::Box, "box", true}, KindCase{Shape::Kind::Cylinder, "cylinder", true},
                                           KindCase{Shape::Kind::Sphere, "sphere", true}, KindCase{Shape::Kind::Cone, "cone", true},
                                           KindCase{Shape::Kind::Wedge, "wedge", true}, KindCase{Shape::Kind::Plane, "plane", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeMeshShapes, TheFinestLevelKeepsTheRoundShapesAsTheyWere) {
    // triangles holds indices, three to a face, hence 80 * 3 = 240.
    EXPECT_EQ(qb::shapeMesh(Shape::Kind::Sphere).triangles.size(), 80u * 3);
    std::size_t sides = 0;
    for (const Vec3& p : qb::shapeMesh(Shape::Kind::Cylinder).corners) sides += p.y > 0 ? 1 : 0;
    EXPECT_EQ(sides, 12u) << "corners around the top";
}

TEST(ShapeMeshShapes, TheLevelOfDetailFallsWithTheSizeOnScreen) {
    EXPECT_EQ(qb::detailFor(400), 0u);
    EXPECT_EQ(qb::detailFor(16), 0u);
    // The finest level ends between 16, which still gets it, and 15, which gets the next.
    EXPECT_EQ(qb::detailFor(15), 1u);
    EXPECT_EQ(qb::detailFor(2), qb::kDetailLevels - 1);
    EXPECT_EQ(qb::detailFor(0), qb::kDetailLevels - 1);
    // Every ordered comparison with NaN is false, so the order of the tests inside detailFor
    // decides which level it falls to.
    EXPECT_EQ(qb::detailFor(std::numeric_limits<float>::quiet_NaN()), qb::kDetailLevels - 1) << "a size that is not a number draws coarse";
    EXPECT_EQ(qb::detailFor(std::numeric_limits<float>::infinity()), 0u);
}

TEST(ShapeMeshShapes, ConeHasItsApexUpAndWedgeItsRidgeAlongZ) {
    auto topmost = [](Shape::Kind kind) {
        std::vector<Vec3> top;
        for (const Vec3& p : qb::shapeMesh(kind).corners) {
            // Just under 0.5, the height the unit meshes reach, so rounding cannot lose a top
            // corner.
            if (p.y > 0.49f) top.push_back(p);
        }
        return top;
    };
    for (const Vec3& p : topmost(Shape::Kind::Cone)) expectNear(p, {0, 0.5f, 0}, "cone apex");
    for (const Vec3& p : topmost(Shape::Kind::Wedge)) EXPECT_NEAR(p.x, 0, 1e-5f) << "the ridge runs along z";
}

TEST(ShapeMeshMatrices, PoseAppliesScaleThenRotationThenTranslation) {
    qb::Quat turn = qb::Quat::fromEuler({0, 90, 0});
    qb::Mat4 m = qb::Mat4::pose({1, 2, 3}, turn, {2, 1, 1});
    Vec3 local{1, 0, 0};
    // Scaled first, the point is {2, 0, 0}, and the quarter turn lays that length of 2 along z.
    // Turned first, it would lie on z when x is doubled and stay 1 long.
    expectNear(m.transformPoint(local), Vec3{1, 2, 3} + turn.rotate({2, 0, 0}), "posed point");
}

TEST(ShapeMeshMatrices, ViewPutsWhatIsAheadOfTheCameraInFrontAndItsRightToTheRight) {
    qb::Quat heading = qb::Quat::fromEuler({10, 30, 0});
    Vec3 eye{4, 5, 6};
    qb::Mat4 view = qb::Mat4::view(eye, heading);
    // The world looks down +z and view space down -z, while right and up keep their signs. The
    // view matrix therefore mirrors as well as turns, which reverses the winding as seen in view
    // space.
    expectNear(view.transformPoint(eye + heading.rotate({0, 0, 7})), {0, 0, -7}, "ahead is down -z");
    expectNear(view.transformPoint(eye + heading.rotate({1, 0, 0})), {1, 0, 0}, "right stays right");
    expectNear(view.transformPoint(eye + heading.rotate({0, 1, 0})), {0, 1, 0}, "up stays up");
}

TEST(ShapeMeshMatrices, PerspectiveMapsNearAndFarToTheDepthRangeEnds) {
    qb::Mat4 p = qb::Mat4::perspective(60, 16.0f / 9, 0.5f, 100);
    // Follows a point straight ahead through the projection by hand: in view space it lies at z =
    // -distance, and dividing by w gives its depth, from -1 at the near plane to 1 at the far one.
    auto depth = [&](float distance) {
        float z = p.at(2, 2) * -distance + p.at(2, 3);
        float w = p.at(3, 2) * -distance;
        return z / w;
    };
    EXPECT_NEAR(depth(0.5f), -1, 1e-4f);
    EXPECT_NEAR(depth(100), 1, 1e-4f);
}

TEST(ShapeMeshMatrices, InverseUndoesAViewProjection) {
    qb::Mat4 vp = qb::Mat4::perspective(50, 1.5f, 0.3f, 400) * qb::Mat4::view({3, 2, -8}, qb::Quat::fromEuler({12, 180, 0}));
    qb::Mat4 product = vp.inverse() * vp;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) EXPECT_NEAR(product.at(row, col), row == col ? 1 : 0, 1e-4f) << row << "," << col;
    }
    // A scale of 0 in y flattens everything onto a plane, which nothing can undo. The result has
    // to be exactly the identity, not something near it.
    qb::Mat4 flat = qb::Mat4::pose({}, {}, {1, 0, 1});
    EXPECT_EQ(flat.inverse().m, qb::Mat4{}.m) << "no inverse: the identity";
}

} // namespace
