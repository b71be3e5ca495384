#include "aquarium/PostGaussianBlur.h"

#include "engine/Screen.h"

void PostGaussianBlur::OnEnable() {
    rate = static_cast<float>(engine::Screen::height()) * 0.001953125f;
    if (!shader || !shader->isSupported) setEnabled(false);
}

void PostGaussianBlur::OnDisable() {
    DestroyMaterial();
}

void PostGaussianBlur::AnimSetBlurSize(float, float target, float) {
    BlurSize = target;
}

void PostGaussianBlur::OnRenderImage(engine::EffectContext& ctx, engine::Texture* source,
                                     engine::Texture* destination) {
    EffectMaterial* material = _Material();
    if (BlurSize == 0 || !material) {
        ctx.Blit(source, destination);
        return;
    }
    const engine::Vec2 size = engine::EffectContext::SizeOf(source);
    const int w = std::max(1, static_cast<int>(size.x / rate));
    const int h = std::max(1, static_cast<int>(size.y / rate));
    engine::Texture* a = ctx.Temporary(w, h);
    ctx.Blit(source, a);
    for (int i = 0; i < 2; ++i) {
        material->SetFloat("_blurSize", BlurSize);
        engine::Texture* b = ctx.Temporary(w, h);
        BlitThrough(ctx, a, b, material, 0);
        ctx.Release(a);
        a = ctx.Temporary(w, h);
        BlitThrough(ctx, b, a, material, 1);
        ctx.Release(b);
    }
    ctx.Blit(a, destination);
    ctx.Release(a);
}
