/*
 * Draws sprites and plain rectangles by carrying local corners through a world matrix, projecting
 * them to pixels and adding the vertices to the context's draw list. SpriteRenderer works out its
 * local rectangle from size and pivot and hands it to SpriteRect, which ends in one quad or a
 * nine-piece grid. The context's alpha is multiplied in where vertices are made, once on either
 * path.
 */
#include "engine/Renderer.h"

#include "engine/GameObject.h"
#include "engine/Layers.h"

namespace engine {

namespace draw {

void Quad(RenderContext& ctx, Texture* texture, const Mat4& m, Rect local, Vec2 uvMin, Vec2 uvMax,
          Color color, BlendMode blend) {
    const Vec3 corners[4] = {{local.x, local.y, 0},
                             {local.x, local.y + local.height, 0},
                             {local.x + local.width, local.y + local.height, 0},
                             {local.x + local.width, local.y, 0}};
    Vec2 pos[4];
    for (int i = 0; i < 4; ++i) {
        const Vec3 w = m.MultiplyPoint(corners[i]);
        // One corner at or behind the near distance drops the whole quad; nothing is clipped.
        if (!ctx.projection.InFront(w.z)) return;
        pos[i] = ctx.projection.ToPixel(w);
    }
    const Vec2 uv[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
    color.a *= ctx.alpha;
    ctx.list->AddQuad(texture, pos, uv, color, blend);
}

void SpriteRect(RenderContext& ctx, const Sprite* sprite, const Mat4& m, Rect local, Color color, bool sliced,
                float borderScale, bool flipX, bool flipY, BlendMode blend) {
    // Texture v runs downwards while local y runs up, so uvMin, the lower-left corner, holds the
    // larger v. Without a sprite the same layout spans the whole 0 to 1 range.
    Vec2 uvMin = sprite ? sprite->uvMin() : Vec2{0, 1};
    Vec2 uvMax = sprite ? sprite->uvMax() : Vec2{1, 0};
    if (flipX) std::swap(uvMin.x, uvMax.x);
    if (flipY) std::swap(uvMin.y, uvMax.y);
    Texture* tex = sprite ? sprite->texture.get() : nullptr;
    if (!sliced || !sprite || sprite->border.empty()) {
        Quad(ctx, tex, m, local, uvMin, uvMax, color, blend);
        return;
    }
    // Nine pieces: the corners keep their size, the edges stretch one way, the middle both.
    const Border& b = sprite->border;
    float l = b.left * borderScale, r = b.right * borderScale, bt = b.bottom * borderScale,
          t = b.top * borderScale;
    // Borders too wide for the rectangle shrink together: 30 + 30 in a width of 40 scales both to
    // 20, so the inner columns never cross. The texture coordinates below still use the full
    // border, so its picture is squeezed, not cut.
    const float sx = (l + r) > local.width ? local.width / (l + r) : 1;
    const float sy = (bt + t) > local.height ? local.height / (bt + t) : 1;
    l *= sx, r *= sx, bt *= sy, t *= sy;
    const float xs[4] = {local.x, local.x + l, local.x + local.width - r, local.x + local.width};
    const float ys[4] = {local.y, local.y + bt, local.y + local.height - t, local.y + local.height};
    const float tw = sprite->texture->width(), th = sprite->texture->height();
    const float us[4] = {uvMin.x, uvMin.x + (flipX ? -1 : 1) * b.left / tw,
                         uvMax.x - (flipX ? -1 : 1) * b.right / tw, uvMax.x};
    // Going up from the bottom edge lowers v, hence the minus. A flip has swapped the ends, so the
    // step changes sign with it.
    const float vs[4] = {uvMin.y, uvMin.y - (flipY ? -1 : 1) * b.bottom / th,
                         uvMax.y + (flipY ? -1 : 1) * b.top / th, uvMax.y};
    uint32_t* idx = nullptr;
    uint32_t base = 0;
    // Done only here because the simple path above passes the colour on unchanged and Quad applies
    // the alpha itself.
    color.a *= ctx.alpha;
    // A 4 by 4 grid of shared vertices, and 9 cells of two triangles each: 9 * 6 = 54 indices.
    DrawVertex* v = ctx.list->AllocTriangles(tex, 16, 54, blend, &idx, &base);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const Vec3 w = m.MultiplyPoint({xs[i], ys[j], 0});
            v[j * 4 + i] = DrawList::MakeVertex(ctx.projection.ToPixel(w), {us[i], vs[j]}, color);
        }
    int k = 0;
    for (uint32_t j = 0; j < 3; ++j)
        for (uint32_t i = 0; i < 3; ++i) {
            // The cell's lower-left vertex. Rows are four apart, so a + 4 is the one above and a +
            // 1 the one to the right.
            const uint32_t a = base + j * 4 + i;
            const uint32_t q[6] = {a, a + 4, a + 5, a, a + 5, a + 1};
            for (uint32_t x : q) idx[k++] = x;
        }
}

}  // namespace draw

int Renderer::sortingLayer() const {
    return SortingLayers::IndexOf(mSortingLayer);
}

float Renderer::SortDepth() const {
    return transform()->position().z;
}

// A simple sprite ignores mSize: 200 pixels at 100 pixels per unit is 2 units.
Vec2 SpriteRenderer::size() const {
    if (mDrawMode == DrawMode::Sliced || !mSprite) return mSize;
    return mSprite->size() / mSprite->pixelsPerUnit;
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (!mSprite) return;
    const Vec2 s = size();
    // The pivot is a fraction of the size, and this puts it on the object's origin.
    const Rect local{-mSprite->pivot.x * s.x, -mSprite->pivot.y * s.y, s.x, s.y};
    draw::SpriteRect(ctx, mSprite.get(), transform()->WorldMatrix(), local, mColor,
                     mDrawMode == DrawMode::Sliced, 1.0f / mSprite->pixelsPerUnit, mFlipX, mFlipY,
                     blendMode());
}

}  // namespace engine
