#pragma once
// The base of every window: placed inactive under the UI canvas, initialised once,
// shown at once and hidden through a short close-animation state machine that ends
// with the after-hide hook and the window's deactivation. Once a hide has started, the
// window's buttons take no presses until it is shown again, so every button acts once.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/EventSystem.h"
#include "framework/eUi.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

class WndBase : public engine::Component, public engine::IPressGate {
public:
    enum eReadyState : int {
        IDLE = 0,
        READY = 1,
        OPEN_ANIM_START = 2,
        OPEN_ANIM_PLAYING = 3,
        OPEN_ANIM_COMPLETE = 4,
        WILL_CLOSE = 5,
        CLOSE_ANIM_START = 6,
        CLOSE_ANIM_PLAYING = 7,
        CLOSE_ANIM_COMPLETE = 8,
        HIDDEN = 9,
    };
    using Action = std::function<void()>;
    static constexpr const char* OPEN_ANIM_NAME = "Open";
    static constexpr const char* CLOSE_ANIM_NAME = "Close";
    static constexpr const char* kTouchMaskPath = "UIPrefab/Prefab/MainWnd/TouchMask";

    // Once per window: keeps the id, finds the animator, puts the touch mask behind the content.
    void Init(eUi ui);
    void Show();
    void Show(const std::vector<std::any>& wndParams);
    void Show(const std::vector<Action>& wndParams);
    void Hide();
    void SetCloseAnim(const std::string& animName) { closeAnim = animName; }
    // One step of the close state machine.
    void UpdateState();
    void ChangeReadyState(eReadyState st, bool isUpdate);
    // A hide has started and no show came since.
    bool IsClosing() const { return mClosing; }
    bool TakesPresses() const override { return !mClosing; }

    // The back key (Escape) while this window is the top one presses this button, the one a
    // player would, so its close does its usual work once. A window without one swallows the
    // key (a chest still to be opened); a hidden or disabled button does nothing either.
    void SetBackButton(engine::Button* button);
    virtual engine::Button* BackButton() const;
    // A screen under the windows (home, top bar, deal): the back key goes on past it.
    bool passesBack = false;

    // The window's animator, found at initialisation; none hides at once.
    engine::Handle<engine::Animator> animator;
    eReadyState state = IDLE;
    std::string closeAnim;
    eUi mEUi = eUi_empty;

protected:
    virtual void OnInit() {}
    virtual void OnBeforeShow() {}
    virtual void OnShow() {}
    virtual void OnShow(const std::vector<std::any>& /*wndParams*/) {}
    virtual void OnShow(const std::vector<Action>& /*wndParams*/) {}
    virtual void OnHide() {}
    virtual void OnAfterHide() {}
    virtual void Destory() {}
    // The per-frame step; windows that replace it call this first so their close animation advances.
    void Update() override;

    // The window's close-clip player; none means the window hides at once.
    bool HasAnimator() const;
    bool AnimatorHasState(const std::string& name) const;
    void AnimatorPlay(const std::string& name);
    // The current state on layer 0 is name and has not yet played through once.
    bool AnimatorPlaying(const std::string& name) const;

private:
    // Active again with no close pending and the default close clip.
    void Reopen();

    engine::Handle<engine::Button> mBackButton;
    int64_t mPlayingAtFrame = -1;  // the frame after which the state becomes CLOSE_ANIM_PLAYING
    bool mInited = false;
    bool mClosing = false;
};
