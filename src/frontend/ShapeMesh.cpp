#include "frontend/ShapeMesh.h"

#include "frontend/Mat4.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace qb {
namespace {

// Sides of cylinders and cones by level, each a multiple of four so that the circle still
// reaches the unit box; and the smallest size on screen, in pixels, each level is drawn at.
constexpr std::array<int, kDetailLevels> kRoundSides{12, 8, 4};
constexpr std::array<float, kDetailLevels> kDetailPixels{16, 5, 0};

// Faces are gathered as convex polygons, then each is given a corner of its own to carry its
// colour (a copy of one of its corners where the shared ones run out, as on a ball) and cut into
// a fan of triangles that all end at that corner.
class MeshBuilder {
public:
    // Corners in counter-clockwise order seen from the side the face looks at.
    void polygon(const std::vector<Vec3>& points) {
        std::vector<std::uint16_t> face;
        for (const Vec3& p : points) face.push_back(corner(p));
        polygons_.push_back(std::move(face));
    }
    void triangle(const Vec3& a, const Vec3& b, const Vec3& c) { polygon({a, b, c}); }
    void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) { polygon({a, b, c, d}); }
    ShapeMesh take() {
        std::vector<int> litBy(out_.corners.size(), -1);
        std::vector<std::uint16_t> lit(polygons_.size());
        for (std::size_t face = 0; face < polygons_.size(); ++face) {
            std::vector<bool> seen(litBy.size(), false);
            if (!claim(static_cast<int>(face), litBy, seen)) {
                litBy.push_back(static_cast<int>(face));
                out_.corners.push_back(out_.corners[polygons_[face].front()]);
            }
        }
        for (std::size_t c = 0; c < litBy.size(); ++c) {
            if (litBy[c] >= 0) lit[static_cast<std::size_t>(litBy[c])] = static_cast<std::uint16_t>(c);
        }
        for (std::size_t face = 0; face < polygons_.size(); ++face) fan(polygons_[face], lit[face]);
        return std::move(out_);
    }

private:
    // Corners are made by the same arithmetic wherever they recur, so equal means shared.
    std::uint16_t corner(const Vec3& p) {
        auto found = std::find(out_.corners.begin(), out_.corners.end(), p);
        if (found == out_.corners.end()) found = out_.corners.insert(out_.corners.end(), p);
        return static_cast<std::uint16_t>(found - out_.corners.begin());
    }
    // A free corner of the face, or one taken from a face that can move to another (augmenting path).
    bool claim(int face, std::vector<int>& litBy, std::vector<bool>& seen) const {
        for (std::uint16_t c : polygons_[static_cast<std::size_t>(face)]) {
            if (seen[c]) continue;
            seen[c] = true;
            if (litBy[c] < 0 || claim(litBy[c], litBy, seen)) {
                litBy[c] = face;
                return true;
            }
        }
        return false;
    }
    void fan(const std::vector<std::uint16_t>& face, std::uint16_t lit) {
        // The copy of a corner stands in for it; the fan starts after the lit corner so that
        // every triangle keeps the polygon's winding and ends there.
        std::size_t at = 0;
        while (at < face.size() && face[at] != lit && out_.corners[face[at]] != out_.corners[lit]) ++at;
        out_.faces.push_back({static_cast<std::uint16_t>(out_.triangles.size() / 3), lit});
        for (std::size_t i = 1; i + 1 < face.size(); ++i) {
            out_.triangles.push_back(face[(at + i) % face.size()]);
            out_.triangles.push_back(face[(at + i + 1) % face.size()]);
            out_.triangles.push_back(lit);
        }
    }
    ShapeMesh out_;
    std::vector<std::vector<std::uint16_t>> polygons_;
};

Vec3 onCircle(int i, int sides, float y) {
    float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i % sides) / static_cast<float>(sides);
    return {0.5f * std::cos(angle), y, 0.5f * std::sin(angle)};
}

// A flat round face, wound to look down -y or up +y.
void disc(MeshBuilder& b, int sides, float y) {
    std::vector<Vec3> rim;
    for (int i = 0; i < sides; ++i) rim.push_back(onCircle(y > 0 ? sides - i : i, sides, y));
    b.polygon(rim);
}

