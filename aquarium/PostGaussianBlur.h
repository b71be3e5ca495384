#pragma once
// The blur of the tank behind dialogs: the camera's image shrunk to a height of 512 pixels,
// blurred twice across and down through offset copies, and drawn back. Off until the game
// controller turns it on; each time it goes off it lets go of its material.
// Drawn on the CPU, the tank is drawn at the shrunk size in the first place (what the blur throws
// away is never drawn), and the blurred tank is kept and blurred again at the water's beat (about
// nine times a second): the fish behind a dialog move on in small steps, and the frames
// between show the kept picture without drawing the tank at all.
#include <memory>

#include "aquarium/PostEffectBase.h"

class PostGaussianBlur : public PostEffectBase {
public:
    const char* TypeName() const override { return "PostGaussianBlur"; }
    static constexpr const char* kShader = "Tidemoor/GaussianBlur";

    float BlurSize = 0.5f;  // the blur's reach, in texels of the shrunk image
    float rate = 2;         // the shrink divisor, the screen's height / 512 once enabled

    void OnRenderImage(engine::EffectContext& ctx, engine::Texture* source,
                       engine::Texture* destination) override;
    Frame NextFrame() override;
    // In software the camera draws the tank straight at the shrunk size: the blur keeps no more.
    float SourceScale() const override;
    // Sets BlurSize to target at once (the animation it once had is not needed).
    void AnimSetBlurSize(float from, float target, float time);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<engine::Texture> mKept;  // the last blurred tank, in software
    float mKeptAt = 0;                       // the water's time it shows
    float mKeptSize = 0;                     // the BlurSize it was made with
    bool mShowKept = false;                  // this frame shows it as it is
};
