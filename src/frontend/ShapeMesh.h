#pragma once
// The unit meshes the looks are drawn with: every kind fits the box -0.5..0.5 on each axis
// (a plane lies flat at y = 0), so a shape's size is its scale. Triangles share their corners
// and are wound counter-clockwise seen from outside. Each flat face is lit once, on the CPU: its
// colour rides on one corner of its own, the last of each of its triangles, which is the corner a
// flat colour is taken from. So a face costs no extra corners, and a pixel no lighting.
//   box       the whole box
//   cylinder  axis along y, 12 sides
//   sphere    a low-poly ball of 80 faces
//   cone      base at -y, apex at +y
//   wedge     a roof: its ridge runs along z at the top, its gables face -z and +z
//   plane     the top face only
#include "platform/Look.h"
#include "platform/Math.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qb {

inline constexpr std::size_t kShapeKindCount = 6;

// Round kinds come coarser for shapes few pixels across, where the sides they lose would not
// show; the others are the same at every level. Level 0 is the finest.
inline constexpr std::size_t kDetailLevels = 3;

struct ShapeMesh {
    struct Face {
        std::uint16_t firstTriangle;   // whose slope is the face's
        std::uint16_t litCorner;       // carries the face's colour; no other face's
    };
    std::vector<Vec3> corners;
    std::vector<std::uint16_t> triangles;   // three corner indices each
    std::vector<Face> faces;

    // Where face `f`'s triangles lie in `triangles`: indices [first, end).
    std::pair<std::size_t, std::size_t> faceIndices(std::size_t f) const {
        const std::size_t end = f + 1 < faces.size() ? std::size_t{faces[f + 1].firstTriangle} * 3 : triangles.size();
        return {std::size_t{faces[f].firstTriangle} * 3, end};
    }
};

ShapeMesh shapeMesh(Shape::Kind kind, std::size_t detail = 0);

// The level for a round shape `pixels` across on screen.
std::size_t detailFor(float pixels);

} // namespace qb
