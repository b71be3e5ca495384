/*
 * Turns anchors, pivot and size into a local position for the object's transform. Sizes are worked
 * out on demand by asking up the parent chain, which ends at the reference size or at a rect that
 * fills the window. Positions are only written by Apply, so a parent's change reaches its children
 * when they are next applied, which ApplyTree does for a whole subtree.
 */
#include "engine/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace engine {

namespace {
// Looks at the direct parent only. A parent without a RectTransform answers null, and the rect is
// then laid out as if it were at the top.
const RectTransform* ParentRect(const RectTransform* r) {
    GameObject* p = r->gameObject() ? r->gameObject()->parent() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
}
}  // namespace

Vec2 RectTransform::ParentSize() const {
    const RectTransform* p = ParentRect(this);
    return p ? p->size() : sReferenceSize;
}

Vec2 RectTransform::size() const {
    // This is the size stored by the last Apply, so it stays zero until the first one on an
    // attached object.
    if (mFillsWindow) return mWindowSize;
    const Vec2 ps = ParentSize();
    // With anchors 0 to 1 in a parent 1440 wide, a size delta of -40 gives a width of 1400. With
    // equal anchors the delta is the size itself.
    return {mSizeDelta.x + ps.x * (mAnchorMax.x - mAnchorMin.x),
            mSizeDelta.y + ps.y * (mAnchorMax.y - mAnchorMin.y)};
}

// The inverse of size(): takes the stretch between the anchors off the wanted size. The delta
// therefore fits the parent's present size, and the rect stretches again if the parent changes.
void RectTransform::setSize(Vec2 size) {
    const Vec2 ps = ParentSize();
    mSizeDelta = {size.x - ps.x * (mAnchorMax.x - mAnchorMin.x),
                  size.y - ps.y * (mAnchorMax.y - mAnchorMin.y)};
    Apply();
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    return {-mPivot.x * s.x, -mPivot.y * s.y, s.x, s.y};
}

void RectTransform::Apply() {
    // Values may be set before the component has an object; Awake applies them later.
    if (!gameObject()) return;
    Transform* t = transform();
    if (mFillsWindow) {
        // The window's corners in the parent's space; canvas space is world space.
        const Rect w = Screen::WindowInCanvas();
        // The window is known in world space, while the local position is relative to the parent,
        // so both corners go through the parent's inverse first.
        const Transform* parent = t->parent();
        Vec3 lo{w.x, w.y, 0}, hi{w.x + w.width, w.y + w.height, 0};
        if (parent) lo = parent->InverseTransformPoint(lo), hi = parent->InverseTransformPoint(hi);
        // Stored before the children are laid out, since their ParentSize() reads it through
        // size().
        mWindowSize = {hi.x - lo.x, hi.y - lo.y};
        t->setLocalPosition(
            {lo.x + mWindowSize.x * mPivot.x, lo.y + mWindowSize.y * mPivot.y, t->localPosition().z});
        return;
    }
    const RectTransform* p = ParentRect(this);
    const Vec2 ps = ParentSize();
    // The parent's rect in its local space; at the top the reference space is centred.
    const Vec2 parentMin = p ? Vec2{p->rect().x, p->rect().y} : Vec2{-ps.x / 2, -ps.y / 2};
    // Where the pivot lands: between the anchors, offset by the pivot's share of the stretch.
    const Vec2 anchorLo{parentMin.x + ps.x * mAnchorMin.x, parentMin.y + ps.y * mAnchorMin.y};
    const Vec2 stretch{ps.x * (mAnchorMax.x - mAnchorMin.x), ps.y * (mAnchorMax.y - mAnchorMin.y)};
    // In a centred parent 1440 wide, parentMin.x is -720. Anchors 0 to 1 with pivot 0.5 give -720
    // + 1440 * 0.5 = 0, and the anchored position is added to that.
    const Vec2 pivotPos{anchorLo.x + stretch.x * mPivot.x + mAnchoredPosition.x,
                        anchorLo.y + stretch.y * mPivot.y + mAnchoredPosition.y};
    const Vec3 old = t->localPosition();
    // Layout is flat, so the depth set on the transform is kept.
    t->setLocalPosition({pivotPos.x, pivotPos.y, old.z});
}

// The corners go through the full world matrix, so rotation and scale are included and the result
// need not be axis-aligned.
void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const Rect r = rect();
    const Mat4 m = transform()->WorldMatrix();
    out[0] = m.MultiplyPoint({r.x, r.y, 0});
    out[1] = m.MultiplyPoint({r.x, r.y + r.height, 0});
    out[2] = m.MultiplyPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = m.MultiplyPoint({r.x + r.width, r.y, 0});
}

void RectTransform::ApplyTree(GameObject* root) {
    if (!root) return;
    if (auto* r = root->GetComponent<RectTransform>()) r->Apply();
    // Children are visited even when this object has no RectTransform, so rects below a plain
    // object are still placed.
    for (size_t i = 0; i < root->childCount(); ++i) ApplyTree(root->child(i));
}

}  // namespace engine
