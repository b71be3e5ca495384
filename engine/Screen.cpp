#include "engine/Screen.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    sWidth = std::max(1, width);
    sHeight = std::max(1, height);
    const float refWidth = RectTransform::kReferenceWidth;
    const Vec2 reference{refWidth, refWidth * static_cast<float>(sHeight) / static_cast<float>(sWidth)};
    if (reference == RectTransform::ReferenceSize()) return;
    RectTransform::SetReferenceSize(reference);
    Scene& scene = Scene::Current();
    for (size_t i = 0; i < scene.rootCount(); ++i) RectTransform::ApplyTree(scene.root(i));
}

Rect Screen::safeArea() {
    if (sSafeArea) return *sSafeArea;
    return {0, 0, static_cast<float>(sWidth), static_cast<float>(sHeight)};
}

void Screen::SetFullScreen(bool on) {
    if (sFullScreenHandler)
        sFullScreenHandler(on);
    else
        sFullScreen = on;
}

float Screen::canvasScale() {
    const Vec2 ref = RectTransform::ReferenceSize();
    return std::min(static_cast<float>(sWidth) / ref.x, static_cast<float>(sHeight) / ref.y);
}

Vec2 Screen::ScreenToCanvas(Vec2 screen) {
    const float s = canvasScale();
    return {(screen.x - sWidth * 0.5f) / s, (screen.y - sHeight * 0.5f) / s};
}

Vec2 Screen::CanvasToScreen(Vec2 canvas) {
    const float s = canvasScale();
    return {canvas.x * s + sWidth * 0.5f, canvas.y * s + sHeight * 0.5f};
}

}  // namespace engine
