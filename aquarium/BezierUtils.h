#pragma once
// Quadratic Bezier curves sampled into point lists, for the curve movers.
#include <vector>

#include "engine/Math.h"

class BezierUtils {
public:
    // The point at t of the quadratic curve p0 -> p1 -> p2 (the name is the old one; the curve
    // has three control points).
    static engine::Vec3 CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2);
    // segmentNum points at t = 1/n ... 1: the start point is left out, the end point is last.
    static std::vector<engine::Vec3> GetBeizerList(engine::Vec3 startPos, engine::Vec3 controlPos,
                                                   engine::Vec3 endPos, int segmentNum);
};
