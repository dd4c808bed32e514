#pragma once
// Points, directions and boxes on the ground plane (world x and z), with headings in degrees
// about the up axis: 0 faces +z, 90 faces +x, as the engine turns objects.
#include "platform/Math.h"

#include <cmath>
#include <initializer_list>

namespace qb::autoplay {

struct P2 {
    float x = 0, z = 0;
    friend bool operator==(P2, P2) = default;
    P2 operator+(P2 o) const { return {x + o.x, z + o.z}; }
    P2 operator-(P2 o) const { return {x - o.x, z - o.z}; }
    P2 operator*(float s) const { return {x * s, z * s}; }
    float dot(P2 o) const { return x * o.x + z * o.z; }
    // Positive when `o` lies to the right of this direction.
    float cross(P2 o) const { return z * o.x - x * o.z; }
    float length() const { return std::hypot(x, z); }
    P2 unit() const {
        const float l = length();
        return l > 1e-6f ? P2{x / l, z / l} : P2{0, 1};
    }
};

inline float wrapDegrees(float degrees) { return std::remainder(degrees, 360.0f); }
inline P2 facing(float headingDegrees) {
    return {std::sin(headingDegrees / kRadToDeg), std::cos(headingDegrees / kRadToDeg)};
}
inline float headingOf(P2 direction) { return std::atan2(direction.x, direction.z) * kRadToDeg; }
inline float distance(P2 a, P2 b) { return (a - b).length(); }

// A box lying on the ground: centre, heading and half extents across (x) and along (z) it.
struct GroundBox {
    P2 center;
    float heading = 0;
    float halfWidth = 0, halfLength = 0;

    P2 along() const { return facing(heading); }
    P2 across() const { return facing(heading + 90); }
    // Half the box's extent measured along direction `d` (a unit vector).
    float reach(P2 d) const { return halfWidth * std::fabs(across().dot(d)) + halfLength * std::fabs(along().dot(d)); }
    float radius() const { return std::hypot(halfWidth, halfLength); }
};

// Whether two boxes, each grown by `margin`, overlap (separating axes).
inline bool overlaps(const GroundBox& a, const GroundBox& b, float margin = 0) {
    const P2 gap = b.center - a.center;
    for (P2 axis : {a.along(), a.across(), b.along(), b.across()}) {
        if (std::fabs(gap.dot(axis)) > a.reach(axis) + b.reach(axis) + margin) return false;
    }
    return true;
}

} // namespace qb::autoplay