ShapeMesh box() {
    MeshBuilder b;
    constexpr float h = 0.5f;
    b.quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +z
    b.quad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -z
    b.quad({h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +x
    b.quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -x
    b.quad({-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +y
    b.quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -y
    return b.take();
}

ShapeMesh plane() {
    MeshBuilder b;
    b.quad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f});
    return b.take();
}

ShapeMesh cylinder(int sides) {
    MeshBuilder b;
    for (int i = 0; i < sides; ++i) {
        Vec3 a0 = onCircle(i, sides, -0.5f), a1 = onCircle(i + 1, sides, -0.5f);
        Vec3 b0 = onCircle(i, sides, 0.5f), b1 = onCircle(i + 1, sides, 0.5f);
        b.quad(a0, b0, b1, a1);
    }
    disc(b, sides, 0.5f);
    disc(b, sides, -0.5f);
    return b.take();
}

ShapeMesh cone(int sides) {
    MeshBuilder b;
    const Vec3 apex{0, 0.5f, 0};
    for (int i = 0; i < sides; ++i) b.triangle(onCircle(i, sides, -0.5f), apex, onCircle(i + 1, sides, -0.5f));
    disc(b, sides, -0.5f);
    return b.take();
}

ShapeMesh wedge() {
    MeshBuilder b;
    constexpr float h = 0.5f;
    const Vec3 ridgeFront{0, h, h}, ridgeBack{0, h, -h};
    b.triangle({-h, -h, h}, {h, -h, h}, ridgeFront);                   // gable, +z
    b.triangle({h, -h, -h}, {-h, -h, -h}, ridgeBack);                  // gable, -z
    b.quad({h, -h, h}, {h, -h, -h}, ridgeBack, ridgeFront);             // slope, +x
    b.quad({-h, -h, -h}, {-h, -h, h}, ridgeFront, ridgeBack);           // slope, -x
    b.quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});         // floor
    return b.take();
}

// An icosahedron split once: 80 faces, round enough at a distance and still plainly low-poly.
// Unsplit, 20 faces, for a ball a few pixels across: grown to fill the box as the ball does,
// which puts the middles of its edges on the ball.
ShapeMesh sphere(bool split) {
    const float t = (1 + std::sqrt(5.0f)) / 2;
    const std::array<Vec3, 12> corners{{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                        {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}}};
    constexpr int kFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                   {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                                   {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    auto onBall = [](const Vec3& v) { return normalize(v) * 0.5f; };
    MeshBuilder b;
    for (const auto& face : kFaces) {
        Vec3 a = onBall(corners[face[0]]), c = onBall(corners[face[1]]), d = onBall(corners[face[2]]);
        if (!split) {
            const float grow = std::sqrt(1 + t * t) / t;
            b.triangle(a * grow, c * grow, d * grow);
            continue;
        }
        // The four parts bend with the ball, so each is a face of its own.
        Vec3 ac = onBall(a + c), cd = onBall(c + d), da = onBall(d + a);
        b.triangle(a, ac, da);
        b.triangle(ac, c, cd);
        b.triangle(da, cd, d);
        b.triangle(ac, cd, da);
    }
    return b.take();
}

} // namespace

ShapeMesh shapeMesh(Shape::Kind kind, std::size_t detail) {
    const int sides = kRoundSides[std::min(detail, kDetailLevels - 1)];
    switch (kind) {
    case Shape::Kind::Box: return box();
    case Shape::Kind::Cylinder: return cylinder(sides);
    case Shape::Kind::Sphere: return sphere(detail + 1 < kDetailLevels);
    case Shape::Kind::Cone: return cone(sides);
    case Shape::Kind::Wedge: return wedge();
    case Shape::Kind::Plane: return plane();
    }
    return {};
}

std::size_t detailFor(float pixels) {
    std::size_t level = 0;
    while (level + 1 < kDetailLevels && !(pixels >= kDetailPixels[level])) ++level;
    return level;
}

} // namespace qb
