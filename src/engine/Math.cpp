/*
 * Quaternion rotations, with conversion to and from Euler angles in degrees. fromEuler and toEuler
 * rely on the same turning order, so a change to one needs the matching change in the other.
 */
#include "platform/Math.h"


namespace qb {
namespace {

// The axis must have unit length, or the result is not a unit quaternion.
Quat axisAngle(float ax, float ay, float az, float degrees) {
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {std::cos(half), ax * s, ay * s, az * s};
}

} // namespace

Quat Quat::fromEuler(const Vec3& degrees) {
    // Roll, then pitch, then yaw.
    return axisAngle(0, 1, 0, degrees.y) * axisAngle(1, 0, 0, degrees.x) * axisAngle(0, 0, 1, degrees.z);
}

Vec3 Quat::toEuler() const {
    // Inverse of fromEuler (yaw * pitch * roll).
    float sinPitch = 2.0f * (w * x - y * z);
    // Rounding can push the value just past 1, where asin returns NaN.
    sinPitch = std::fmax(-1.0f, std::fmin(1.0f, sinPitch));
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    // Starts at about 89.2 degrees of pitch.
    if (std::fabs(sinPitch) > 0.9999f) {
        // Looking straight up or down: yaw and roll turn about the same axis, so roll takes none.
        yaw = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z));
        roll = 0;
    } else {
        yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    }
    // Negative angles move up a turn: -30 becomes 330.
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(pitch * kRadToDeg), wrap(yaw * kRadToDeg), wrap(roll * kRadToDeg)};
}

// Order matters: a * b turns by b first, then by a.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Vec3 Quat::rotate(const Vec3& v) const {
    Quat p{0, v.x, v.y, v.z};
    // The conjugate undoes the rotation only for a unit quaternion; any other length also scales
    // the vector.
    Quat conj{w, -x, -y, -z};
    Quat r = *this * p * conj;
    return {r.x, r.y, r.z};
}

Quat Quat::normalized() const {
    float n = std::sqrt(w * w + x * x + y * y + z * z);
    if (n <= 0 || !std::isfinite(n)) return {};
    return {w / n, x / n, y / n, z / n};
}

} // namespace qb
