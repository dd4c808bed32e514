/*
 * Appends each quad as four vertices and two triangles that share its first and third corners;
 * `count()` relies on there being four vertices to a quad.
 */
#include "frontend/SoftQuads.h"

#include "frontend/SceneBake.h"

namespace qb {

void SoftQuads::add(const std::array<Vec3, 4>& corners, const Color& color, QuadEdge edge) {
    constexpr float kAcross[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Taken before the vertices go in: the second quad starts at 4 and is drawn as 4 5 6 and 4 6
    // 7.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const std::uint32_t packed = packColor(color);
    for (std::size_t i = 0; i < 4; ++i) {
        vertices.push_back({corners[i], packed, kAcross[i][0], kAcross[i][1], edge.fadeFrom, edge.square ? 1.0f : 0.0f});
    }
    for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) triangles.push_back(first + corner);
}

void SoftQuads::clear() {
    vertices.clear();
    triangles.clear();
}

} // namespace qb
