/*
 * Converts between world units and pixels, and lends image effects their render targets and
 * full-area copies. The point conversions all start from projection(), so a change there moves
 * them together. Effects take targets from one static pool through Temporary, record copies into
 * the draw list, and get the pool back when ResetEffectTemporaries frees it.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace engine {

Camera* Camera::main() {
    auto cams = Scene::Current().FindComponents<Camera>();
    for (Camera* c : cams)
        if (c->gameObject()->tag() == "MainCamera") return c;
    // Null when no camera is found, so callers must check.
    return cams.empty() ? nullptr : cams.front();
}

std::vector<Camera*> Camera::allCameras() {
    auto cams = Scene::Current().FindComponents<Camera>();
    // The stable sort keeps cameras of equal depth in the order they were found.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cams;
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

Projection Camera::projection() const {
    Projection p;
    p.perspective = !orthographic;
    p.eye = transform()->position();
    const float h = static_cast<float>(pixelHeight());
    p.center = {pixelWidth() * 0.5f, h * 0.5f};
    p.nearDistance = nearClipPlane;
    // On the screen the view's height is the phone canvas's: the world keeps its size against
    // the canvas on every window, a wide one seeing more at the sides, a tall one more above
    // and below.
    const float view = targetTexture ? h : RectTransform::kReferenceHeight * Screen::canvasScale();
    // In perspective the scale is pixels per unit at distance 1: a 1000-pixel target at 60 degrees
    // gives 500 / tan(30) = 866, so 86.6 pixels per unit at distance 10. The limits keep a zero
    // size or an angle of 0 or 180 degrees from breaking the division.
    p.scale = orthographic ? view * 0.5f / std::max(orthographicSize, 1e-4f)
                           : view * 0.5f / std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
    return p;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Projection p = projection();
    const Vec2 px = p.ToPixel(world);
    // ToPixel counts y downwards, so it is flipped here. The distance is a plain difference in
    // world z.
    return {px.x, pixelHeight() - px.y, world.z - p.eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Projection p = projection();
    // Distances below the near plane are raised to it for the division, which keeps k finite; the
    // returned z still uses the distance as given. With scale 866 and distance 10, a point 433
    // pixels right of the centre lies 5 units right of the eye.
    const float k = p.perspective ? p.scale / std::max(screen.z, p.nearDistance) : p.scale;
    return {p.eye.x + (screen.x - p.center.x) / k, p.eye.y + (screen.y - (pixelHeight() - p.center.y)) / k,
            p.eye.z + screen.z};
}

Vec3 Camera::ScreenToWorldAtDepth(Vec2 screen, float worldZ) const {
    return ScreenToWorldPoint({screen.x, screen.y, worldZ - transform()->position().z});
}

float Camera::ScaleAtDepth(float worldZ) const {
    if (orthographic) return 1;
    const float c = std::fabs(transform()->position().z);
    const float d = c + worldZ;
    // With the camera at z = -10, a sprite at z = 10 gets 10 / 20 = 0.5; one at or behind the
    // camera gets 0.
    return d > 0 ? c / d : 0;
}

Vec2 Camera::HalfExtentsAtZero() const {
    const Projection p = projection();
    const float k = p.PixelsPerUnit(0);
    return {pixelWidth() * 0.5f / k, pixelHeight() * 0.5f / k};
}

namespace {
// The two vectors run in parallel: used[i] belongs to textures[i], so they must grow together.
struct TempPool {
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<bool> used;
};
TempPool& Pool() {
    static TempPool pool;
    return pool;
}
Vec2 TargetSize(Texture* t) {
    return t ? Vec2{static_cast<float>(t->width()), static_cast<float>(t->height())}
             : Vec2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

// Frees every target without destroying it. Called in mid-frame, it would let Temporary hand out a
// target whose picture is still needed.
void ResetEffectTemporaries() {
    auto& p = Pool();
    std::fill(p.used.begin(), p.used.end(), false);
}

Texture* EffectContext::Temporary(int width, int height) {
    auto& p = Pool();
    for (size_t i = 0; i < p.textures.size(); ++i)
        if (!p.used[i] && p.textures[i]->width() == width && p.textures[i]->height() == height) {
            p.used[i] = true;
            return p.textures[i].get();
        }
    // Every effect stage covers its target with an opaque copy: no alpha is needed.
    p.textures.push_back(Texture::CreateRenderTarget(width, height, true));
    p.used.push_back(true);
    return p.textures.back().get();
}

// Call this only after recording the last draw that reads the target, since the next Temporary of
// that size may return it. A texture the pool does not hold changes nothing.
void EffectContext::Release(Texture* temporary) {
    auto& p = Pool();
    for (size_t i = 0; i < p.textures.size(); ++i)
        if (p.textures[i].get() == temporary) p.used[i] = false;
}

Vec2 EffectContext::SizeOf(Texture* target) {
    return TargetSize(target);
}

void EffectContext::Blit(Texture* source, Texture* destination, Color tint, BlendMode blend) {
    BlitGrid(source, destination, 1, 1, nullptr, tint, blend);
}

void EffectContext::BlitGrid(Texture* source, Texture* destination, int cols, int rows,
                             const std::function<Vec2(Vec2)>& uvAt, Color tint, BlendMode blend) {
    cols = std::max(1, cols);
    rows = std::max(1, rows);
    // The list stays on this destination afterwards; only the clip is put back.
    mList.SetTarget(destination);
    const auto savedClip = mList.clip();
    mList.SetClip(std::nullopt);
    const Vec2 size = TargetSize(destination);
    uint32_t* idx = nullptr;
    uint32_t base = 0;
    const size_t nv = static_cast<size_t>(cols + 1) * (rows + 1);
    // Both pointers lead into the list's own arrays, so uvAt must not add geometry to it while the
    // grid is being filled.
    DrawVertex* v =
        mList.AllocTriangles(source, nv, static_cast<size_t>(cols) * rows * 6, blend, &idx, &base);
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            const Vec2 uv{static_cast<float>(i) / cols, static_cast<float>(j) / rows};
            const Vec2 moved = uvAt ? uvAt(uv) : uv;
            v[j * (cols + 1) + i] = DrawList::MakeVertex({uv.x * size.x, uv.y * size.y}, moved, tint);
        }
    int k = 0;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            // In a 2 x 1 grid the second cell has a = 1 and b = 4, giving 1, 4, 5, 1, 5, 2 plus
            // the base. This index order is the one CullCovered recognises as a quad.
            const uint32_t a = base + static_cast<uint32_t>(j * (cols + 1) + i);
            const uint32_t b = a + static_cast<uint32_t>(cols + 1);
            const uint32_t q[6] = {a, b, b + 1, a, b + 1, a + 1};
            for (uint32_t x : q) idx[k++] = x;
        }
    mList.SetClip(savedClip);
}

// A 1000 x 600 source with two levels goes through 500 x 300 and 250 x 150 before it is stretched
// over the destination. The steps stay marked as used until the pool is reset.
void EffectContext::Blur(Texture* source, Texture* destination, int levels) {
    const Vec2 size = TargetSize(source);
    Texture* from = source;
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    for (int i = 0; i < std::max(1, levels); ++i) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        Texture* to = Temporary(w, h);
        Blit(from, to);
        from = to;
    }
    Blit(from, destination);
}

}  // namespace engine
