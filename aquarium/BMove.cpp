/*
 * Samples the whole curve up front in Init and then plays the points back from Update, with isTrue
 * as the switch between resting and walking.
 */
#include "aquarium/BMove.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"

using engine::Vec3;

void BMove::Init() {
    mAnchorPoints.clear();
    mLinePoints.clear();
    item = 1;
    timer = 0;
    const bool given = anchorPoint.x != 0 || anchorPoint.y != 0 || anchorPoint.z != 0;
    mAnchorPoints = {StartPos, given ? anchorPoint : AnchorPoint(OffsetX), EndPos};
    // Starts at 1, so StartPos itself is not a sample and the last one is exactly EndPos.
    for (int i = 1; i <= pointCount; ++i) {
        const float t = static_cast<float>(i) / pointCount;
        const Vec3 a = Vec3::Lerp(mAnchorPoints[0], mAnchorPoints[1], t);
        const Vec3 b = Vec3::Lerp(mAnchorPoints[1], mAnchorPoints[2], t);
        mLinePoints.push_back(Vec3::Lerp(a, b, t));
    }
    isTrue = pointCount > 0 && static_cast<int>(mLinePoints.size()) == pointCount;
    if (isTrue) engine::Engine::Get().RequestFrame();
}

// From (0, 0) to (100, 50) with OffsetRate 0.5 and offsetX 10, the chord's point is (50, 25) and
// the anchor (60, 5): 10 across and 20 down is perpendicular to the chord.
Vec3 BMove::AnchorPoint(float offsetX) const {
    const Vec3 m = StartPos + (EndPos - StartPos) * OffsetRate;
    const float dy = EndPos.y - StartPos.y;
    if (dy == 0) return {m.x, std::max(MaxOffsetY, m.y - std::abs(offsetX)), 0};
    const float x = m.x + offsetX;
    const float y = m.y - (x - m.x) * (EndPos.x - StartPos.x) / dy;
    return {x, std::max(MaxOffsetY, y), 0};
}

void BMove::Update() {
    if (!isTrue) return;
    // The walk needs every frame until it ends, also while the game would rest.
    engine::Engine::Get().RequestFrame();
    timer += engine::Time::deltaTime();
    if (timer <= IntervalTime) return;
    timer = 0;
    transform()->setLocalPosition(mLinePoints[static_cast<size_t>(item - 1)]);
    if (item >= static_cast<int>(mLinePoints.size())) {
        // Cleared before the callback, so an Init called from there starts a walk that stays on.
        isTrue = false;
        if (CompleteCallback) CompleteCallback();
        return;
    }
    ++item;
}
