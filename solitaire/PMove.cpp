/*
 * Starts a flight in Begin and ends it in Arrive, which clears the flying flag before calling
 * onArrive, so a handler may call Begin again. Update steps the gravity path; on the curve path
 * BMove does the moving and Update stays out.
 */
#include "solitaire/PMove.h"

#include <algorithm>

#include "aquarium/BMove.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace SolitaireReefholm {

void PMove::Begin() {
    mStart = transform()->localPosition();
    mTime = 0;
    mFlying = true;
    if (useCurve) {
        auto* curve = gameObject()->GetComponent<BMove>();
        if (!curve) curve = gameObject()->AddComponent<BMove>();
        curve->StartPos = mStart;
        curve->EndPos = EndPos;
        curve->OffsetRate = 0.5f;
        curve->OffsetX = curveOffsetX;
        curve->pointCount = kCurvePoints;
        curve->IntervalTime = flightTime / kCurvePoints;
        curve->CompleteCallback = [this] { Arrive(); };
        curve->Init();
        return;
    }
    // Straight across at an even pace while gravity bends the height: up, over and down onto the end.
    const float t = std::max(flightTime, 1e-3f);
    mVelocity = (EndPos - mStart) * (1 / t);
    // Solves y = v * t + gravity * t * t / 2 for v, so the height meets EndPos at time t. With
    // gravity -20 and 1.2 s to a level end, v is 12 and the peak, at 0.6 s, is 3.6 up.
    mVelocity.y -= 0.5f * gravity * t;
    engine::Engine::Get().RequestFrame();
}

void PMove::Update() {
    if (!mFlying || useCurve) return;
    engine::Engine::Get().RequestFrame();
    mTime += engine::Time::deltaTime();
    if (mTime >= flightTime) {
        transform()->setLocalPosition(EndPos);
        Arrive();
        return;
    }
    engine::Vec3 p = mStart + mVelocity * mTime;
    p.y += 0.5f * gravity * mTime * mTime;
    transform()->setLocalPosition(p);
}

void PMove::Arrive() {
    mFlying = false;
    if (onArrive) onArrive();
}

}  // namespace SolitaireReefholm
