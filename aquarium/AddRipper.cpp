/*
 * Turns touches on the water into ripple components. Start picks the drag spacing and hooks OnTap
 * and OnDrag to the trigger; both turn the pointer into screen shares, take an ended ripple or add
 * one below the cap, then set its start and launch it. They share mPointerPos, so a drag's first
 * step is measured from the tap that began it.
 */
#include "aquarium/AddRipper.h"

#include <algorithm>

#include "aquarium/BGCamera.h"
#include "aquarium/GameController.h"
#include "aquarium/RipperPostEffect.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/ui/EventSystem.h"
#include "framework/DeviceLevel.h"
#include "framework/Helper.h"

namespace {

// Pixels become a share of the screen: x 270 on a 1080 wide screen gives 0.25. The max keeps a
// zero-sized screen from dividing by zero.
Vec4 ScreenShare(engine::Vec2 p) {
    return {p.x / std::max(1, engine::Screen::width()), p.y / std::max(1, engine::Screen::height()), 0, 0};
}

// The first ripple that has ended, switched on again.
template <class R>
R* Reuse(const std::vector<R*>& list) {
    for (R* r : list)
        if (!r->enabled()) {
            r->setEnabled(true);
            return r;
        }
    // Null means all are still running, or none exist yet; the caller then adds one if the cap
    // allows.
    return nullptr;
}

}  // namespace

void AddRipper::Start() {
    switch (DeviceLevel::level) {
        case eDeviceLevel::High:
            dragAddTimer = 30;
            break;
        case eDeviceLevel::Mid:
            dragAddTimer = 45;
            break;
        default:
            dragAddTimer = 60;
            break;
    }
    if (!mEventTrigger)
        if (auto* gc = GameController::Peek(); gc && gc->bgCamera) {
            engine::GameObject* water = gc->bgCamera->gameObject();
            mEventTrigger = water->GetComponent<engine::EventTrigger>();
            if (!mEventTrigger) mEventTrigger = water->AddComponent<engine::EventTrigger>();
        }
    // With no trigger given and no controller or background camera to supply one, touches make no
    // ripples.
    if (!mEventTrigger) return;
    using Type = engine::EventTrigger::Type;
    Helper::AddTriggerEvent(mEventTrigger, static_cast<int>(Type::PointerDown),
                            [this](engine::PointerEventData& e) { OnTap(e.position); });
    Helper::AddTriggerEvent(mEventTrigger, static_cast<int>(Type::Drag),
                            [this](engine::PointerEventData& e) { OnDrag(e.position); });
}

void AddRipper::OnTap(engine::Vec2 pointer) {
    mPointerPos = pointer;
    const Vec4 at = ScreenShare(pointer);
    RipperPostEffect* r = Reuse(mRipperPostEffects);
    if (!r) {
        // Each running ripple redraws the whole image: a burst of taps stops at the cap.
        if (static_cast<int>(mRipperPostEffects.size()) >= kMaxTaps) return;
        r = gameObject()->AddComponent<RipperPostEffect>();
        r->shader = shader;
        mRipperPostEffects.push_back(r);
    }
    r->startPos = at;
    r->ToStart(kTapLife);
}

void AddRipper::OnDrag(engine::Vec2 pointer) {
    if ((pointer - mPointerPos).Length() <= dragAddTimer) return;
    // The position moves on even when the cap below drops the ripple, so the next attempt needs a
    // full step of travel again.
    mPointerPos = pointer;
    const Vec4 at = ScreenShare(pointer);
    RipperDragPostEffect* r = Reuse(mRipperDragPostEffects);
    if (!r) {
        if (static_cast<int>(mRipperDragPostEffects.size()) >= kMaxDrags) return;
        r = gameObject()->AddComponent<RipperDragPostEffect>();
        r->shader = dragShader;
        mRipperDragPostEffects.push_back(r);
    }
    r->startPos = at;
    r->ToStart(kDragLife);
}
