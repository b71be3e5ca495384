/*
 * Turns a start, a control and an end point into a list of points along their curve, by weighting
 * the three for evenly spaced values of t.
 */
#include "aquarium/BezierUtils.h"

using engine::Vec3;

Vec3 BezierUtils::CalculateCubicBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2) {
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

std::vector<Vec3> BezierUtils::GetBeizerList(Vec3 startPos, Vec3 controlPos, Vec3 endPos, int segmentNum) {
    std::vector<Vec3> points;
    if (segmentNum <= 0) return points;
    points.reserve(static_cast<size_t>(segmentNum));
    // With segmentNum 4, t is 0.25, 0.5, 0.75 and 1; the float cast keeps the division from
    // truncating.
    for (int i = 1; i <= segmentNum; ++i)
        points.push_back(
            CalculateCubicBezierPoint(static_cast<float>(i) / segmentNum, startPos, controlPos, endPos));
    return points;
}
