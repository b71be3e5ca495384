#pragma once
// Makes the drawing, UI, audio and animation types known to the rest of the engine:
// resource loaders (textures, sprites, fonts, animator controllers) and the component
// types templates may name (Canvas, Image, Text, Button, ScrollRect, Animator, ...).
// The backends call it; tests that build templates without a backend call it first.
// Safe to call more than once.

namespace engine {

void RegisterDrawingTypes();

}  // namespace engine
