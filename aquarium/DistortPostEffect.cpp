/*
 * Distorts the rendered image with a noise texture and decides when that picture may change. Beats
 * reported to WaterBeat set the time the shader sees; without a recent beat, Update asks the
 * engine to wake at the next whole step. OnRenderImage draws through DrawAt while the water moves,
 * and during a resting card game draws one undistorted frame and then copies.
 */
#include "aquarium/DistortPostEffect.h"

#include <cmath>

#include "aquarium/GameController.h"
#include "aquarium/WaterBackdrop.h"
#include "data/DataStatistics.h"
#include "engine/Engine.h"
#include "engine/Time.h"

bool WaterRestsForTheCards() {
    auto* gc = GameController::Peek();
    auto* stats = DataStatistics::Peek();
    return gc && gc->IsGaming && stats && stats->roundOrder() > 1;
}

void WaterBeat::Beat() {
    double next = 0;
    // Next counts from sLast, so it must be asked before sLast is overwritten. A first beat at
    // 10.00 shows 10.00; one landing at 10.12 shows 10.11, and the next is then due at 10.23.
    sShown = Next(&next) ? next : engine::Time::time();
    sLast = engine::Time::time();
}

bool WaterBeat::Recent(double* at) {
    // The second test catches an engine time that has gone back, which would otherwise give a
    // negative gap and pass as recent.
    if (engine::Time::time() - sLast > 1 || engine::Time::time() < sLast) return false;
    *at = sShown;
    return true;
}

bool WaterBeat::Next(double* at) {
    double shown = 0;
    if (!Recent(&shown)) return false;
    *at = sLast + DistortPostEffect::kStepSeconds;
    return true;
}

float DistortPostEffect::SteppedTime() {
    double beat = 0;
    if (WaterBeat::Recent(&beat)) return static_cast<float>(beat);
    // Without a beat, 0.30 s rounds down to two steps and shows 0.22.
    return static_cast<float>(std::floor(engine::Time::time() / kStepSeconds) * kStepSeconds);
}

void DistortPostEffect::Update() {
    double beat = 0;
    // No wake is asked for when the picture would not change, or when a beat already moves it on.
    if (WaterRestsForTheCards() || DistortStrength == 0 || DistortTimeFactor == 0 || WaterBeat::Recent(&beat))
        return;
    // The next step of the picture is a frame of its own; nothing else is needed between.
    const double now = engine::Time::time();
    const double next = (std::floor(now / kStepSeconds) + 1) * kStepSeconds;
    // The gap is in scaled time, so it is divided by the scale: 0.03 s at half speed is a wait of
    // 0.06 s. The lower bound avoids a division by zero at scale 0.
    engine::Engine::Get().WakeAfter((next - now) / std::max(engine::Time::timeScale(), 1e-3f));
}

engine::ImageEffect::Frame DistortPostEffect::NextFrame() {
    return WaterBackdrop::Carries() ? Frame::Copy : Frame::Draw;
}

void DistortPostEffect::OnRenderImage(engine::EffectContext& ctx, engine::Texture* source,
                                      engine::Texture* destination) {
    EffectMaterial* material = _Material();
    if (WaterRestsForTheCards()) {
        // mIsGaming means the still frame has been drawn; from then on the source is copied.
        if (mIsGaming || !material) {
            ctx.Blit(source, destination);
            return;
        }
        mIsGaming = true;
        material->SetTexture("_NoiseTex", NoiseTexture);
        material->SetFloat("_DistortTimeFactor", 0);
        material->SetFloat("_DistortStrength", 0);
        BlitThrough(ctx, source, destination, material);
        return;
    }
    DrawAt(ctx, source, destination, SteppedTime());
}

void DistortPostEffect::DrawAt(engine::EffectContext& ctx, engine::Texture* source,
                               engine::Texture* destination, float time) {
    EffectMaterial* material = _Material();
    // Cleared by any moving picture, so the next rest draws its still frame anew.
    mIsGaming = false;
    if (!material) {
        ctx.Blit(source, destination);
        return;
    }
    material->SetTexture("_NoiseTex", NoiseTexture);
    material->SetFloat("_Time", time);
    material->SetFloat("_DistortTimeFactor", DistortTimeFactor);
    material->SetFloat("_DistortStrength", DistortStrength);
    BlitThrough(ctx, source, destination, material);
}
