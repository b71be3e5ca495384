#pragma once
// Touch ripples on the tank's camera: a tap on the water starts a ring, a drag leaves a trail of
// smaller ones, one each time the finger has travelled dragAddTimer pixels (farther on weaker
// devices). Ripples that have ended are reused before new ones are made; both kinds are capped.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class EventTrigger;
class PointerEventData;
}  // namespace engine

struct EffectShader;
class RipperPostEffect;
class RipperDragPostEffect;

class AddRipper : public engine::Component {
public:
    const char* TypeName() const override { return "AddRipper"; }
    static constexpr int kMaxTaps = 10;
    static constexpr int kMaxDrags = 30;
    static constexpr float kTapLife = 1.3f;
    static constexpr float kDragLife = 0.75f;

    const EffectShader* shader = nullptr;
    const EffectShader* dragShader = nullptr;
    // The full-screen touch area; the water behind the tank when the scene gives none.
    engine::EventTrigger* mEventTrigger = nullptr;
    float dragAddTimer = 5;

    // Pointer down and drag at a screen position (pixels, y-up).
    void OnTap(engine::Vec2 pointer);
    void OnDrag(engine::Vec2 pointer);

    const std::vector<RipperPostEffect*>& taps() const { return mRipperPostEffects; }
    const std::vector<RipperDragPostEffect*>& drags() const { return mRipperDragPostEffects; }

protected:
    void Start() override;

private:
    engine::Vec2 mPointerPos{};
    std::vector<RipperPostEffect*> mRipperPostEffects;
    std::vector<RipperDragPostEffect*> mRipperDragPostEffects;
};
