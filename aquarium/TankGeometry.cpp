/*
 * Works out the view's size, the ranges fish may choose targets in, and the shadow on the front
 * floor. The formulas all rest on confine and d, so a change to either moves the limits and
 * shadows together.
 */
#include "aquarium/TankGeometry.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;
using engine::Vec3;

Vec2 TankGeometry::ConfineFor(float fovDegrees, float camDistance, float screenWidth, float screenHeight) {
    // Half the angle, turned from degrees to radians. About 53.13 degrees at distance 10 gives a
    // half-height of 5, and a 9:16 screen then a half-width of 2.8125.
    const float t = std::tan(fovDegrees * 0.5f * 0.017453292f);
    const float half = camDistance * t;
    const float aspect = screenHeight > 0 ? screenWidth / screenHeight : 0;
    return {aspect * half, half};
}

Vec2 TankGeometry::AreaDepth(int area) const {
    switch (area) {
        case TankArea::Bottom:
            return {zFront(), -1};
        case TankArea::Top:
            return {zFront(), 1};
        default:
            return {1, zBack()};
    }
}

Vec2 TankGeometry::AreaHeight(int area, float z) const {
    switch (area) {
        case TankArea::Bottom:
            return {H(z) * std::clamp(z / (d * 0.5f), -1.0f, 0.8f) + 0.5f, 0};
        case TankArea::Top:
            return {1, H(z) - 2};
        default:
            return {BackFloorY(z), H(z) - 2};
    }
}

int TankGeometry::AreaAt(Vec3 p) {
    if (p.y <= 0) return TankArea::Bottom;
    return p.z < 0 ? TankArea::Top : TankArea::Back;
}

TankGeometry::Shadow TankGeometry::ShadowOf(Vec3 fish) const {
    Shadow s;
    if (fish.z > 0) return s;  // behind the middle the floor is out of sight
    const float y = FrontFloorY(fish.z) - 0.2f;
    s.position = {fish.x, y, fish.z};
    if (!(std::fabs(y) > 0)) return s;
    // Falls from 1 with the fish on its shadow to 0 at twice |y| above it. At z = -2 with the
    // default tank y is -1.8, so a fish at height 0 gets k = 0.5, alpha 0.125 and scale 0.425.
    const float k = (fish.y - y) / (std::fabs(y) * -2) + 1;
    if (k > 1) return s;  // the fish is under its own shadow
    const float kk = std::max(k, 0.0f);
    s.visible = true;
    s.alpha = kk * kk * kk;
    s.scale = kk * 0.85f;
    return s;
}
