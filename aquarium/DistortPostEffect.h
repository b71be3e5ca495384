#pragma once
// The water's gentle distortion of the whole tank image: a grid of tiles, each drawn from a
// place the noise texture moves over time. During a card game from the player's second level
// on it draws one still frame and then only copies, so the cards lie over a still picture.
// Its picture moves on at the water's beat (the floor caustics'), or in steps of kStepSeconds
// asking for a frame at each step when nothing beats, so a still tank rests between them.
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
    // The same picture as the water shows it at that time (a beat drawn ahead).
    void DrawAt(engine::EffectContext& ctx, engine::Texture* source, engine::Texture* destination,
                float time);
    // Left out while the software backdrop carries the distortion.
    Frame NextFrame() override;
    bool isGaming() const { return mIsGaming; }
    // The time the shader sees: the last beat of the water, else the engine's in whole steps.
    static float SteppedTime();

protected:
    void Update() override;

private:
    bool mIsGaming = false;
};

// Whether a card game runs from the player's second level on: the water then rests.
bool WaterRestsForTheCards();

// The water's beat: the floor's caustics beat when they turn to their next picture, and the
// distortion moves on at the same beat, so a resting tank draws one new picture per beat, not two.
// A beat that follows another shows the time it was due, the last beat's plus kStepSeconds,
// rather than the frame's it landed on: so the next picture is known a whole beat before.
struct WaterBeat {
    static void Beat();
    // The time the last beat shows, or none when no beat came within the last second.
    static bool Recent(double* at);
    // The time the next beat will show, or none while no beat is recent.
    static bool Next(double* at);

private:
    static inline double sLast = -1e9;   // the engine's time at the last beat
    static inline double sShown = -1e9;  // the time it shows
};
