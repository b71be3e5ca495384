/*
 * Builds rotations as quaternions from an axis and angle, from Euler degrees or from a view
 * direction, then blends, measures and applies them or turns them back into Euler degrees. Angles
 * cross the interface in degrees, while the trigonometry runs in radians on half angles.
 * Degenerate input such as a zero axis falls back to the identity instead of dividing by zero.
 */
#include "engine/Quaternion.h"

#include <algorithm>

namespace engine {

namespace {
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360;
    // A tiny negative such as -1e-6 rounds to exactly 360 after the addition, so it becomes 0 to
    // keep the range half open.
    return d >= 360 ? 0 : d;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 a = axis.Normalized();
    if (a.Length() == 0) return Identity();
    const float h = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::Euler(Vec3 d) {
    // The rightmost factor acts first: z, then x, then y. EulerAngles relies on this order.
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    if (!(f.Length() > 0.5f)) return Identity();  // zero or not a number
    Vec3 r = Cross(up, f);
    if (r.Length() < 1e-6f) r = Cross({0, 0, 1}, f);  // looking straight up or down
    // Reached when forward lies along z and up gave no side vector; x is then perpendicular to it.
    if (r.Length() < 1e-6f) r = {1, 0, 0};
    r = r.Normalized();
    const Vec3 u = Cross(f, r);
    // The matrix with columns r, u, f as a quaternion.
    const float m00 = r.x, m11 = u.y, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times the component it takes as largest, keeping s away from
    // zero. Facing (0, 0, -1) with up y gives trace -1 and m11 = 1, so s = 4 and q = (0, 1, 0, 0).
    if (trace > 0) {
        const float s = std::sqrt(trace + 1) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1 + m00 - m11 - m22) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1 + m11 - m00 - m22) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1 + m22 - m00 - m11) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from
    // pushing acos out of its domain.
    const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    return 2 * std::acos(d) * kRad2Deg;
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float d = Dot(a, b);
    if (d < 0) {  // the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal inputs would make the sine below almost zero, so they are blended linearly.
    if (d > 0.9995f) {
        const Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return q.Normalized();
    }
    const float theta = std::acos(std::min(d, 1.0f));
    const float s = std::sin(theta);
    const float ka = std::sin((1 - t) * theta) / s, kb = std::sin(t * theta) / s;
    return Quat{a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb}
        .Normalized();
}

Vec3 Quat::Rotate(Vec3 v) const {
    const Vec3 u{x, y, z};
    // Expands q v q* without building a matrix; it holds only for a unit quaternion.
    const Vec3 t = Cross(u, v) * 2;
    return v + t * w + Cross(u, t);
}

Quat Quat::Normalized() const {
    const float l = std::sqrt(x * x + y * y + z * z + w * w);
    // The negated test also catches NaN.
    if (!(l > 0)) return Identity();
    return {x / l, y / l, z / l, w / l};
}

Vec3 Quat::EulerAngles() const {
    const Quat q = Normalized();
    const Vec3 r = q.Rotate({1, 0, 0}), u = q.Rotate({0, 1, 0}), f = q.Rotate({0, 0, 1});
    // With R = Ry Rx Rz: R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
    // R[1][0] = cos x sin z, R[1][1] = cos x cos z.
    const float sx = std::clamp(-f.y, -1.0f, 1.0f);
    const float ex = std::asin(sx) * kRad2Deg;
    float ey, ez;
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(f.x, f.z) * kRad2Deg;
        ez = std::atan2(r.y, u.y) * kRad2Deg;
    } else {  // gimbal lock: put the whole turn on y
        // With cos x near zero, y and z turn about the same axis, so only their combination can be
        // recovered.
        ey = std::atan2(-r.z, r.x) * kRad2Deg;
        ez = 0;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

}  // namespace engine
