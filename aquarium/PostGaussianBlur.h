#pragma once
// The blur over the tank while a dialog shows: the camera's image, blurred. Off until the game
// controller turns it on.
#include "engine/Camera.h"

class PostGaussianBlur : public engine::ImageEffect {
public:
    const char* TypeName() const override { return "PostGaussianBlur"; }
    int levels = 3;  // halvings of the image: more is softer
    void OnRenderImage(engine::EffectContext& ctx, engine::Texture* source,
                       engine::Texture* destination) override {
        ctx.Blur(source, destination, levels);
    }
};
