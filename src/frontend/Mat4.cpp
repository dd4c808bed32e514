/*
 * Builds and combines the matrices that carry scene points to the screen. pose() places an object,
 * view() moves the scene into the eye's space and perspective() projects it. Vectors are columns,
 * so a product applies its right-hand matrix first: perspective * view * pose. A new Mat4 is the
 * identity, and several methods rely on that for the cells they leave unwritten.
 */
#include "frontend/Mat4.h"

#include <cmath>
#include <numbers>

namespace qb {

// Sums into a separate matrix, so either operand may also be the target of the assignment.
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

// Leaves the bottom row as the identity's (0, 0, 0, 1) and skips the terms it would add, which
// takes 36 multiplications instead of 64. With a perspective matrix on either side the result
// would be wrong.
Mat4 Mat4::affineTimes(const Mat4& o) const {
    Mat4 out;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 3; ++row) {
            float sum = at(row, 0) * o.at(0, col) + at(row, 1) * o.at(1, col) + at(row, 2) * o.at(2, col);
            // Only o's last column has a 1 in its bottom row, so only there does this matrix's
            // translation come in.
            out.at(row, col) = col == 3 ? sum + at(row, 3) : sum;
        }
    }
    return out;
}

// Takes the point's w as 1 and does not divide by the resulting w, so it suits poses and views but
// not a projection.
Vec3 Mat4::transformPoint(const Vec3& p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// The rotation must be a unit quaternion for these formulas to hold. A quarter turn about y has w
// = y = 0.7071, which makes the first column (0, 0, -1): the object's +x points along the scene's
// -z.
Mat4 Mat4::pose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    const float w = rotation.w, x = rotation.x, y = rotation.y, z = rotation.z;
    // The rotation's matrix, each column stretched by its axis's scale.
    const float columns[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                                 {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                                 {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}};
    const float scales[3] = {scale.x, scale.y, scale.z};
    Mat4 out;
    for (int col = 0; col < 3; ++col) {
        // The array lists whole columns, so its indices run the other way round from at().
        for (int row = 0; row < 3; ++row) out.at(row, col) = columns[col][row] * scales[col];
    }
    out.at(0, 3) = position.x;
    out.at(1, 3) = position.y;
    out.at(2, 3) = position.z;
    return out;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Dividing by 360 halves the angle as well as turning it into radians: 90 degrees gives tan(45
    // degrees) = 1, so f = 1.
    float f = 1.0f / std::tan(fovYDegrees * std::numbers::pi_v<float> / 360.0f);
    Mat4 out;
    // The identity's 1 in the last cell would otherwise be added to w.
    out.m.fill(0);
    out.at(0, 0) = f / aspect;
    out.at(1, 1) = f;
    // These two cells send the near plane to -1 and the far plane to 1 after the divide. With near
    // 1 and far 3 they are -2 and -3: z = -1 gives -1 over w = 1, and z = -3 gives 3 over w = 3.
    // The planes must differ.
    out.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    out.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    // Makes w the distance in front of the eye, by which GL then divides.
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
        // Moves the eye to the origin: for the eye itself the row's product and this term cancel.
        out.at(row, 3) = -dot(rows[row], eye);
    }
    return out;
}

// By cofactors: the adjugate over the determinant.
Mat4 Mat4::inverse() const {
    // Cells are numbered down the columns, so m[12] is row 0 of column 3. The results go to out,
    // and the source stays intact throughout.
    const auto& m = this->m;
    Mat4 out;
    auto& inv = out.m;
    // Each entry is the signed determinant of the 3x3 cells left after striking one row and one
    // column, stored already transposed. These first four form the result's top row, which the
    // determinant below needs before anything is divided.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // An object scaled to 0 along an axis ends here, and {} is the identity.
    if (det == 0) return {};
    for (float& v : inv) v /= det;
    return out;
}

} // namespace qb
