#pragma once
// The boot loading screen under the UI canvas (not a window of the window manager): the sea,
// the game's name, a progress bar and a small car running along it, from the template
// "UIPrefab/Prefab/LoadingWnd/LoadingWnd". It is made with the canvas, in full view, so the
// first frame of a start already shows it.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Task.h"

namespace engine {
class Animator;
class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

class LoadingWnd : public engine::Component {
public:
    static constexpr const char* kTemplate = "UIPrefab/Prefab/LoadingWnd/LoadingWnd";
    static constexpr const char* kOutState = "UILoading2_out";
    // The car's end x on its track.
    static constexpr float kCarEndX = 480;
    static constexpr float kAspectThreshold = 0.5f;  // width / height below which the content grows

    // The loading screen from its template under the canvas, with this component on it.
    static LoadingWnd* Create(engine::GameObject* canvas);

    // Starts the first half of the loading bar: the bar fills and the car runs halfway in 1 s.
    void Init();
    // Starts the finish and returns at once: the bar completes, the first window opens,
    // pending purchases are announced again, and the loading screen removes itself.
    void Load();
    bool loaded() const { return mLoaded; }

    // The content's scale on a screen of that size: larger on screens narrower than 1:2.
    static float FitScale(int width, int height);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Task<> Finish();
    bool mLoaded = false;
    engine::Handle<engine::RectTransform> mProgressValue;  // the bar's fill, stretched over the bar
    engine::Handle<engine::GameObject> mCar;
    engine::Handle<engine::Animator> mAnimator;
    engine::Handle<engine::CanvasGroup> mGroup;
    float mEmptyOffset = 0;  // the fill's laid-out horizontal size offset: the empty bar
    float mCarStartX = 0;
};
