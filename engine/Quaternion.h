#pragma once
// Rotations as unit quaternions, for turning things smoothly in 3D (a fish turning towards
// its target). y-up, z forward: LookRotation({0, 0, 1}) is the identity.
#include <cmath>

#include "engine/Math.h"

namespace engine {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Euler angles in degrees, applied z, then x, then y (as Mat4::TRS does).
    static Quat Euler(Vec3 degrees);
    // The rotation whose forward (+z) points along forward, keeping up as close to +y as it
    // can. A zero forward answers the identity; a forward along ±y turns about x only.
    static Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
    // The angle in degrees between two rotations (0 to 180).
    static float Angle(Quat a, Quat b);
    // Spherical interpolation the short way round; t is clamped to 0..1.
    static Quat Slerp(Quat a, Quat b, float t);
    static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 Rotate(Vec3 v) const;
    Vec3 Forward() const { return Rotate({0, 0, 1}); }
    Quat Normalized() const;
    // Euler angles in degrees (z, then x, then y), each in [0, 360).
    Vec3 EulerAngles() const;
    bool IsFinite() const {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
    }
};

}  // namespace engine
