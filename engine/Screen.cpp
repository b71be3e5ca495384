/*
 * Fits the canvas into the window and converts points between the two. SetSize stores the pixel
 * size and hands the fitted reference size to RectTransform; the conversions derive the scale from
 * those two on each call, so no stored scale has to be kept in step.
 */
#include "engine/Screen.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    const Vec2 reference = FitCanvas(width, height).reference;
    // The reference is compared too, so a repeated size still lays out when RectTransform holds
    // another one.
    if (width == sWidth && height == sHeight && reference == RectTransform::ReferenceSize()) return;
    sWidth = width;
    sHeight = height;
    // Backdrops that reach the window's edges follow every change of size, not only of aspect.
    RectTransform::SetReferenceSize(reference);
    Scene& scene = Scene::Current();
    for (size_t i = 0; i < scene.rootCount(); ++i) RectTransform::ApplyTree(scene.root(i));
}

Rect Screen::safeArea() {
    if (sSafeArea) return *sSafeArea;
    return {0, 0, static_cast<float>(sWidth), static_cast<float>(sHeight)};
}

void Screen::SetFullScreen(bool on) {
    // With a handler set, sFullScreen stays as it is until NoteFullScreen reports the change.
    if (sFullScreenHandler)
        sFullScreenHandler(on);
    else
        sFullScreen = on;
}

Screen::Fit Screen::FitCanvas(int width, int height) {
    const float w = static_cast<float>(std::max(1, width)), h = static_cast<float>(std::max(1, height));
    const float refWidth = RectTransform::kReferenceWidth;
    // With a 1440 by 2560 minimum, a 1080 by 2400 window gives 1440 * 2400 / 1080 = 3200 units of
    // height at scale 0.75, while 1920 by 1080 keeps 2560 at scale 0.42.
    const Vec2 reference{refWidth, std::max(RectTransform::kReferenceHeight, refWidth * h / w)};
    return {reference, std::min(w / reference.x, h / reference.y)};
}

float Screen::canvasScale() {
    const Vec2 ref = RectTransform::ReferenceSize();
    return std::min(static_cast<float>(sWidth) / ref.x, static_cast<float>(sHeight) / ref.y);
}

Rect Screen::canvasRect() {
    const Vec2 ref = RectTransform::ReferenceSize();
    const float s = canvasScale();
    return {(sWidth - ref.x * s) * 0.5f, (sHeight - ref.y * s) * 0.5f, ref.x * s, ref.y * s};
}

Rect Screen::WindowInCanvas() {
    const float s = canvasScale();
    const float w = static_cast<float>(sWidth) / s, h = static_cast<float>(sHeight) / s;
    return {-w / 2, -h / 2, w, h};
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
