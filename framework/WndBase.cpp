#include "framework/WndBase.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

void WndBase::Init(eUi ui) {
    mEUi = ui;
    animator = gameObject()->GetComponent<engine::Animator>();
    if (!mInited && ui != eUi_mainWnd && ui != eUi_sceneCollectWnd && ui != eUi_topInfoWnd) {
        // The mask lies behind all of the window's content and catches the touches meant for what is below.
        if (engine::GameObject* mask = engine::Template::Instantiate(kTouchMaskPath, gameObject())) {
            mask->transform()->setLocalScale(engine::Vec3::One());
            mask->transform()->setLocalPosition({});
            mask->SetAsFirstSibling();
            // It reaches the window's edges, so a wide window's bars take no touch meant for the
            // tank either; a window with a shade of its own keeps the mask for the touches only,
            // so the shade is not drawn twice (and not in a band over the canvas alone).
            if (auto* rect = mask->GetComponent<engine::RectTransform>()) rect->setFillsWindow(true);
            if (gameObject()->FindChild("Dim") || gameObject()->FindChild("Shade"))
                if (auto* image = mask->GetComponent<engine::Image>()) image->setColor({0, 0, 0, 0});
        }
    }
    mInited = true;
    OnInit();
}

void WndBase::Reopen() {
    state = IDLE;
    mClosing = false;
    gameObject()->SetActive(true);
    closeAnim = "";
}

void WndBase::Show() {
    OnBeforeShow();
    Reopen();
    OnShow();
}

void WndBase::Show(const std::vector<std::any>& wndParams) {
    Reopen();
    OnShow(wndParams);
}

void WndBase::Show(const std::vector<Action>& wndParams) {
    Reopen();
    OnShow(wndParams);
}

void WndBase::Hide() {
    mClosing = true;
    OnHide();
    if (HasAnimator()) {
        if (state == CLOSE_ANIM_START) return;
        state = CLOSE_ANIM_START;
    } else {
        if (state == CLOSE_ANIM_COMPLETE) return;
        state = CLOSE_ANIM_COMPLETE;
    }
    UpdateState();
}

void WndBase::ChangeReadyState(eReadyState st, bool isUpdate) {
    if (st == state) return;
    state = st;
    if (isUpdate) UpdateState();
}

void WndBase::UpdateState() {
    switch (state) {
        case CLOSE_ANIM_START:
            if (mPlayingAtFrame < 0) {
                if (closeAnim.empty()) closeAnim = CLOSE_ANIM_NAME;
                if (AnimatorHasState(closeAnim)) AnimatorPlay(closeAnim);
                mPlayingAtFrame = engine::Time::frameCount();
            }
            break;
        case CLOSE_ANIM_PLAYING:
            if (AnimatorPlaying(closeAnim)) break;
            state = CLOSE_ANIM_COMPLETE;
            UpdateState();
            break;
        case CLOSE_ANIM_COMPLETE:
            OnAfterHide();
            gameObject()->SetActive(false);
            state = IDLE;
            break;
        default:
            break;
    }
}

void WndBase::Update() {
    // One frame after the close clip started, the state moves on, whatever it is then.
    if (mPlayingAtFrame >= 0 && engine::Time::frameCount() > mPlayingAtFrame) {
        mPlayingAtFrame = -1;
        state = CLOSE_ANIM_PLAYING;
        return;
    }
    if (state != IDLE) UpdateState();
}

bool WndBase::HasAnimator() const {
    return animator.get() != nullptr;
}

bool WndBase::AnimatorHasState(const std::string& name) const {
    engine::Animator* a = animator.get();
    return a && a->HasState(name);
}

void WndBase::AnimatorPlay(const std::string& name) {
    if (engine::Animator* a = animator.get()) a->Play(name);
}

bool WndBase::AnimatorPlaying(const std::string& name) const {
    engine::Animator* a = animator.get();
    return a && a->GetCurrentAnimatorStateInfo(0).IsFirstPlayOf(name);
}

void WndBase::SetBackButton(engine::Button* button) {
    mBackButton = button;
}

engine::Button* WndBase::BackButton() const {
    return mBackButton.get();
}
