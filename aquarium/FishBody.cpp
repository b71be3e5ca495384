#include "aquarium/FishBody.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "aquarium/AnimationClipInfo.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Half-size copies of a picture, for bodies drawn small: the software renderer reads far fewer
// scattered texels, and the picture looks the same. Colours are averaged by alpha, so the
// transparent ground never darkens the outline.
std::shared_ptr<engine::Texture> Halve(const engine::Texture& src) {
    const int w = std::max(1, src.width() / 2), h = std::max(1, src.height() / 2);
    auto out = engine::Texture::Create(w, h);
    const uint8_t* in = src.data();
    uint8_t* px = out->data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 4; ++k) {
                const int sx = std::min(src.width() - 1, x * 2 + (k & 1));
                const int sy = std::min(src.height() - 1, y * 2 + (k >> 1));
                const uint8_t* p = in + (static_cast<size_t>(sy) * src.width() + sx) * 4;
                const float pa = p[3];
                r += p[0] * pa;
                g += p[1] * pa;
                b += p[2] * pa;
                a += pa;
            }
            uint8_t* o = px + (static_cast<size_t>(y) * w + x) * 4;
            o[0] = static_cast<uint8_t>(a > 0 ? r / a : 0);
            o[1] = static_cast<uint8_t>(a > 0 ? g / a : 0);
            o[2] = static_cast<uint8_t>(a > 0 ? b / a : 0);
            o[3] = static_cast<uint8_t>(a / 4 + 0.5f);
        }
    out->Apply();
    return out;
}

// The picture, or a halved copy of it whose width still covers pixels on screen.
engine::Texture* Level(const std::shared_ptr<engine::Texture>& full, float pixels) {
    struct Levels {
        std::weak_ptr<engine::Texture> source;
        uint64_t version = 0;
        std::vector<std::shared_ptr<engine::Texture>> halves;
    };
    static std::map<const engine::Texture*, Levels> cache;
    if (!full || full->data() == nullptr || full->width() < 64) return full.get();
    Levels& l = cache[full.get()];
    if (l.source.lock() != full || l.version != full->version()) l = {full, full->version(), {}};
    engine::Texture* pick = full.get();
    for (size_t i = 0;; ++i) {
        const int halfWidth = pick->width() / 2;
        if (halfWidth < 32 || static_cast<float>(halfWidth) < pixels) return pick;
        if (i == l.halves.size()) l.halves.push_back(Halve(*pick));
        pick = l.halves[i].get();
    }
}

}  // namespace

void FishBody::Awake() {
    Rebuild();
    mAnim = gameObject()->GetComponent<ModelAnimation>();
}

void FishBody::Rebuild() {
    const int n = std::max(1, segments);
    mesh = engine::Mesh{};
    mRest.clear();
    mAlong.clear();
    // Picture (u, v), v down, to body units with the pivot at the origin.
    auto at = [this](float u, float v) { return Vec3{(u - pivot.x) * length, (pivot.y - v) * height, 0}; };
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / n;
        // Along x the tail end (t = 0) is the picture's left; along y it is the picture's bottom.
        const Vec2 a = bendAlongY ? Vec2{0, 1 - t} : Vec2{t, 0};
        const Vec2 b = bendAlongY ? Vec2{1, 1 - t} : Vec2{t, 1};
        for (Vec2 uv : {a, b}) {
            mRest.push_back(at(uv.x, uv.y));
            mesh.uv.push_back(uv);
            mAlong.push_back(t);
        }
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
        const uint32_t k = i * 2;
        const uint32_t q[6] = {k, k + 2, k + 3, k, k + 3, k + 1};
        mesh.indices.insert(mesh.indices.end(), q, q + 6);
    }
    mesh.vertices = mRest;
}

