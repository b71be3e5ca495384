#pragma once
// The blur of the tank behind dialogs: the camera's image shrunk to a height of 512 pixels,
// blurred twice across and down through offset copies, and drawn back. Off until the game
// controller turns it on; each time it goes off it lets go of its material.
#include "aquarium/PostEffectBase.h"

class PostGaussianBlur : public PostEffectBase {
public:
    const char* TypeName() const override { return "PostGaussianBlur"; }
    static constexpr const char* kShader = "Tidemoor/GaussianBlur";

    float BlurSize = 0.5f;  // the blur's reach, in texels of the shrunk image
    float rate = 2;         // the shrink divisor, the screen's height / 512 once enabled

    void OnRenderImage(engine::EffectContext& ctx, engine::Texture* source,
                       engine::Texture* destination) override;
    // Sets BlurSize to target at once (the animation it once had is not needed).
    void AnimSetBlurSize(float from, float target, float time);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
