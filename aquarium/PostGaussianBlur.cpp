/*
 * Blurs the camera's image by shrinking it, running two rounds of two passes, and stretching it
 * back. Each frame NextFrame decides whether the kept picture still holds and leaves the answer in
 * mShowKept for OnRenderImage, which either copies that picture or blurs afresh. Only software
 * drawing fills mKept and its stamps mKeptAt and mKeptSize.
 */
#include "aquarium/PostGaussianBlur.h"

#include "aquarium/DistortPostEffect.h"
#include "engine/Graphics.h"
#include "engine/Screen.h"
#include "engine/Texture.h"

void PostGaussianBlur::OnEnable() {
    // The factor is 1 / 512: a screen 1920 high gives 3.75, so a 1080 x 1920 picture shrinks to
    // 288 x 512.
    rate = static_cast<float>(engine::Screen::height()) * 0.001953125f;
    if (!shader || !shader->isSupported) setEnabled(false);
}

void PostGaussianBlur::OnDisable() {
    DestroyMaterial();
    mKept.reset();
}

engine::ImageEffect::Frame PostGaussianBlur::NextFrame() {
    // The kept picture holds only while the blur size, the screen size and the stepped water time
    // all match those it was made with; a change in one of them forces a new blur.
    mShowKept = engine::Graphics::drawsInSoftware && mKept && mKeptSize == BlurSize &&
                mKept->width() == engine::Screen::width() && mKept->height() == engine::Screen::height() &&
                mKeptAt == DistortPostEffect::SteppedTime();
    return mShowKept ? Frame::Keep : Frame::Draw;
}

float PostGaussianBlur::SourceScale() const {
    // A screen of 512 rows or fewer has a rate of at most 1 and is drawn at full size, as is a
    // frame that will not be blurred.
    if (!engine::Graphics::drawsInSoftware || BlurSize == 0 || !shader || !shader->isSupported || rate <= 1)
        return 1;
    return 1 / rate;
}

void PostGaussianBlur::AnimSetBlurSize(float, float target, float) {
    BlurSize = target;
}

void PostGaussianBlur::OnRenderImage(engine::EffectContext& ctx, engine::Texture* source,
                                     engine::Texture* destination) {
    if (mShowKept && mKept) {
        ctx.Blit(mKept.get(), destination);
        return;
    }
    EffectMaterial* material = _Material();
    if (BlurSize == 0 || !material) {
        ctx.Blit(source, destination);
        return;
    }
    // The shrunk size follows the picture it ends in, whatever size the camera drew at.
    const engine::Vec2 size = engine::EffectContext::SizeOf(destination);
    const int w = std::max(1, static_cast<int>(size.x / rate));
    const int h = std::max(1, static_cast<int>(size.y / rate));
    engine::Texture* a = ctx.Temporary(w, h);
    ctx.Blit(source, a);
    // Each round takes a fresh target, draws into it and releases the one just read, so no more
    // than two temporaries are held at once. The result ends in a, which is released after the
    // last copy.
    for (int i = 0; i < 2; ++i) {
        material->SetFloat("_blurSize", BlurSize);
        engine::Texture* b = ctx.Temporary(w, h);
        BlitThrough(ctx, a, b, material, 0);
        ctx.Release(a);
        a = ctx.Temporary(w, h);
        BlitThrough(ctx, b, a, material, 1);
        ctx.Release(b);
    }
    if (engine::Graphics::drawsInSoftware) {
        // Stretched back once into the kept picture; the frames until the next beat copy it.
        if (!mKept || mKept->width() != static_cast<int>(size.x) ||
            mKept->height() != static_cast<int>(size.y))
            mKept =
                engine::Texture::CreateRenderTarget(static_cast<int>(size.x), static_cast<int>(size.y), true);
        ctx.Blit(a, mKept.get());
        ctx.Blit(mKept.get(), destination);
        mKeptAt = DistortPostEffect::SteppedTime();
        mKeptSize = BlurSize;
    } else {
        ctx.Blit(a, destination);
    }
    ctx.Release(a);
}
