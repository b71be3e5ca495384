#include "aquarium/WaterShaders.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "aquarium/PostEffectBase.h"
#include "engine/DrawList.h"
#include "engine/Texture.h"

using engine::Color;
using engine::DrawList;
using engine::DrawVertex;
using engine::EffectContext;
using engine::Texture;
using engine::Vec2;

namespace water {

Color Sample(const Texture* t, float u, float v) {
    if (!t || t->isRenderTarget() || t->width() <= 0 || t->height() <= 0) return Color::White();
    const float x = u * t->width() - 0.5f, y = v * t->height() - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto at = [t](int px, int py) {
        const int w = t->width(), h = t->height();
        return t->GetPixel(((px % w) + w) % w, ((py % h) + h) % h);
    };
    const Color a = Color::Lerp(at(x0, y0), at(x0 + 1, y0), fx);
    const Color b = Color::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
    return Color::Lerp(a, b, fy);
}

float RippleRadius(bool drag, float seconds) {
    return (drag ? 0.30f : 0.55f) * seconds;
}

float RippleHalfWidth(bool drag) {
    return drag ? 0.03f : 0.06f;
}

}  // namespace water

namespace {

// Gaussian weights of the taps at 0, 1 and 2 steps to either side.
constexpr float kWeights[3] = {0.4026f, 0.2442f, 0.0545f};

// Draws the source over the whole destination moved by (dx, dy) pixels, blended by alpha.
void CopyShifted(EffectContext& ctx, Texture* source, Texture* destination, float dx, float dy, float alpha) {
    DrawList& list = ctx.list();
    list.SetTarget(destination);
    const auto savedClip = list.clip();
    list.SetClip(std::nullopt);
    const Vec2 size = EffectContext::SizeOf(destination);
    const Vec2 pos[4] = {{dx, size.y + dy}, {dx, dy}, {size.x + dx, dy}, {size.x + dx, size.y + dy}};
    const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    list.AddQuad(source, pos, uv, Color{1, 1, 1, alpha}, engine::BlendMode::Alpha);
    list.SetClip(savedClip);
}

// One pass of the blur: across (pass 0) or down (pass 1). The centre is copied, then each
// side tap is blended in by its share of the weight so far, so the copies add up to the
// weighted mean, and a tap moved off an edge leaves the mean of those already there.
void Blur(EffectContext& ctx, const EffectMaterial& m, Texture* source, Texture* destination, int pass) {
    const Vec2 size = EffectContext::SizeOf(source);
    const Vec2 out = EffectContext::SizeOf(destination);
    const Vec2 scale{out.x / size.x, out.y / size.y};
    // A size of 1 spreads the taps 5 texels of the 512-high image apart: soft enough to read as
    // out of focus behind a dialog on any screen.
    const float step = m.GetFloat("_blurSize") * 5;
    ctx.Blit(source, destination);
    float sum = kWeights[0];
    for (int k = 1; k <= 2; ++k)
        for (int side : {1, -1}) {
            sum += kWeights[k];
            const float d = side * k * step;
            CopyShifted(ctx, source, destination, pass == 0 ? d * scale.x : 0, pass == 0 ? 0 : d * scale.y,
                        kWeights[k] / sum);
        }
}

// The distortion's grid, cells across and down (45 x 48 pixels at 540 x 960). In software a
// beat pays mostly for the pixels; a finer grid adds to it per triangle (24 x 40 cost 4 ms more).
constexpr int kDistortColumns = 12, kDistortRows = 20;

// The image bends: the noise moves the texture coordinates of a grid whose corners neighbouring
// cells share, so the picture warps smoothly with no step between cells.
void Distort(EffectContext& ctx, const EffectMaterial& m, Texture* source, Texture* destination, int) {
    const float strength = m.GetFloat("_DistortStrength");
    const float factor = m.GetFloat("_DistortTimeFactor");
    const Texture* noise = m.GetTexture("_NoiseTex");
    if (strength == 0 || !noise) {
        ctx.Blit(source, destination);
        return;
    }
    const float t = m.GetFloat("_Time");
    const Vec2 drift{t / 20 * factor, t * factor};
    ctx.BlitGrid(source, destination, kDistortColumns, kDistortRows, [&](Vec2 uv) {
        const Color n = water::Sample(noise, uv.x - drift.x, 1 - uv.y - drift.y);
        // Held inside the image: the edges lean in rather than show what is past them.
        return Vec2{std::clamp(uv.x + (n.r - 0.5f) * 2 * strength, 0.0f, 1.0f),
                    std::clamp(uv.y + (n.g - 0.5f) * 2 * strength, 0.0f, 1.0f)};
    });
}

// A ring of waves from _startPos: copies the image, then redraws the cells the ring crosses
// through a grid whose texture coordinates the waveform pushes along the radius.
void Ripple(EffectContext& ctx, const EffectMaterial& m, Texture* source, Texture* destination, bool drag) {
    ctx.Blit(source, destination);
    const Vec2 size = EffectContext::SizeOf(destination);
    const float time = m.GetFloat("_curTimer");
    const Vec4 start = m.GetVector("_startPos");
    const Vec4 reflection = m.GetVector("_Reflection");
    const Texture* grad = m.GetTexture("_GradTex");
    const Texture* color = drag ? nullptr : m.GetTexture("_ColorTex");
    const Texture* fade = drag ? nullptr : m.GetTexture("_FadeColorTex");
    const float h = size.y;
    const float radius = water::RippleRadius(drag, time) * h;
    const float half = water::RippleHalfWidth(drag) * h;
    const float amplitude = (drag ? 0.01f : 0.022f) * h;
    // The taps fade as they spread, the drags as they age.
    const float reach = std::hypot(size.x, size.y);
    const float fadeNow = fade ? water::Sample(fade, std::min(radius / reach, 0.999f), 0.5f).a
                               : std::max(0.0f, 1 - time / 0.75f);
    if (fadeNow <= 0 || half <= 0) return;
    const Vec2 centre{start.x * size.x, (1 - start.y) * size.y};  // target pixels, y down

    constexpr float kCell = 16;
    const int cols = std::max(1, static_cast<int>(size.x / kCell)),
              rows = std::max(1, static_cast<int>(size.y / kCell));
    const float cw = size.x / cols, ch = size.y / rows;
    std::vector<DrawVertex> verts(static_cast<size_t>(cols + 1) * (rows + 1));
    std::vector<uint8_t> inRing(verts.size());
    std::vector<float> highlight(verts.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            const Vec2 p{i * cw, j * ch};
            const Vec2 d = p - centre;
            const float dist = d.Length();
            const float phase = (dist - (radius - half)) / (2 * half);
            Vec2 uv{p.x / size.x, p.y / size.y};
            Color tint = Color::White();
            const size_t at = static_cast<size_t>(j * (cols + 1) + i);
            if (phase > 0 && phase < 1 && dist > 1e-3f) {
                inRing[at] = 1;
                const float wave = water::Sample(grad, phase, 0.5f).a - 0.5f;
                const float push = wave * 2 * amplitude * fadeNow;
                uv = uv + Vec2{d.x / dist * push / size.x, d.y / dist * push / size.y};
                if (color) {
                    const float shade = (water::Sample(color, phase, 0.5f).a - 0.5f) * 2 * fadeNow;
                    highlight[at] = std::max(shade, 0.0f) * 0.45f;
                    const float k = std::clamp(1 + std::min(shade, 0.0f) * 0.3f, 0.0f, 1.0f);
                    tint = Color{k * std::max(reflection.x, 0.0f), k * std::max(reflection.y, 0.0f),
                                 k * std::max(reflection.z, 0.0f), 1};
                }
            }
            verts[at] = DrawList::MakeVertex(p, uv, tint);
        }
    std::vector<uint32_t> idx;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const uint32_t a = static_cast<uint32_t>(j * (cols + 1) + i),
                           b = a + static_cast<uint32_t>(cols + 1);
            if (!(inRing[a] || inRing[a + 1] || inRing[b] || inRing[b + 1])) continue;
            for (uint32_t x : {a, b, b + 1, a, b + 1, a + 1}) idx.push_back(x);
        }
    if (idx.empty()) return;
    DrawList& list = ctx.list();
    list.SetTarget(destination);
    const auto savedClip = list.clip();
    list.SetClip(std::nullopt);
    list.AddTriangles(source, verts.data(), verts.size(), idx.data(), idx.size(), engine::BlendMode::Opaque);
    // The crests catch the light: the same cells again, added in by the colour curve's bright half.
    if (color) {
        for (size_t i = 0; i < verts.size(); ++i) {
            const float a = highlight[i];
            verts[i].r = static_cast<uint8_t>(std::clamp(reflection.x, 0.0f, 1.0f) * 255);
            verts[i].g = static_cast<uint8_t>(std::clamp(reflection.y, 0.0f, 1.0f) * 255);
            verts[i].b = static_cast<uint8_t>(std::clamp(reflection.z, 0.0f, 1.0f) * 255);
            verts[i].a = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255);
        }
        list.AddTriangles(source, verts.data(), verts.size(), idx.data(), idx.size(),
                          engine::BlendMode::Additive);
    }
    list.SetClip(savedClip);
}

}  // namespace

void RegisterWaterShaders() {
    EffectShader::Register({"Tidemoor/GaussianBlur", true, Blur});
    EffectShader::Register({"Tidemoor/Distort", true, Distort});
    EffectShader::Register({"Tidemoor/Ripple", true,
                            [](EffectContext& ctx, const EffectMaterial& m, Texture* s, Texture* d, int) {
                                Ripple(ctx, m, s, d, false);
                            }});
    EffectShader::Register({"Tidemoor/RippleDrag", true,
                            [](EffectContext& ctx, const EffectMaterial& m, Texture* s, Texture* d, int) {
                                Ripple(ctx, m, s, d, true);
                            }});
}
