/*
 * Moves a content rect behind a viewport by drag, wheel, inertia and spring. Pointer handlers set
 * positions directly, while LateUpdate glides or springs the content when it isn't held and
 * samples its speed when it is. Limits come from comparing both bounds in the viewport's local
 * space, and position changes go through SetContentPosition, which respects locked axes.
 * NotifyIfMoved compares with the last reported position, so several moves before it runs give one
 * event.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace engine {

namespace {

// Past an end the content follows the pointer less and less, never more than a view.
float RubberDelta(float over, float viewSize) {
    // Overshoot keeps its sign and flattens towards viewSize: 100 past the end of a 400 view shows
    // as about 48.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target, reaching it in about smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor avoids dividing by zero when elasticity is 0. Velocity is both read and written,
    // so the caller must keep it between frames.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // A polynomial approximation of exp(-x) that stays stable for long frames. From 0 to 10 with
    // smoothTime 0.1 and dt 0.05, x is 1, decay about 0.368 and the result about 2.6.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Snaps to the target and stops if this step would pass it.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// Index 0 is x and 1 is y, so the loops below can treat both axes alike.
float Axis(Vec2 v, int i) {
    return i == 0 ? v.x : v.y;
}
void SetAxis(Vec2& v, int i, float value) {
    (i == 0 ? v.x : v.y) = value;
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = mViewport.get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = viewport();
    if (!v) return {};
    const Rect r = v->rect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    // Starts inside out so the first corner replaces both ends. Going through world corners
    // accounts for scale and rotation between content and viewport.
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const Vec3& w : corners) {
        const Vec3 p = v->transform()->InverseTransformPoint(w);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view sits where its pivot puts it.
    const Bounds view = ViewBounds();
    const Vec2 pivot = c->pivot();
    for (int i = 0; i < 2; ++i) {
        const float extra = (Axis(view.max, i) - Axis(view.min, i)) - (Axis(b.max, i) - Axis(b.min, i));
        // Widens the box to the view's size, split by pivot: content 60 wide in a view of 100
        // grows by 40 on the right with pivot 0, or 20 on each side with 0.5. CalculateOffset then
        // holds it at that place.
        if (extra > 0) {
            SetAxis(b.min, i, Axis(b.min, i) - extra * Axis(pivot, i));
            SetAxis(b.max, i, Axis(b.max, i) + extra * (1 - Axis(pivot, i)));
        }
    }
    return b;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    Bounds c = ContentBounds();
    const bool allowed[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!allowed[i]) continue;
        // With the view at 0 to 100 and content at -50 to 100, a delta of 70 puts the low end at
        // 20, so the offset is -20. Only one end is corrected per axis.
        const float lo = Axis(c.min, i) + Axis(delta, i), hi = Axis(c.max, i) + Axis(delta, i);
        if (lo > Axis(view.min, i))
            SetAxis(offset, i, Axis(view.min, i) - lo);
        else if (hi < Axis(view.max, i))
            SetAxis(offset, i, Axis(view.max, i) - hi);
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content();
    if (!c) return;
    Vec2 now = c->anchoredPosition();
    // A locked axis keeps its current value whatever the caller asks for.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p == now) return;
    c->setAnchoredPosition(p);
}

Vec2 ScrollRect::PointerInView(Vec2 screen) const {
    RectTransform* v = viewport();
    const Vec2 canvas = Screen::ScreenToCanvas(screen);
    return v ? v->transform()->InverseTransformPoint({canvas.x, canvas.y, 0}).xy() : canvas;
}

Vec2 ScrollRect::normalizedPosition() const {
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds();
    Vec2 out;
    for (int i = 0; i < 2; ++i) {
        const float spare = (Axis(c.max, i) - Axis(c.min, i)) - (Axis(view.max, i) - Axis(view.min, i));
        // Nothing to scroll: avoids the division and reports one of the two ends.
        if (spare <= 0.0001f) {
            SetAxis(out, i, Axis(view.min, i) > Axis(c.min, i) ? 1.0f : 0.0f);
            continue;
        }
        // Share of the spare length hidden below or left of the view: view 0 to 100 with content
        // -25 to 125 gives 25 / 50 = 0.5.
        SetAxis(out, i, (Axis(view.min, i) - Axis(c.min, i)) / spare);
    }
    return out;
}

void ScrollRect::setNormalizedPosition(Vec2 want) {
    RectTransform* ct = content();
    if (!ct) return;
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds();
    Vec2 pos = ct->anchoredPosition();
    for (int i = 0; i < 2; ++i) {
        const float spare = (Axis(c.max, i) - Axis(c.min, i)) - (Axis(view.max, i) - Axis(view.min, i));
        // Finds where the content's low end should be and shifts by the difference. With spare 50,
        // want 0.5 and the low end at -50, the target is -25, so the position moves by 25.
        const float targetMin = Axis(view.min, i) - Axis(want, i) * std::max(0.0f, spare);
        SetAxis(pos, i, Axis(pos, i) + targetMin - Axis(c.min, i));
    }
    SetContentPosition(pos);
    // Moves the reference point too, so the next speed sample doesn't take this jump for drag
    // motion.
    mPrevPosition = ct->anchoredPosition();
    mVelocity = {};
    NotifyIfMoved();
}

// Stops a running glide before OnBeginDrag, so it doesn't carry on while a drag is still pending.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    mVelocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content()) return;
    mDragging = true;
    // From where the press began, so the content does not lag by the drag threshold.
    mPointerStart = PointerInView(e.pressPosition);
    mContentStart = content()->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!mDragging || !isActiveAndEnabled() || !content()) return;
    // Measured from the start of the drag, not the previous event, so the overshoot damping
    // doesn't build up from event to event.
    const Vec2 pointerDelta = PointerInView(e.position) - mPointerStart;
    Vec2 pos = mContentStart + pointerDelta;
    const Vec2 current = content()->anchoredPosition();
    // Takes the delta from the current position because the bounds are measured there, not at
    // mContentStart.
    const Vec2 offset = CalculateOffset(pos - current);
    const Bounds view = ViewBounds();
    // For 100 of overshoot in a 400 view, offset is -100 and RubberDelta about -48, so pos changes
    // by -52 and stays 48 outside.
    if (movementType == MovementType::Elastic) {
        // Back inside, then out again by the rubber band's share of the overshoot.
        pos.x += offset.x - RubberDelta(offset.x, view.max.x - view.min.x);
        pos.y += offset.y - RubberDelta(offset.y, view.max.y - view.min.y);
    } else if (movementType == MovementType::Clamped) {
        pos += offset;
    }
    SetContentPosition(pos);
}

// Leaves mVelocity alone; LateUpdate turns it into the glide.
void ScrollRect::OnEndDrag(PointerEventData&) {
    mDragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content()) return;
    Vec2 delta{e.scrollDelta.x, -e.scrollDelta.y};
    // A view with one axis also accepts the other wheel direction when its own is zero.
    if (vertical && !horizontal) delta = {0, delta.y != 0 ? delta.y : delta.x};
    if (horizontal && !vertical) delta = {delta.x != 0 ? delta.x : delta.y, 0};
    Vec2 pos = content()->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may pass the end here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - content()->anchoredPosition());
    SetContentPosition(pos);
    mVelocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0 && !mDragging) {
        const Vec2 offset = CalculateOffset({});
        Vec2 pos = c->anchoredPosition();
        const bool allowed[2] = {horizontal, vertical};
        for (int i = 0; i < 2; ++i) {
            if (!allowed[i]) continue;
            float v = Axis(mVelocity, i);
            // The spring takes over the glide's velocity, so content flung past an end slows and
            // returns without a jump.
            if (movementType == MovementType::Elastic && Axis(offset, i) != 0) {
                const float p = SmoothDamp(Axis(pos, i), Axis(pos, i) + Axis(offset, i), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
                SetAxis(pos, i, p);
            } else if (inertia) {
                // The power of dt makes the decay independent of frame rate: at 0.135, a speed of
                // 1000 is 135 after one second. Below 1 unit a second it stops, which also lets
                // frame requests end.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                SetAxis(pos, i, Axis(pos, i) + v * dt);
            } else {
                v = 0;
            }
            SetAxis(mVelocity, i, v);
        }
        if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
        SetContentPosition(pos);
    }
    if (mDragging && inertia && dt > 0) {
        const Vec2 fresh = (c->anchoredPosition() - mPrevPosition) / dt;
        // Blends in the measured speed to smooth out jitter: a 0.016 s frame contributes 16%, one
        // of 0.1 s or more replaces the old value.
        mVelocity = Vec2::Lerp(mVelocity, fresh, std::min(1.0f, dt * 10));
    }
    // Has to follow the sample above, which needs last frame's position.
    mPrevPosition = c->anchoredPosition();
    NotifyIfMoved();
    // Held, gliding or springing back: the next frame moves it on.
    const Vec2 spring = movementType == MovementType::Elastic ? CalculateOffset({}) : Vec2{};
    if (mDragging || mVelocity != Vec2{} || std::fabs(spring.x) > 0.01f || std::fabs(spring.y) > 0.01f)
        Engine::Get().RequestFrame();
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* c = content();
    if (!c) return;
    const Vec2 at = c->anchoredPosition();
    if (at == mLastNotified) return;
    // The initial value marks that nothing was reported yet: the first call records the position
    // without raising the event.
    const bool first = mLastNotified.x < -1e29f;
    // Stored before the event, so a handler that moves the content is compared with the new
    // position.
    mLastNotified = at;
    if (!first) onValueChanged.Raise(normalizedPosition());
}

}  // namespace engine
