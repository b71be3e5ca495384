/*
 * Covers the switch to the game window: OnShow starts a timed task, the task hides this window,
 * and OnHide opens the game window. OnInit fits the content once with the boot loading screen's
 * scale rule.
 */
#include "screens/game/LoadingGameWnd.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/TimedTasks.h"
#include "framework/Helper.h"
#include "framework/UIManager.h"
#include "screens/game/LoadingWnd.h"

void LoadingGameWnd::OnInit() {
    if (engine::GameObject* backdrop = gameObject()->FindChild("Backdrop"))  // the bars beside the canvas too
        if (auto* rt = backdrop->GetComponent<engine::RectTransform>()) rt->setFillsWindow(true);
    engine::GameObject* content = gameObject()->FindChild("Content");
    if (!content) return;
    const int w = engine::Screen::width(), h = engine::Screen::height();
    const float s = LoadingWnd::FitScale(w, h);
    // Screens at least half as wide as they are tall keep the laid-out size and position.
    if (s == 1.0f) return;
    content->transform()->setLocalScale({s, s, 1});
    // On a tall screen the content clears the notch too.
    engine::Vec3 p = content->transform()->localPosition();
    // Added to the laid-out position, so running this twice would shift the content twice.
    p.y += Helper::FringeFitTop * Helper::GetFringeFitPer() * 0.5f;
    content->transform()->setLocalPosition(p);
}

void LoadingGameWnd::OnShow() {
    if (engine::Animator* a = animator.get()) a->Play("Idle");  // opaque again after the last fade
    engine::TimedTasks::Run(CloseLater(), "LoadingGameWnd", this);
}

engine::Task<> LoadingGameWnd::CloseLater() {
    co_await engine::WaitSeconds(kCoverSeconds);
    // The fade state has to be set before Hide, which uses it.
    SetCloseAnim(kOutState);
    Hide();
}

void LoadingGameWnd::OnHide() {
    if (auto* ui = UIManager::Instance()) ui->ShowWnd(eUi_gameWnd);
}
