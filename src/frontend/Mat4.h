#pragma once
// Column-major 4x4 matrices for the renderer, laid out as OpenGL reads them.
#include "platform/Math.h"

#include <array>

namespace qb {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
    Mat4 operator*(const Mat4& o) const;
    // The same product when both matrices keep (0, 0, 0, 1) as their last row, as poses do.
    Mat4 affineTimes(const Mat4& o) const;
    Vec3 transformPoint(const Vec3& p) const;
    Vec3 column(int col) const { return {at(0, col), at(1, col), at(2, col)}; }
    // The identity for a matrix that has no inverse.
    Mat4 inverse() const;

    // Translation, then rotation, then scale, as a scene object's pose composes.
    static Mat4 pose(const Vec3& position, const Quat& rotation, const Vec3& scale);
    static Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    // Looks along the pose's +z with +y up and +x to the right of the screen.
    static Mat4 view(const Vec3& eye, const Quat& rotation);
};

inline float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 normalize(const Vec3& v) {
    float n = v.length();
    return n > 0 ? v * (1.0f / n) : Vec3{};
}

} // namespace qb
