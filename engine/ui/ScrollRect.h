#pragma once
// A scroll view: dragging moves its content inside the viewport along the allowed
// axes; released, the content keeps gliding (inertia) and springs back past the ends
// (elastic) or stops at them (clamped). Every move raises onValueChanged with the
// normalised position (0 at the bottom or left end, 1 at the top or right end).
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    const char* TypeName() const override { return "ScrollRect"; }

    RectTransform* content() const { return mContent.get(); }
    void setContent(RectTransform* c) { mContent = Handle<RectTransform>(c); }
    // The visible area; this object's rect when unset.
    RectTransform* viewport() const;
    void setViewport(RectTransform* v) { mViewport = Handle<RectTransform>(v); }

    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float scrollSensitivity = 40;     // units a wheel step
    Event<Vec2> onValueChanged;

    Vec2 velocity() const { return mVelocity; }
    void StopMovement() { mVelocity = {}; }
    bool isDragging() const { return mDragging; }
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    struct Bounds {
        Vec2 min, max;
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content must move to be back inside, if it moved by delta first.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    Vec2 PointerInView(Vec2 screen) const;
    void NotifyIfMoved();

    Handle<RectTransform> mContent;
    Handle<RectTransform> mViewport;
    Vec2 mVelocity;
    bool mDragging = false;
    Vec2 mPointerStart, mContentStart;
    Vec2 mPrevPosition;
    Vec2 mLastNotified{-1e30f, -1e30f};
};

}  // namespace engine
