/*
 * Fits the tank's background plane to the screen and zooms it together with the decoration layer.
 * Zoom cancels what is running and starts the new tweens, after which LoadAnim or LoadMainAnim
 * stores a timed HandOver that switches the windows. Both directions share mHandOverRun, so the
 * latest transition owns the switch. Fit has to find a camera first, because the zoom is built on
 * mInitScale and mTop.
 */
#include "aquarium/BGCamera.h"

#include <algorithm>

#include "aquarium/BehaviorManager.h"
#include "aquarium/GameController.h"
#include "aquarium/TankDecorations.h"
#include "aquarium/WaterBackdrop.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "framework/UIManager.h"

using engine::Tweens;
using engine::Vec3;

// A 1080 by 1920 screen has a = 0.5625 and gets (0.5625, 1.125): 5.625 units wide, exactly the
// view's width, and 11.25 high against the 10 seen. Both branches keep the 1 to 2 shape and meet
// at a = 0.5 with (0.5, 1).
Vec3 BGCamera::FitScale(float a) {
    // The picture is half as wide as it is tall: it covers the view and is cut on one axis.
    if (a > 0.5f) return {a, 2 * a, 1};
    return {0.25f / a, 0.5f / a, 1};
}

// With s.y = 1 and animScale = 1.5 the result is 0.5 * 0.5 * -10 = -2.5.
float BGCamera::TopFor(Vec3 s, float animScale) {
    // Grown about its centre the plane's top edge rises by this much; moving it down by as
    // much keeps the edge where it was.
    return (s.y * animScale - s.y) * 0.5f * -10;
}

void BGCamera::Awake() {
    // A renderer, mesh, texture or backdrop already on the object is kept; only what is lacking is
    // added.
    auto* plane = gameObject()->GetComponent<engine::MeshRenderer>();
    if (!plane) plane = gameObject()->AddComponent<engine::MeshRenderer>();
    if (plane->mesh.vertices.empty()) plane->mesh = engine::Mesh::Strip(10, 10, 1);
    if (!plane->texture) plane->color = kNoPicture;
    plane->setSortingOrder(-100);
    if (!gameObject()->GetComponent<WaterBackdrop>()) gameObject()->AddComponent<WaterBackdrop>();
}

void BGCamera::Start() {
    if (!mFitted) Fit();
}

void BGCamera::Fit() {
    auto* gc = GameController::Peek();
    if (!mBgCamera && gc) mBgCamera = gc->mainCamera;
    if (!architecturePart && gc && gc->architecturePart) architecturePart = gc->architecturePart->transform();
    // Without a camera the plane stays unfitted and mFitted stays false, so a later call can still
    // do it.
    if (!mBgCamera) return;
    const float a = static_cast<float>(mBgCamera->pixelWidth()) / std::max(1, mBgCamera->pixelHeight());
    mInitScale = FitScale(a);
    transform()->setLocalScale(mInitScale);
    // Depends on mAnimScale, so a new zoom factor needs another Fit.
    mTop = TopFor(mInitScale, mAnimScale);
    mFitted = true;
}

// Reaches the tweens started here. Fades run through the TankDecorations hook don't carry kFadeId;
// each decoration kills its own old fade when the next one starts.
void BGCamera::Cancel() {
    Tweens::Kill(transform());
    if (architecturePart) Tweens::Kill(architecturePart);
    Tweens::KillById(kFadeId);
    mHandOverRun.Stop();
}

void BGCamera::FadeArchitectures(float alpha, float seconds, const engine::AnimationCurve& curve) {
    if (TankDecorations::fadeAll) {
        TankDecorations::fadeAll(alpha, seconds, curve);
        return;
    }
    if (!architecturePart) return;
    for (auto* r : architecturePart->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        // A sprite may disappear during the fade, so the tween checks a handle on each step.
        engine::Handle<engine::SpriteRenderer> h(r);
        Tweens::To<float>(
            r, [h] { return h ? h->color().a : 0.0f; },
            [h](float v) {
                if (!h) return;
                engine::Color c = h->color();
                c.a = v;
                h->setColor(c);
            },
            alpha, seconds)
            .SetEase(curve)
            .SetId(kFadeId);
    }
}

void BGCamera::Zoom(float scale, float planeY, float layerY, float alpha, float seconds,
                    const engine::AnimationCurve& curve) {
    // Must come first: it would kill the new tweens too. It also stops the pending hand-over, so
    // callers set mHandOverRun only after Zoom.
    Cancel();
    FadeArchitectures(alpha, seconds, curve);
    engine::Transform* plane = transform();
    Tweens::Scale(plane, mInitScale * scale, seconds).SetEase(curve);
    Tweens::LocalMoveY(plane, planeY, seconds).SetEase(curve);
    if (architecturePart) {
        Tweens::Scale(architecturePart, Vec3{scale, scale, scale}, seconds).SetEase(curve);
        Tweens::LocalMoveY(architecturePart, layerY, seconds).SetEase(curve);
    }
}

void BGCamera::LoadGame() {
    if (auto* director = BehaviorManager::Instance())
        director->SetState(BehaviorManager::State::exitCenter, 1);
    LoadAnim();
}

engine::Task<void> BGCamera::LoadAnim() {
    // The plane's scale is multiplied onto its rest scale, while the layer takes the factor
    // itself. With the default values the plane goes to y = -2.5 and the layer to -3.75.
    Zoom(mAnimScale, mTop, mTop * mAnimScale, 0, startTimer, startCurve);
    mHandOverRun = HandOver(startTimer - 0.15f, true);
    mHandOverRun.BindTo(this);
    co_await mHandOverRun;
}

engine::Task<void> BGCamera::LoadMain() {
    co_await LoadMainAnim();
}

engine::Task<void> BGCamera::LoadMainAnim() {
    Zoom(1, 0, 0, 1, endTimer, endCurve);
    mHandOverRun = HandOver(endTimer - 0.15f, false);
    mHandOverRun.BindTo(this);
    co_await mHandOverRun;
}

engine::Task<void> BGCamera::HandOver(float seconds, bool toGame) {
    // A zoom of 1 s hands over after 0.85 s; one shorter than 0.15 s is clamped to no wait.
    co_await engine::WaitSeconds(std::max(0.0f, seconds));
    auto* ui = UIManager::Peek();
    if (!ui) co_return;
    if (toGame)
        ui->ShowWnd(eUi_gameWnd);
    else
        ui->HideGameToMainWnd();
}

void BGCamera::NewPlayerAnim() {
    // A zoom still running would otherwise pull the plane away from the values set here.
    Cancel();
    transform()->setLocalScale(mInitScale * mAnimScale);
    Vec3 p = transform()->localPosition();
    transform()->setLocalPosition({p.x, mTop, p.z});
    if (architecturePart) {
        architecturePart->setLocalScale({mAnimScale, mAnimScale, mAnimScale});
        Vec3 q = architecturePart->localPosition();
        architecturePart->setLocalPosition({q.x, mTop * mAnimScale, q.z});
    }
    FadeArchitectures(0, 0, startCurve);
}
