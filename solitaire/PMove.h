#pragma once
// A mover for scene use: flies its object from where it stands to EndPos, on a ballistic path
// under gravity over flightTime, or along a quadratic curve of 30 points walked by the curve
// mover (BMove), then calls back. Nothing moves until Begin.
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

class BMove;

namespace SolitaireReefholm {

class PMove : public engine::Component {
public:
    const char* TypeName() const override { return "PMove"; }
    static constexpr int kCurvePoints = 30;

    engine::Vec3 EndPos{};  // in the parent's space
    float gravity = -20;
    float flightTime = 1.2f;
    bool useCurve = false;
    // The curve's bend: how far beside the chord's middle its anchor lies.
    float curveOffsetX = 0;
    std::function<void()> onArrive;

    void Begin();
    bool flying() const { return mFlying; }

protected:
    void Update() override;

private:
    void Arrive();
    engine::Vec3 mStart{}, mVelocity{};
    float mTime = 0;
    bool mFlying = false;
};

}  // namespace SolitaireReefholm
