/*
 * Drives the boot screen in two halves and then hands over to the first window. Awake records
 * where the bar and car begin, Init runs them to the midpoint, and Load starts Finish, which
 * completes them, opens the first window and destroys this object. Awake's readings must come
 * before Init, since the midpoints are computed from them.
 */
#include "screens/game/LoadingWnd.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "framework/UIManager.h"
#include "services/DataOrder.h"
#include "services/TAEvent.h"

namespace {
constexpr float kPhaseSeconds = 1;
}

LoadingWnd* LoadingWnd::Create(engine::GameObject* canvas) {
    engine::GameObject* go = engine::Template::Instantiate(kTemplate, canvas);
    if (!go) {
        // Without its picture the boot still needs the component that hands over.
        engine::Log::Error("loading screen: no template " + std::string(kTemplate));
        go = engine::GameObject::Create("LoadingWnd", canvas);
    }
    return go->AddComponent<LoadingWnd>();
}

float LoadingWnd::FitScale(int width, int height) {
    // The height is raised to at least 1 to avoid dividing by zero. For example, 1080 by 2400
    // gives a ratio of 0.45 and a scale of 0.5 / 0.45, about 1.11; 1080 by 1920 gives 0.56 and
    // stays at 1.
    const float ratio = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    return ratio > kAspectThreshold ? 1.0f : kAspectThreshold / ratio;
}

void LoadingWnd::Awake() {
    engine::GameObject* go = gameObject();
    mGroup = engine::Handle<engine::CanvasGroup>(go->GetComponent<engine::CanvasGroup>());
    // Finish needs a group to let touches through, so one is added when the template has none.
    if (!mGroup.get()) mGroup = engine::Handle<engine::CanvasGroup>(go->AddComponent<engine::CanvasGroup>());
    mAnimator = engine::Handle<engine::Animator>(go->GetComponent<engine::Animator>());
    if (engine::GameObject* backdrop = go->FindChild("Backdrop"))  // the bars beside the canvas too
        if (auto* rt = backdrop->GetComponent<engine::RectTransform>()) rt->setFillsWindow(true);
    if (engine::GameObject* content = go->FindChild("Content")) {
        const float s = FitScale(engine::Screen::width(), engine::Screen::height());
        content->transform()->setLocalScale({s, s, 1});
    }
    if (engine::GameObject* fill = go->FindChild("Content/ProgressBar/Area/ProgressValue")) {
        auto* rt = fill->GetComponent<engine::RectTransform>();
        mProgressValue = engine::Handle<engine::RectTransform>(rt);
        // Must be read before a tween changes it. A fill laid out at -600 goes to -300 in Init and
        // to 0, the full bar, in Finish.
        if (rt) mEmptyOffset = rt->sizeDelta().x;
    }
    if (engine::GameObject* car = go->FindChild("Content/Car")) {
        mCar = engine::Handle<engine::GameObject>(car);
        mCarStartX = car->transform()->localPosition().x;
    }
}

// Windows placed on the canvas after the loading screen must not draw over it.
void LoadingWnd::Start() {
    gameObject()->SetAsLastSibling();
}

void LoadingWnd::Init() {
    if (engine::RectTransform* fill = mProgressValue.get())
        engine::Tweens::SizeDelta(fill, {mEmptyOffset * 0.5f, 0}, kPhaseSeconds)
            .SetEase(engine::Ease::Linear);
    // The midpoint between start and end: a car starting at -480 would stop at 0.
    if (engine::GameObject* car = mCar.get())
        engine::Tweens::LocalMoveX(car->transform(), (kCarEndX - mCarStartX) * 0.5f + mCarStartX,
                                   kPhaseSeconds)
            .SetEase(engine::Ease::Linear);
}

void LoadingWnd::Load() {
    engine::TimedTasks::Run(Finish(), "LoadingWnd", this);
}

engine::Task<> LoadingWnd::Finish() {
    if (engine::RectTransform* fill = mProgressValue.get()) {
        // Load may come before Init's second is over. The old tween is stopped so that two don't
        // drive the same size, and the fill goes on from where it stands.
        engine::Tweens::Kill(fill);
        engine::Tweens::SizeDelta(fill, {0, 0}, kPhaseSeconds).SetEase(engine::Ease::Linear);
    }
    if (engine::GameObject* car = mCar.get()) {
        engine::Tweens::Kill(car->transform());
        engine::Tweens::LocalMoveX(car->transform(), kCarEndX, kPhaseSeconds).SetEase(engine::Ease::Linear);
    }
    // Has to last as long as kPhaseSeconds, or the handover cuts the run short.
    co_await engine::WaitSeconds(1.0);  // the bar and the car complete their run
    if (auto* ui = UIManager::Instance())
        if (WndBase* tips = ui->GetWnd(eUi_levelUpTipsWnd)) tips->gameObject()->SetActive(false);
    KelvaraGame::TAEvent::SendFunnelNewPlayerEvent("loading_finish");
    if (engine::CanvasGroup* g = mGroup.get()) g->blocksRaycasts = false;  // the first window takes touches
    if (engine::Animator* a = mAnimator.get()) a->Play(kOutState);         // fades out over the first window
    if (auto* ui = UIManager::Instance()) ui->LoginWnd();
    // Orders are checked after the first window opens. A home screen created by LoginWnd still
    // sees loaded() as false and leaves the check to this call, so mLoaded is set only afterwards.
    if (auto* orders = SolitaireReefholm::DataOrder::Instance()) orders->CheckOrders();
    mLoaded = true;
    // Keeps the object alive while the fade plays.
    co_await engine::WaitSeconds(0.3);
    engine::GameObject::Destroy(gameObject());
}
