#pragma once
// The boot loading screen under the UI canvas (not a window of the window manager): a
// backdrop with the game's name, a progress bar and a small car running along it. It is
// built with the component, in full view, so the first frame of a start already shows it.
#include "engine/Component.h"
#include "engine/Task.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Transform;
}  // namespace engine

class LoadingWnd : public engine::Component {
public:
    // Starts the first half of the loading bar: the bar fills and the car runs halfway in 1 s.
    void Init();
    // Starts the finish and returns at once: the bar completes, the first window opens,
    // pending purchases are announced again, and the loading screen removes itself.
    void Load();
    bool loaded() const { return mLoaded; }

    // The car's end x on its track.
    static constexpr float kCarEndX = 480;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Task<> Finish();
    void Fit();
    bool mLoaded = false;
    engine::RectTransform* mProgressValue = nullptr;  // the bar's fill, stretched over the bar
    engine::Transform* mContent = nullptr;
    engine::Transform* mCar = nullptr;
    engine::CanvasGroup* mGroup = nullptr;
    float mEmptyOffset = 0;  // the fill's laid-out horizontal size offset: the empty bar
};
