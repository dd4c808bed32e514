#pragma once
// The small vector and rotation math, inline: it runs for every pose that is read or set.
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

    static Quat axisAngle(float ax, float ay, float az, float degrees) {
        const float half = degrees * kDegToRad * 0.5f;
        const float s = std::sin(half);
        return {std::cos(half), ax * s, ay * s, az * s};
    }

    static Quat fromEuler(const Vec3& degrees) {
        // Roll, then pitch, then yaw.
        return axisAngle(0, 1, 0, degrees.y) * axisAngle(1, 0, 0, degrees.x) * axisAngle(0, 0, 1, degrees.z);
    }

    Vec3 toEuler() const {
        // Inverse of fromEuler (yaw * pitch * roll).
        float sinPitch = 2.0f * (w * x - y * z);
        sinPitch = std::fmax(-1.0f, std::fmin(1.0f, sinPitch));
        const float pitch = std::asin(sinPitch);
        float yaw, roll;
        if (std::fabs(sinPitch) > 0.9999f) {
            // Looking straight up or down: yaw and roll turn about the same axis, so roll takes none.
            yaw = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z));
            roll = 0;
        } else {
            yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
            roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
        }
        auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
        return {wrap(pitch * kRadToDeg), wrap(yaw * kRadToDeg), wrap(roll * kRadToDeg)};
    }

    Quat operator*(const Quat& o) const {
        return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
    }

    // The opposite turn, for a unit quaternion.
    Quat inverse() const { return {w, -x, -y, -z}; }

    Vec3 rotate(const Vec3& v) const {
        const Quat r = *this * Quat{0, v.x, v.y, v.z} * inverse();
        return {r.x, r.y, r.z};
    }

    Quat normalized() const {
        const float n = std::sqrt(w * w + x * x + y * y + z * z);
        if (n <= 0 || !std::isfinite(n)) return {};
        return {w / n, x / n, y / n, z / n};
    }
};

} // namespace qb
