/*
 * Runs one ripple from start to switch-off. Two clocks are at work: time adds up frame deltas in
 * Update and ends the ripple at mEndTimer, while waveStartTime gives the shader the ripple's age
 * through _curTimer. The curves are baked into textures once and handed to the material, and
 * OnRenderImage sends the values that change.
 */
#include "aquarium/RipperPostEffect.h"

#include <vector>

#include "aquarium/GameController.h"
#include "engine/Engine.h"
#include "engine/Time.h"

engine::AnimationCurve RipperEffectBase::Flat(std::initializer_list<std::pair<float, float>> keys) {
    std::vector<engine::Keyframe> k;
    for (const auto& [t, v] : keys) k.push_back({t, v, 0, 0});
    return engine::AnimationCurve(std::move(k));
}

std::shared_ptr<engine::Texture> RipperEffectBase::Bake(const engine::AnimationCurve& curve) {
    auto t = engine::Texture::Create(128, 1, engine::TextureFormat::Alpha8);
    t->setFilterMode(engine::FilterMode::Bilinear);
    // Pixel 64 holds the curve at 0.5 and the last pixel holds it at 127 / 128, so the value at
    // exactly 1 is not stored.
    for (int i = 0; i < 128; ++i) t->SetPixel(i, 0, {1, 1, 1, curve.Evaluate(static_cast<float>(i) / 128)});
    t->Apply();
    ++sBakes;
    return t;
}

// Sets the life and the wave's start but does not enable the effect; that is left to the caller.
void RipperEffectBase::ToStart(float endTimer) {
    mEndTimer = endTimer;
    waveStartTime = static_cast<float>(engine::Time::time());
    engine::Engine::Get().RequestFrame();
}

void RipperEffectBase::Start() {
    reflection = engine::Color::White();
    waveStartTime = static_cast<float>(engine::Time::time());
    if (!gradTexture) gradTexture = Bake(waveform);
    if (EffectMaterial* m = _Material()) m->SetTexture("_GradTex", gradTexture);
}

void RipperEffectBase::Update() {
    // A running ripple changes the picture every frame.
    engine::Engine::Get().RequestFrame();
    time += engine::Time::deltaTime();
    if (mEndTimer <= time) {
        setEnabled(false);
        // Cleared on switching off, so the next use of this effect counts its life from 0.
        time = 0;
    }
}

void RipperEffectBase::OnRenderImage(engine::EffectContext& ctx, engine::Texture* source,
                                     engine::Texture* destination) {
    EffectMaterial* m = _Material();
    if (!m) {
        ctx.Blit(source, destination);
        return;
    }
    m->SetVector("_startPos", startPos);
    m->SetVector("_Reflection", {reflection.r, reflection.g, reflection.b, reflection.a});
    m->SetFloat("_curTimer", static_cast<float>(engine::Time::time()) - waveStartTime);
    BlitThrough(ctx, source, destination, m);
}

void RipperPostEffect::ToStart(float endTimer) {
    RipperEffectBase::ToStart(endTimer);
    // Baked on the first ripple only; later changes to waveColor do not reach the texture.
    if (!colorTexture) {
        colorTexture = Bake(waveColor);
        if (EffectMaterial* m = _Material()) m->SetTexture("_ColorTex", colorTexture);
    }
}

void RipperPostEffect::Start() {
    RipperEffectBase::Start();
    if (EffectMaterial* m = _Material()) {
        if (auto* gc = GameController::Peek()) m->SetTexture("_FadeColorTex", gc->fadeColorTex);
        // ToStart may have baked the texture before a material could be made; this hands it over
        // in that case.
        if (colorTexture) m->SetTexture("_ColorTex", colorTexture);
    }
}
