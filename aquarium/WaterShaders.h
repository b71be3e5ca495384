#pragma once
// The water's shaders: the drawing routines behind the image effects' materials, registered by
// name. Each reads only its material's named properties.
#include "engine/Math.h"

namespace engine {
class Texture;
}

// Registers "Tidemoor/GaussianBlur", "Tidemoor/Distort", "Tidemoor/Ripple" and "Tidemoor/RippleDrag".
void RegisterWaterShaders();

namespace water {
// A texture read at (u, v) in 0..1 (v up), bilinear and wrapping; white where there is none.
engine::Color Sample(const engine::Texture* texture, float u, float v);
// How far a tap or drag ripple has spread at a time, as a share of the screen's height, and
// how wide its ring is.
float RippleRadius(bool drag, float seconds);
float RippleHalfWidth(bool drag);
}  // namespace water
