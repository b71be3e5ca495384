#pragma once
// Walks its own transform along a quadratic curve from StartPos over an anchor to EndPos, one
// sampled point per IntervalTime (at most one a frame), then calls back. The anchor is given,
// or derived on the perpendicular of the chord.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class BMove : public engine::Component {
public:
    const char* TypeName() const override { return "BMove"; }

    float IntervalTime = 0.01f;
    float OffsetX = 0;                  // sideways shift of a derived anchor
    float MaxOffsetY = -800;            // a derived anchor goes no lower than this
    float OffsetRate = 0;               // where along the chord a derived anchor sits, 0..1
    engine::Vec3 StartPos{}, EndPos{};  // in the parent's space
    std::function<void()> CompleteCallback;
    // A given anchor; (0, 0, 0) derives one.
    engine::Vec3 anchorPoint{};
    int pointCount = 100;

    // Samples the curve and starts the walk (a curve with no points does not start).
    void Init();
    // The derived anchor. On a level chord the perpendicular is the vertical through the
    // chord's point, so the anchor stays on it, |offsetX| below (never under MaxOffsetY).
    engine::Vec3 AnchorPoint(float offsetX) const;

    bool walking() const { return isTrue; }
    const std::vector<engine::Vec3>& linepointList() const { return mLinePoints; }

protected:
    void Update() override;

private:
    int item = 1;
    std::vector<engine::Vec3> mAnchorPoints;
    std::vector<engine::Vec3> mLinePoints;
    float timer = 0;
    bool isTrue = false;
};
