/*
 * Turns a UI object's rect, colour and texture into quads or triangles, and answers hit tests
 * against that same rect. Drawing multiplies colour by tint, gives up early when nothing would
 * show, takes the rect from the RectTransform, and hands geometry in local space plus the world
 * matrix to the draw helpers. Radial fills are the exception: they build their own vertices and so
 * do the projection and group alpha themselves.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

// Adds the rect if the object lacks one. Later code still checks for null, since the lookup is
// repeated at each use.
void Graphic::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

// Tests the full rect, so the empty bands left by preserveAspect and the unfilled part of a filled
// image still take hits.
bool Graphic::HitTest(Vec2 local) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->rect().Contains(local);
}

void Image::SetNativeSize() {
    if (!mSprite) return;
    if (auto* rt = rectTransform()) rt->setSize(mSprite->size());
}

namespace {

// A rect shrunk to the sprite's aspect, centred.
Rect FitAspect(Rect r, Vec2 spriteSize) {
    // Guards the divisions below. For a 200x100 rect and a square sprite, want is 1 and the rect's
    // ratio 2, so the width becomes 100 and x moves in by 50.
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float want = spriteSize.x / spriteSize.y;
    if (r.width / r.height > want) {
        const float w = r.height * want;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    const float h = r.width / want;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

// Maps a point in r to texture coordinates by its share of the width and height; an axis without
// size uses the minimum edge.
Vec2 UvAt(Rect r, Vec2 uvMin, Vec2 uvMax, Vec2 p) {
    const float tx = r.width > 0 ? (p.x - r.x) / r.width : 0;
    const float ty = r.height > 0 ? (p.y - r.y) / r.height : 0;
    return {Lerp(uvMin.x, uvMax.x, tx), Lerp(uvMin.y, uvMax.y, ty)};
}

}  // namespace

void Image::Draw(RenderContext& ctx) {
    const Color c = drawColor();
    if (c.a * ctx.alpha <= 0) return;  // invisible touch masks still take hits, but draw nothing
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // Sliced images keep the full rect, because their borders absorb the stretch.
    if (preserveAspect && mSprite && type != Type::Sliced) r = FitAspect(r, mSprite->size());
    const Mat4 m = transform()->WorldMatrix();
    if (type == Type::Filled) {
        DrawFilled(ctx, r, m);
        return;
    }
    draw::SpriteRect(ctx, mSprite.get(), m, r, c, type == Type::Sliced,
                     1.0f / std::max(0.01f, pixelsPerUnitMultiplier), false, false, blendMode());
}

void Image::DrawFilled(RenderContext& ctx, Rect r, const Mat4& m) {
    const float amount = Clamp01(fillAmount);
    if (amount <= 0) return;
    // Without a sprite the coordinates span the whole texture range, with v running from 1 at the
    // bottom to 0 at the top.
    const Vec2 uvMin = mSprite ? mSprite->uvMin() : Vec2{0, 1};
    const Vec2 uvMax = mSprite ? mSprite->uvMax() : Vec2{1, 0};
    Texture* tex = mSprite ? mSprite->texture.get() : nullptr;
    Color c = drawColor();
    if (fillMethod != FillMethod::Radial360) {
        Rect part = r;
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * amount;
            if (fillOrigin == 1) part.x = r.x + r.width - part.width;
        } else {
            part.height = r.height * amount;
            if (fillOrigin == 1) part.y = r.y + r.height - part.height;
        }
        // Coordinates are taken against the full rect, so the sprite is cropped, not squeezed.
        // With width 200, amount 0.25 and origin 1, part starts 150 in and shows u shares 0.75 to
        // 1.
        draw::Quad(ctx, tex, m, part, UvAt(r, uvMin, uvMax, {part.x, part.y}),
                   UvAt(r, uvMin, uvMax, {part.x + part.width, part.y + part.height}), c, blendMode());
        return;
    }
    // Radial: a fan from the centre over the swept angle, with the rect's corners as
    // extra points so the edge stays on the rect.
    const Vec2 centre = r.Center();
    const float hw = r.width / 2, hh = r.height / 2;
    static const float kOrigins[4] = {90, 0, 270, 180};
    const float start = kOrigins[std::clamp(fillOrigin, 0, 3)];
    // Angles grow anticlockwise, so a clockwise sweep is negative. It can't be zero here, as
    // amount is above 0, which the divisions by sweep rely on.
    const float sweep = 360.0f * amount * (fillClockwise ? -1.0f : 1.0f);
    std::vector<float> angles{start};
    const float cornerAngles[4] = {std::atan2(hh, hw) * kRad2Deg, 180 - std::atan2(hh, hw) * kRad2Deg,
                                   180 + std::atan2(hh, hw) * kRad2Deg, 360 - std::atan2(hh, hw) * kRad2Deg};
    // Corners are tried a turn either way because the sweep may pass 0 or 360. On a square, half
    // clockwise from 90 ends at -90 and picks up 45 and -45 (315 - 360).
    for (float a : cornerAngles)
        for (float k : {-360.0f, 0.0f, 360.0f}) {
            const float ca = a + k;
            const float t = (ca - start) / sweep;
            if (t > 0 && t < 1) angles.push_back(ca);
        }
    angles.push_back(start + sweep);
    // Orders the corners by progress along the sweep, which works in both directions; the first
    // and last angles stay put.
    std::sort(angles.begin() + 1, angles.end() - 1,
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    // Walks from the centre to whichever side the ray meets first. The huge value stands for a
    // side parallel to the ray.
    auto edge = [&](float deg) {
        const float dx = std::cos(deg * kDeg2Rad), dy = std::sin(deg * kDeg2Rad);
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vec2{centre.x + dx * t, centre.y + dy * t};
    };
    // These vertices bypass the draw helpers, so the group alpha has to be applied here.
    c.a *= ctx.alpha;
    const size_t n = angles.size();
    uint32_t* idx = nullptr;
    uint32_t base = 0;
    // One centre plus n edge points give n - 1 triangles: 4 angles need 5 vertices and 9 indices.
    DrawVertex* v = ctx.list->AllocTriangles(tex, n + 1, (n - 1) * 3, blendMode(), &idx, &base);
    v[0] = DrawList::MakeVertex(ctx.projection.ToPixel(m.MultiplyPoint(centre)),
                                UvAt(r, uvMin, uvMax, centre), c);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = edge(angles[i]);
        v[i + 1] =
            DrawList::MakeVertex(ctx.projection.ToPixel(m.MultiplyPoint(p)), UvAt(r, uvMin, uvMax, p), c);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        // Indices are offset by base. Edge point i sits at vertex i + 1, after the centre.
        idx[i * 3] = base;
        idx[i * 3 + 1] = base + static_cast<uint32_t>(i + 1);
        idx[i * 3 + 2] = base + static_cast<uint32_t>(i + 2);
    }
}

// Counts only the shown part: a uvRect width of 0.5 on a 256 pixel texture gives 128 units.
void RawImage::SetNativeSize() {
    if (!mTexture) return;
    if (auto* rt = rectTransform())
        rt->setSize({uvRect.width * mTexture->width(), uvRect.height * mTexture->height()});
}

void RawImage::Draw(RenderContext& ctx) {
    const Color c = drawColor();
    if (c.a * ctx.alpha <= 0) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // uvRect is y-up; texture coordinates run top-down.
    const Vec2 uvMin{uvRect.x, 1 - uvRect.y};
    // With y 0.25 and height 0.5, v runs from 0.75 at the bottom to 0.25 at the top.
    const Vec2 uvMax{uvRect.x + uvRect.width, 1 - (uvRect.y + uvRect.height)};
    draw::Quad(ctx, mTexture.get(), transform()->WorldMatrix(), rt->rect(), uvMin, uvMax, c, blendMode());
}

}  // namespace engine
