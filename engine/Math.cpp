/*
 * Builds, combines, applies and inverts 4x4 transforms stored column by column, so row r of column
 * c is m[c * 4 + r] and the translation sits in m[12] to m[14]. Points take the translation and
 * vectors don't; both ignore the bottom row, so there is no perspective divide.
 */
#include "engine/Math.h"

namespace engine {

Mat4 Mat4::TRS(Vec3 t, Vec3 e, Vec3 s) {
    // Rotation order as engines apply Euler angles: z, then x, then y.
    const float cx = std::cos(e.x * kDeg2Rad), sx = std::sin(e.x * kDeg2Rad);
    const float cy = std::cos(e.y * kDeg2Rad), sy = std::sin(e.y * kDeg2Rad);
    const float cz = std::cos(e.z * kDeg2Rad), sz = std::sin(e.z * kDeg2Rad);
    // R = Ry * Rx * Rz
    const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    Mat4 r;
    // Scale multiplies whole columns, so it acts along the object's own axes before the rotation.
    r.m[0] = r00 * s.x;
    r.m[1] = r10 * s.x;
    r.m[2] = r20 * s.x;
    r.m[3] = 0;
    r.m[4] = r01 * s.y;
    r.m[5] = r11 * s.y;
    r.m[6] = r21 * s.y;
    r.m[7] = 0;
    r.m[8] = r02 * s.z;
    r.m[9] = r12 * s.z;
    r.m[10] = r22 * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

// The right operand acts first: for affine matrices (a * b) moves a point by b, then by a.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = v;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::Inverse() const {
    // Affine inverse: invert the 3x3 part, then the translation.
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    Mat4 r;
    // A scale of 0 on one axis gives det 0; the caller then gets a default Mat4.
    if (det == 0) return r;
    const float inv = 1.0f / det;
    r.m[0] = A * inv;
    r.m[4] = -(b * i - c * h) * inv;
    r.m[8] = (b * f - c * e) * inv;
    r.m[1] = B * inv;
    r.m[5] = (a * i - c * g) * inv;
    r.m[9] = -(a * f - c * d) * inv;
    r.m[2] = C * inv;
    r.m[6] = -(a * h - b * g) * inv;
    r.m[10] = (a * e - b * d) * inv;
    const Vec3 t{m[12], m[13], m[14]};
    // The translation must go through the finished inverse 3x3: with scale 2 and x offset 5, x = 2
    // maps to 9, and back by 9 * 0.5 - 2.5 = 2.
    const Vec3 it = r.MultiplyVector(t);
    r.m[12] = -it.x;
    r.m[13] = -it.y;
    r.m[14] = -it.z;
    return r;
}

}  // namespace engine
