#pragma once
// The unit meshes the looks are drawn with: every kind fits the box -0.5..0.5 on each axis
// (a plane lies flat at y = 0), so a shape's size is its scale. Faces are flat: each triangle
// carries its own normal, wound counter-clockwise around it.
//   box       the whole box
//   cylinder  axis along y
//   sphere    a low-poly ball
//   cone      base at -y, apex at +y
//   wedge     a roof: its ridge runs along z at the top, its gables face -z and +z
//   plane     the top face only
#include "platform/Look.h"
#include "platform/Math.h"

#include <cstddef>
#include <vector>

namespace qb {

inline constexpr std::size_t kShapeKindCount = 6;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

std::vector<MeshVertex> shapeMesh(Shape::Kind kind);

} // namespace qb
