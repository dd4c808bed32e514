#pragma once
// Flat see-through quads in world space, drawn after the solid scene in one call: the shadows
// on the ground and the particles in the air. Each fades out towards its edges as a disc or a
// rounded square, or stays solid to its sides.
#include "platform/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qb {

struct QuadEdge {
    float fadeFrom = 1;    // the share of the way out where fading starts; 1 keeps it solid
    bool square = false;   // fades as a rounded square rather than a disc
};

struct SoftVertex {
    Vec3 position;
    std::uint32_t color = 0;   // RGBA, one byte each, red first in memory
    float u = 0, v = 0;        // -1..1 across the quad
    float fadeFrom = 1;
    float square = 0;
};

struct SoftQuads {
    std::vector<SoftVertex> vertices;
    std::vector<std::uint32_t> triangles;   // three vertex indices each

    // Corners in order around the quad.
    void add(const std::array<Vec3, 4>& corners, const Color& color, QuadEdge edge);
    void clear();
    std::size_t count() const { return vertices.size() / 4; }
};

} // namespace qb
