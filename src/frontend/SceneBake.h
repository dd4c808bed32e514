#pragma once
// The frame's shapes baked into one vertex list in world space, ready for a single draw call.
// llvmpipe walks an instanced draw instance by instance, at a cost per instance that a field of
// thousands of patches cannot pay; one long list it takes in its stride.
#include "frontend/SceneFrame.h"
#include "frontend/ShapeMesh.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace qb {

struct BakedVertex {
    Vec3 position;
    std::uint32_t color = 0;   // RGBA, one byte each, red first in memory
};

struct BakedScene {
    std::vector<BakedVertex> vertices;
    std::vector<std::uint32_t> triangles;   // three vertex indices each
};

// By kind, then by level of detail.
using ShapeMeshes = std::array<std::array<ShapeMesh, kDetailLevels>, kShapeKindCount>;
ShapeMeshes allShapeMeshes();

// Appends every shape of the frame to `out`, each corner at its world position and in its
// face's light.
void bakeScene(const SceneFrame& frame, const ShapeMeshes& meshes, BakedScene& out);

std::uint32_t packColor(const Color& color);

// A face's colour turned towards `normal` (unit) under the sun: lit by the sun and by the sky
// above, so that every face of a shape reads apart.
inline Color litFace(const Color& paint, const Vec3& normal, const Vec3& sun) {
    const float sunlight = std::max(dot(normal, sun), 0.0f);
    const float skylight = 0.5f + 0.5f * normal.y;
    const float light = 0.42f + 0.22f * skylight + 0.5f * sunlight;
    return {paint.r * light, paint.g * light, paint.b * light, paint.a};
}

} // namespace qb
