#include "frontend/ShapeMesh.h"

#include "frontend/Mat4.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace qb {
namespace {

constexpr int kRoundSides = 12;

class MeshBuilder {
public:
    void triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
        for (const Vec3& p : {a, b, c}) out_.triangles.push_back(corner(p));
    }
    // Corners in counter-clockwise order seen from the side the face looks at.
    void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    ShapeMesh take() { return std::move(out_); }

private:
    // Corners are made by the same arithmetic wherever they recur, so equal means shared.
    std::uint16_t corner(const Vec3& p) {
        auto found = std::find(out_.corners.begin(), out_.corners.end(), p);
        if (found == out_.corners.end()) found = out_.corners.insert(out_.corners.end(), p);
        return static_cast<std::uint16_t>(found - out_.corners.begin());
    }
    ShapeMesh out_;
};

Vec3 onCircle(int i, float y) {
    float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i % kRoundSides) / kRoundSides;
    return {0.5f * std::cos(angle), y, 0.5f * std::sin(angle)};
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

ShapeMesh cylinder() {
    MeshBuilder b;
    const Vec3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0};
    for (int i = 0; i < kRoundSides; ++i) {
        Vec3 a0 = onCircle(i, -0.5f), a1 = onCircle(i + 1, -0.5f);
        Vec3 b0 = onCircle(i, 0.5f), b1 = onCircle(i + 1, 0.5f);
        b.quad(a0, b0, b1, a1);
        b.triangle(top, b1, b0);
        b.triangle(bottom, a0, a1);
    }
    return b.take();
}

ShapeMesh cone() {
    MeshBuilder b;
    const Vec3 apex{0, 0.5f, 0}, bottom{0, -0.5f, 0};
    for (int i = 0; i < kRoundSides; ++i) {
        Vec3 a0 = onCircle(i, -0.5f), a1 = onCircle(i + 1, -0.5f);
        b.triangle(a0, apex, a1);
        b.triangle(bottom, a0, a1);
    }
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
ShapeMesh sphere() {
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
        Vec3 ac = onBall(a + c), cd = onBall(c + d), da = onBall(d + a);
        b.triangle(a, ac, da);
        b.triangle(ac, c, cd);
        b.triangle(da, cd, d);
        b.triangle(ac, cd, da);
    }
    return b.take();
}

} // namespace

ShapeMesh shapeMesh(Shape::Kind kind) {
    switch (kind) {
    case Shape::Kind::Box: return box();
    case Shape::Kind::Cylinder: return cylinder();
    case Shape::Kind::Sphere: return sphere();
    case Shape::Kind::Cone: return cone();
    case Shape::Kind::Wedge: return wedge();
    case Shape::Kind::Plane: return plane();
    }
    return {};
}

} // namespace qb
