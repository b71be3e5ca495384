#pragma once
// UI drawables: a graphic has a colour, a rect (its RectTransform) and takes pointer
// hits when it is a raycast target. Images draw sprites simple, sliced or filled; raw
// images draw a texture.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color() const { return mColor; }
    void setColor(Color c) { mColor = c; }
    void setAlpha(float a) { mColor.a = a; }
    bool raycastTarget() const { return mRaycastTarget; }
    void setRaycastTarget(bool on) { mRaycastTarget = on; }
    BlendMode blendMode() const { return mBlend; }
    void setBlendMode(BlendMode b) { mBlend = b; }

    RectTransform* rectTransform() const;
    // Draws in canvas units; ctx.alpha carries the canvas groups.
    virtual void Draw(RenderContext& ctx) = 0;
    // Whether a point in this object's local space hits the graphic.
    virtual bool HitTest(Vec2 local) const;
    // A colour multiplied in by selectables (the pressed or disabled look).
    Color tint() const { return mTint; }
    void setTint(Color c) { mTint = c; }

protected:
    void Awake() override;
    Color drawColor() const {
        return {mColor.r * mTint.r, mColor.g * mTint.g, mColor.b * mTint.b, mColor.a * mTint.a};
    }

private:
    Color mColor = Color::White();
    Color mTint = Color::White();
    bool mRaycastTarget = true;
    BlendMode mBlend = BlendMode::Alpha;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    const char* TypeName() const override { return "Image"; }

    const std::shared_ptr<Sprite>& sprite() const { return mSprite; }
    void setSprite(std::shared_ptr<Sprite> s) { mSprite = std::move(s); }
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom,
    // 1 from the top. Radial: 0 starts at the top, 1 right, 2 bottom, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Sliced borders are drawn at this many units a sprite pixel.
    float pixelsPerUnitMultiplier = 1;

    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();
    void Draw(RenderContext& ctx) override;

private:
    void DrawFilled(RenderContext& ctx, Rect r, const Mat4& m);
    std::shared_ptr<Sprite> mSprite;
};

class RawImage : public Graphic {
public:
    const char* TypeName() const override { return "RawImage"; }
    const std::shared_ptr<Texture>& texture() const { return mTexture; }
    void setTexture(std::shared_ptr<Texture> t) { mTexture = std::move(t); }
    // The part of the texture shown, in 0..1 (x, y from the lower-left).
    Rect uvRect{0, 0, 1, 1};
    void SetNativeSize();
    void Draw(RenderContext& ctx) override;

private:
    std::shared_ptr<Texture> mTexture;
};

}  // namespace engine