void FishBody::LateUpdate() {
    const engine::Mat4 m = transform()->WorldMatrix();
    const Vec3 head = m.MultiplyVector({1, 0, 0});
    const Vec3 up = m.MultiplyVector({0, 1, 0});
    const float flat = std::sqrt(head.x * head.x + head.z * head.z);
    // The side the head points to on screen; straight up or down keeps the last one.
    float side = flat > 1e-5f ? head.x / flat : mTarget;
    const float sign = std::fabs(side) > 0.05f ? (side < 0 ? -1.0f : 1.0f) : (mShown < 0 ? -1.0f : 1.0f);
    mTarget = sign * std::max(std::fabs(side), minWidth);
    const float tilt = std::atan2(head.y, flat) * engine::kRad2Deg;
    mTilt = std::clamp(tilt, -maxTilt, maxTilt);
    const float upLength = up.Length();
    mRoll = upLength > 0 ? std::clamp(up.y / upLength, -1.0f, 1.0f) : 1;
    if (mFirst) {
        mShown = mTarget;
        mFirst = false;
        return;
    }
    // A turn shows at a bounded pace, so a flip passes through the narrow view.
    const float step = turnRate * engine::Time::deltaTime();
    mShown += std::clamp(mTarget - mShown, -step, step);
}

void FishBody::Draw(engine::RenderContext& ctx) {
    if (mAnim && mAnim->isPlaying() && mRest.size() == mesh.vertices.size()) {
        for (size_t i = 0; i < mRest.size(); ++i) {
            const float sway = mAnim->Bend(mAlong[i]);
            mesh.vertices[i] =
                bendAlongY ? Vec3{mRest[i].x + sway, mRest[i].y, 0} : Vec3{mRest[i].x, mRest[i].y + sway, 0};
        }
    }
    if (mesh.vertices.empty() || mesh.indices.empty()) return;
    engine::Texture* tex = texture ? texture.get() : sprite ? sprite->texture.get() : nullptr;
    Vec2 uvMin{0, 0}, uvSpan{1, 1};
    const bool whole = !texture && sprite && sprite->texture &&
                       sprite->rect.width == static_cast<float>(sprite->texture->width()) &&
                       sprite->rect.height == static_cast<float>(sprite->texture->height());
    if (!texture && sprite) {
        const Vec2 lo = sprite->uvMin(), hi = sprite->uvMax();
        uvMin = {lo.x, hi.y};
        uvSpan = {hi.x - lo.x, lo.y - hi.y};
    }
    const engine::Mat4 m = transform()->WorldMatrix();
    const Vec3 centre = m.MultiplyPoint({});
    const float sx = m.MultiplyVector({1, 0, 0}).Length();
    const float sy = m.MultiplyVector({0, 1, 0}).Length();
    // A whole picture drawn small is drawn from a halved copy that is still at least as wide.
    if (whole) tex = Level(sprite->texture, length * sx * ctx.projection.PixelsPerUnit(centre.z));
    const float w = std::fabs(mShown);
    const float sgn = mShown < 0 ? -1.0f : 1.0f;
    // The tilt fades out as the body narrows, so the flip has no jump in it.
    const float a = mTilt * engine::kDeg2Rad * std::min(1.0f, w / std::max(minWidth, 1e-3f));
    const Vec2 ex = Vec2{sgn * std::cos(a), std::sin(a)} * (w * sx);
    const Vec2 ey = Vec2{-sgn * std::sin(a), std::cos(a)} * (mRoll * sy);
    uint32_t* idx = nullptr;
    uint32_t base = 0;
    engine::DrawVertex* v =
        ctx.list->AllocTriangles(tex, mesh.vertices.size(), mesh.indices.size(), blendMode(), &idx, &base);
    engine::Color c = color;
    c.a *= ctx.alpha;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3 p = mesh.vertices[i];
        const Vec3 world{centre.x + ex.x * p.x + ey.x * p.y, centre.y + ex.y * p.x + ey.y * p.y, centre.z};
        const Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2{};
        v[i] = engine::DrawList::MakeVertex(ctx.projection.ToPixel(world),
                                            {uvMin.x + uv.x * uvSpan.x, uvMin.y + uv.y * uvSpan.y}, c);
    }
    for (size_t i = 0; i < mesh.indices.size(); ++i) idx[i] = base + mesh.indices[i];
}
