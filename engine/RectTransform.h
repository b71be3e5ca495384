#pragma once
// UI layout: anchors, pivot, anchored position and size, in the canvas reference
// space (1440 units wide, at least 2560 tall, y-up). The rect drives its object's local
// position. A backdrop may reach past the canvas to the window's edges (fillsWindow).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class RectTransform : public Component {
public:
    const char* TypeName() const override { return "RectTransform"; }

    Vec2 anchorMin() const { return mAnchorMin; }
    Vec2 anchorMax() const { return mAnchorMax; }
    Vec2 pivot() const { return mPivot; }
    Vec2 anchoredPosition() const { return mAnchoredPosition; }
    Vec2 sizeDelta() const { return mSizeDelta; }
    void setAnchorMin(Vec2 v) {
        mAnchorMin = v;
        Apply();
    }
    void setAnchorMax(Vec2 v) {
        mAnchorMax = v;
        Apply();
    }
    void setAnchors(Vec2 min, Vec2 max) {
        mAnchorMin = min;
        mAnchorMax = max;
        Apply();
    }
    void setPivot(Vec2 v) {
        mPivot = v;
        Apply();
    }
    void setAnchoredPosition(Vec2 v) {
        mAnchoredPosition = v;
        Apply();
    }
    void setSizeDelta(Vec2 v) {
        mSizeDelta = v;
        Apply();
    }
    // A backdrop (the felt, the water) covers the whole window, the bars beside the canvas
    // included, whatever its anchors and size say; its children lay out in that rect. It is
    // placed against its parent as the parent sits when laid out (windows sit unscaled on the
    // canvas).
    bool fillsWindow() const { return mFillsWindow; }
    void setFillsWindow(bool on) {
        mFillsWindow = on;
        Apply();
    }
    // Width and height of the rect (size delta plus the stretch between the anchors).
    Vec2 size() const;
    void setSize(Vec2 size);
    // The rect in this object's local space (pivot at the origin).
    Rect rect() const;
    // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // Places the transform from the anchors; called on every change and by the layout pass.
    void Apply();
    // Lays out a whole subtree, parents first (after a parent or the canvas changed size).
    static void ApplyTree(class GameObject* root);

    // Rect of the parent, or of the canvas reference space at the top.
    Vec2 ParentSize() const;

    // Size of the root reference space; the backend sets it from the window's aspect.
    static Vec2 ReferenceSize() { return sReferenceSize; }
    static void SetReferenceSize(Vec2 size) { sReferenceSize = size; }
    static constexpr float kReferenceWidth = 1440.0f;
    static constexpr float kReferenceHeight = 2560.0f;  // the least height: the phone's 9:16

protected:
    void Awake() override { Apply(); }

private:
    Vec2 mAnchorMin{0.5f, 0.5f};
    Vec2 mAnchorMax{0.5f, 0.5f};
    Vec2 mPivot{0.5f, 0.5f};
    Vec2 mAnchoredPosition{};
    Vec2 mSizeDelta{100, 100};
    bool mFillsWindow = false;
    Vec2 mWindowSize{};  // the window in the parent's units, when filling it
    static inline Vec2 sReferenceSize{1440.0f, 2560.0f};
};

}  // namespace engine
