#include "frontend/Mat4.h"

#include <cmath>
#include <numbers>

namespace qb {

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
            out.at(row, col) = sum;
        }
    }
    return out;
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Mat4 Mat4::pose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    const Vec3 axes[3] = {rotation.rotate({1, 0, 0}) * scale.x, rotation.rotate({0, 1, 0}) * scale.y,
                          rotation.rotate({0, 0, 1}) * scale.z};
    Mat4 out;
    for (int col = 0; col < 3; ++col) {
        out.at(0, col) = axes[col].x;
        out.at(1, col) = axes[col].y;
        out.at(2, col) = axes[col].z;
    }
    out.at(0, 3) = position.x;
    out.at(1, 3) = position.y;
    out.at(2, 3) = position.z;
    return out;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    float f = 1.0f / std::tan(fovYDegrees * std::numbers::pi_v<float> / 360.0f);
    Mat4 out;
    out.m.fill(0);
    out.at(0, 0) = f / aspect;
    out.at(1, 1) = f;
    out.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    out.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    out.at(3, 2) = -1;
    return out;
}

Mat4 Mat4::view(const Vec3& eye, const Quat& rotation) {
    // The scene's forward is +z, the eye space's is -z: the third row is the negated forward.
    const Vec3 rows[3] = {rotation.rotate({1, 0, 0}), rotation.rotate({0, 1, 0}), rotation.rotate({0, 0, 1}) * -1.0f};
    Mat4 out;
    for (int row = 0; row < 3; ++row) {
        out.at(row, 0) = rows[row].x;
        out.at(row, 1) = rows[row].y;
        out.at(row, 2) = rows[row].z;
        out.at(row, 3) = -dot(rows[row], eye);
    }
    return out;
}

} // namespace qb
