#pragma once
// What draws: the projection from a space (world or canvas units) to target pixels,
// the context a drawable writes into, and the base of world renderers (sprites,
// meshes, particles) with their sorting layer and order.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

// Maps a point to target pixels (y-down). Orthographic: a fixed number of pixels per
// unit. Perspective: the camera at `eye` looks along +z; a point at distance d in front
// of it is drawn at focal / d pixels per unit, so a sprite at depth z seen from a
// camera at -c is scaled by c / (c + z) against one at z = 0.
struct Projection {
    bool perspective = false;
    Vec3 eye{};
    float scale = 1;  // pixels per unit (orthographic) or focal length in pixels
    Vec2 center{};    // pixel where the eye's axis lands
    float nearDistance = 0.01f;

    Vec2 ToPixel(Vec3 p) const {
        float k = scale;
        if (perspective) {
            float d = p.z - eye.z;
            k = scale / (d > nearDistance ? d : nearDistance);
        }
        return {center.x + (p.x - eye.x) * k, center.y - (p.y - eye.y) * k};
    }
    // Pixels per unit at a point's depth.
    float PixelsPerUnit(float z) const {
        if (!perspective) return scale;
        const float d = z - eye.z;
        return scale / (d > nearDistance ? d : nearDistance);
    }
    bool InFront(float z) const { return !perspective || z - eye.z > nearDistance; }
};

struct RenderContext {
    DrawList* list = nullptr;
    Projection projection;
    float alpha = 1;  // canvas-group alpha for UI, 1 in the world
    bool ui = false;  // drawing in a canvas (units are reference units)
};

// Helpers drawables share: a sprite or texture rectangle given in local space.
namespace draw {
// Draws the local rectangle through the matrix with the texture coordinates given.
void Quad(RenderContext& ctx, Texture* texture, const Mat4& m, Rect local, Vec2 uvMin, Vec2 uvMax,
          Color color, BlendMode blend = BlendMode::Alpha);
// Draws a sprite stretched over the rectangle; sliced keeps the sprite's borders at
// `borderScale` units a pixel.
void SpriteRect(RenderContext& ctx, const Sprite* sprite, const Mat4& m, Rect local, Color color, bool sliced,
                float borderScale, bool flipX = false, bool flipY = false,
                BlendMode blend = BlendMode::Alpha);
}  // namespace draw

class Renderer : public Component {
public:
    const std::string& sortingLayerName() const { return mSortingLayer; }
    void setSortingLayerName(std::string name) { mSortingLayer = std::move(name); }
    int sortingLayer() const;
    int sortingOrder() const { return mSortingOrder; }
    void setSortingOrder(int order) { mSortingOrder = order; }
    BlendMode blendMode() const { return mBlend; }
    void setBlendMode(BlendMode b) { mBlend = b; }

    virtual void Draw(RenderContext& ctx) = 0;
    // The world z used to sort far to near inside a sorting order.
    virtual float SortDepth() const;

private:
    std::string mSortingLayer = "Default";
    int mSortingOrder = 0;
    BlendMode mBlend = BlendMode::Alpha;
};

class SpriteRenderer : public Renderer {
public:
    enum class DrawMode { Simple, Sliced };
    const char* TypeName() const override { return "SpriteRenderer"; }

    const std::shared_ptr<Sprite>& sprite() const { return mSprite; }
    void setSprite(std::shared_ptr<Sprite> s) { mSprite = std::move(s); }
    Color color() const { return mColor; }
    void setColor(Color c) { mColor = c; }
    bool flipX() const { return mFlipX; }
    bool flipY() const { return mFlipY; }
    void setFlipX(bool f) { mFlipX = f; }
    void setFlipY(bool f) { mFlipY = f; }
    DrawMode drawMode() const { return mDrawMode; }
    void setDrawMode(DrawMode m) { mDrawMode = m; }
    // World size when sliced (the sprite's own size when simple).
    Vec2 size() const;
    void setSize(Vec2 s) { mSize = s; }

    void Draw(RenderContext& ctx) override;

private:
    std::shared_ptr<Sprite> mSprite;
    Color mColor = Color::White();
    bool mFlipX = false, mFlipY = false;
    DrawMode mDrawMode = DrawMode::Simple;
    Vec2 mSize{1, 1};
};

}  // namespace engine
