#pragma once
// The tank's background plane and the zoom between the home tank and the card game. Going to a
// game the plane and the decoration layer grow by mAnimScale with the plane's top edge held in
// place while the decorations fade out, and the game window opens just before the zoom ends;
// coming back the zoom runs in reverse and the home screen returns. A transition started while
// the other runs takes over: the first one's tweens and its pending hand-over are dropped.
//
// The plane is a quad 10 units on a side facing the camera, drawn first by the tank's own
// camera at z = 0, where that camera sees 10 units of height: the fit is the one of a
// background camera of orthographic size 5, without a second camera pass.
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class BGCamera : public engine::Component {
public:
    const char* TypeName() const override { return "BGCamera"; }
    static constexpr const char* kHandOverTag = "BGCamera.handOver";
    static constexpr const char* kFadeId = "BGCamera.fade";
    // The plane's colour until a tank's picture is on it.
    static constexpr engine::Color kNoPicture{0.03f, 0.16f, 0.32f, 1};

    engine::Camera* mBgCamera = nullptr;
    engine::Transform* architecturePart = nullptr;
    // The plane's rest scale as (width, height, 1) in plane units.
    engine::Vec3 mInitScale{0.5f, 1, 1};
    float mAnimScale = 1.5f;
    float mTop = -2.5f;  // the plane's local y when zoomed in
    engine::AnimationCurve startCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve endCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float startTimer = 1;
    float endTimer = 1;

    // The plane's scale for a screen of that shape (width / height), and the zoomed plane's y.
    static engine::Vec3 FitScale(float aspect);
    static float TopFor(engine::Vec3 scale, float animScale);

    // Home tank to card game: the shoal leaves, then the zoom.
    void LoadGame();
    // The zoom towards the game; opens the game window startTimer - 0.15 s in.
    engine::Task<void> LoadAnim();
    // Card game back to the home tank; done once the home screen is back.
    engine::Task<void> LoadMain();
    // The zoom back; hands over to the home windows endTimer - 0.15 s in.
    engine::Task<void> LoadMainAnim();
    // Jumps to the zoomed-in look at once.
    void NewPlayerAnim();
    // Fits the plane to the screen (start does it; a changed window may again).
    void Fit();

protected:
    // Makes the plane: a quad 10 units on a side, drawn before everything else.
    void Awake() override;
    void Start() override;

private:
    void Cancel();
    void Zoom(float scale, float planeY, float layerY, float alpha, float seconds,
              const engine::AnimationCurve& curve);
    void FadeArchitectures(float alpha, float seconds, const engine::AnimationCurve& curve);
    engine::Task<void> HandOver(float seconds, bool toGame);
    engine::Task<void> mHandOverRun;
    bool mFitted = false;
};
