#include "screens/game/LoadingWnd.h"

#include <algorithm>

#include "engine/Fades.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "framework/UiParts.h"
#include "services/DataOrder.h"
#include "services/TAEvent.h"

namespace {

constexpr float kBarWidth = 1000;
constexpr float kCarStartX = -kBarWidth / 2;
constexpr float kPhaseSeconds = 1;
constexpr float kAspectThreshold = 0.5f;  // width / height below which the content grows

}  // namespace

// Everything is made here, from the sheet already in memory and at full alpha: nothing
// waits for a load or fades in, so no frame of the start is black.
void LoadingWnd::Awake() {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) rect = gameObject()->AddComponent<engine::RectTransform>();
    rect->setAnchors({0, 0}, {1, 1});
    rect->setSizeDelta({0, 0});
    mGroup = gameObject()->AddComponent<engine::CanvasGroup>();

    engine::GameObject* backdrop = engine::GameObject::Create("Backdrop", gameObject());
    auto* backRect = backdrop->AddComponent<engine::RectTransform>();
    backRect->setFillsWindow(true);  // the bars beside the canvas too
    backdrop->AddComponent<engine::Image>()->setColor({0.05f, 0.22f, 0.38f, 1});  // catches touches too

    engine::GameObject* content = engine::GameObject::Create("Content", gameObject());
    content->AddComponent<engine::RectTransform>()->setSizeDelta({1440, 1440});
    mContent = content->transform();
    MakeCentredText(content, "Title", "Tidemoor", 150, {1200, 220})
        ->rectTransform()
        ->setAnchoredPosition({0, 260});

    engine::GameObject* bar =
        MakePlainImage(content, "ProgressBar", {0, -420}, {kBarWidth, 44}, {0, 0, 0, 0.35f})->gameObject();
    engine::Image* fill = MakePlainImage(bar, "ProgressValue", {0, 0}, {0, 0}, {0.98f, 0.76f, 0.22f, 1});
    mProgressValue = fill->rectTransform();
    mProgressValue->setAnchors({0, 0}, {1, 1});
    mProgressValue->setPivot({0, 0.5f});
    mEmptyOffset = -kBarWidth;
    mProgressValue->setSizeDelta({mEmptyOffset, 0});

    // A small car of plain shapes, its wheels from the placeholder sheet.
    engine::GameObject* car = engine::GameObject::Create("Car", content);
    car->AddComponent<engine::RectTransform>()->setSizeDelta({130, 90});
    mCar = car->transform();
    mCar->setLocalPosition({kCarStartX, -340, 0});
    MakePlainImage(car, "Body", {0, 0}, {130, 44}, {0.85f, 0.27f, 0.22f, 1});
    MakePlainImage(car, "Cabin", {-8, 36}, {70, 32}, {0.85f, 0.27f, 0.22f, 1});
    MakePlainImage(car, "Window", {-8, 36}, {52, 20}, {0.72f, 0.88f, 0.95f, 1});
    const auto wheel = engine::Sprites::Find("sprites/Placeholder", "circle");
    for (float x : {-38.0f, 38.0f}) {
        engine::Image* w = MakePlainImage(car, "Wheel", {x, -24}, {36, 36}, {0.12f, 0.12f, 0.14f, 1});
        w->setSprite(wheel);
    }
    Fit();
}

// Windows placed on the canvas after the loading screen must not draw over it.
void LoadingWnd::Start() {
    gameObject()->SetAsLastSibling();
}

// On screens narrower than 1:2 the content grows to keep its share of the width.
void LoadingWnd::Fit() {
    const float ratio = static_cast<float>(engine::Screen::width()) / std::max(1, engine::Screen::height());
    if (ratio > kAspectThreshold) return;
    mContent->setLocalScale({kAspectThreshold / ratio, kAspectThreshold / ratio, 1});
}

void LoadingWnd::Init() {
    if (!mProgressValue || !mCar) return;
    engine::Tweens::SizeDelta(mProgressValue, {mEmptyOffset * 0.5f, 0}, kPhaseSeconds)
        .SetEase(engine::Ease::Linear);
    engine::Tweens::LocalMoveX(mCar, (kCarEndX - kCarStartX) * 0.5f + kCarStartX, kPhaseSeconds)
        .SetEase(engine::Ease::Linear);
}

void LoadingWnd::Load() {
    engine::TimedTasks::Run(Finish(), "LoadingWnd", this);
}

engine::Task<> LoadingWnd::Finish() {
    if (mProgressValue && mCar) {
        engine::Tweens::Kill(mProgressValue);
        engine::Tweens::Kill(mCar);
        engine::Tweens::SizeDelta(mProgressValue, {0, 0}, kPhaseSeconds).SetEase(engine::Ease::Linear);
        engine::Tweens::LocalMoveX(mCar, kCarEndX, kPhaseSeconds).SetEase(engine::Ease::Linear);
    }
    co_await engine::WaitSeconds(1.0);  // the bar and the car complete their run
    if (auto* ui = UIManager::Instance()) {
        if (WndBase* tips = ui->GetWnd(eUi_levelUpTipsWnd)) tips->gameObject()->SetActive(false);
    }
    KelvaraGame::TAEvent::SendFunnelNewPlayerEvent("loading_finish");
    if (mGroup) {  // the screen fades out over the first window as it opens
        mGroup->blocksRaycasts = false;
        engine::Fade(mGroup, 0, 0.3f);
    }
    if (auto* ui = UIManager::Instance()) ui->LoginWnd();
    if (auto* orders = SolitaireReefholm::DataOrder::Instance()) orders->CheckOrders();
    mLoaded = true;
    co_await engine::WaitSeconds(0.3);
    engine::GameObject::Destroy(gameObject());
}
