#pragma once
#include <cmath>
#include <numbers>

namespace qb {

// Angles are written in degrees; these turn them into radians and back.
inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// Rotation as a unit quaternion. Euler angles are degrees, applied roll (z), pitch (x), then
// yaw (y), so a heading is one number about the up axis.
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;
    static Quat fromEuler(const Vec3& degrees);
    Vec3 toEuler() const;
    Quat operator*(const Quat& o) const;
    Vec3 rotate(const Vec3& v) const;
    Quat normalized() const;
};

} // namespace qb
