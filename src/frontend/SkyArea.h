#pragma once
// Where on screen the sky can show: the screen cut along a line a little below the horizon, so
// that the sky is not depth-tested over the ground that always covers the rest.
#include "frontend/Mat4.h"

#include "platform/Math.h"

#include <array>
#include <cstddef>

namespace qb {

// A convex polygon in normalised device coordinates, its corners in order around it.
struct SkyArea {
    std::array<Vec2, 5> corners{};
    std::size_t count = 0;   // 0 when no sky shows; else 3 to 5
};

// The screen's part whose view rays are not sure to meet the ground: a plane facing up,
// `eyeHeight` under the eye, reaching at least `farPlane` from the eye along the ground.
SkyArea skyArea(const Mat4& inverseViewProjection, const Vec3& eye, float eyeHeight, float farPlane);

} // namespace qb
