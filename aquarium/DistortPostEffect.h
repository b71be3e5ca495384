#pragma once
// The water's gentle distortion of the whole tank image: a grid of tiles, each drawn from a
// place the noise texture moves over time. During a card game from the player's second level
// on it draws one still frame and then only copies, so the cards lie over a still picture.
// Its picture moves on in steps of kStepSeconds, asking for a frame only at each step while it
// is on and moving, so a tank with nothing else going on still rests between them.
#include "aquarium/PostEffectBase.h"

class DistortPostEffect : public PostEffectBase {
public:
    const char* TypeName() const override { return "DistortPostEffect"; }
    static constexpr const char* kShader = "Tidemoor/Distort";
    static constexpr double kStepSeconds = 0.11;

    float DistortTimeFactor = 0.15f;
    float DistortStrength = 0.01f;
    std::shared_ptr<engine::Texture> NoiseTexture;

    void OnRenderImage(engine::EffectContext& ctx, engine::Texture* source,
                       engine::Texture* destination) override;
    bool isGaming() const { return mIsGaming; }
    // The time the shader sees: the engine's, in whole steps.
    static float SteppedTime();

protected:
    void Update() override;

private:
    bool mIsGaming = false;
};

// Whether a card game runs from the player's second level on: the water then rests.
bool WaterRestsForTheCards();
