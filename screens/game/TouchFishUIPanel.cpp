#include "screens/game/TouchFishUIPanel.h"

#include <algorithm>
#include <any>

#include "aquarium/FishBase.h"
#include "aquarium/GameController.h"
#include "aquarium/Thing.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/Helper.h"
#include "framework/UIManager.h"
#include "screens/game/WndChildren.h"

using engine::EventTrigger;
using GameScreens::BindButton;

TouchFishUIPanel::TouchFishUIPanel(engine::GameObject* itemPart) : mItemPart(itemPart) {
    InitPanel();
    if (mItemPart) mItemPart->SetActive(false);
}

void TouchFishUIPanel::InitPanel() {
    engine::GameObject* root = mItemPart;
    auto actAndHide = [this](void (ITouch::*act)()) {
        return [this, act] {
            ITouch* t = touch();
            HidePanel();
            if (t) (t->*act)();
        };
    };
    mBtnChangeName = BindButton(root, "panel/btnChangeName", actAndHide(&ITouch::OnChangeName));
    mBtnOutScene = BindButton(root, "panel/btnOutScene", actAndHide(&ITouch::OnOutScene));
    mBtnSell = BindButton(root, "panel/btnSell", [this] { OnSell(); });
    mBtnItemPartClose = BindButton(root, "btnClose", [this] { HidePanel(); });
    mBtnInversion = BindButton(root, "panel/btnInversion", [this] {
        if (ITouch* t = touch()) t->OnInversion();
    });
    mBtnBig = GameScreens::FindPart<EventTrigger>(root, "panel/btnBig");
    mBtnSmall = GameScreens::FindPart<EventTrigger>(root, "panel/btnSmall");
    const int down = static_cast<int>(EventTrigger::Type::PointerDown);
    const int up = static_cast<int>(EventTrigger::Type::PointerUp);
    if (mBtnBig) {
        Helper::AddTriggerEvent(mBtnBig, down, [this](engine::PointerEventData&) { mBigBtnDown = true; });
        Helper::AddTriggerEvent(mBtnBig, up, [this](engine::PointerEventData&) {
            mBigBtnDown = false;
            if (ITouch* t = touch()) t->OnBigBtnUp();
        });
    }
    if (mBtnSmall) {
        Helper::AddTriggerEvent(mBtnSmall, down, [this](engine::PointerEventData&) { mSmallBtnDown = true; });
        Helper::AddTriggerEvent(mBtnSmall, up, [this](engine::PointerEventData&) {
            mSmallBtnDown = false;
            if (ITouch* t = touch()) t->OnSmallBtnUp();
        });
    }
}

ITouch* TouchFishUIPanel::touch() const {
    // The object may have been sold, stored or switched away since the tap: it is found
    // again through the tank's registry, which forgets it the moment it is destroyed.
    return mThingUid ? dynamic_cast<ITouch*>(Thing::GetThingByUID(mThingUid)) : nullptr;
}

bool TouchFishUIPanel::IsOpen() const {
    return mItemPart && mItemPart->activeSelf();
}

void TouchFishUIPanel::ShowPanel(ITouch& touch) {
    SetTouch(touch);
}

void TouchFishUIPanel::SetTouch(ITouch& touch) {
    auto* thing = dynamic_cast<Thing*>(&touch);
    mThingUid = thing ? thing->uid() : 0;
    mBigBtnDown = mSmallBtnDown = false;
    auto show = [](auto* control, bool on) {
        if (control) control->gameObject()->SetActive(on);
    };
    const eTouchType type = touch.GetTouchType();
    if (type == eTouchType::normalFish || type == eTouchType::normalArchitecture) {
        const bool fish = type == eTouchType::normalFish;
        show(mBtnChangeName, fish);
        show(mBtnOutScene, true);
        show(mBtnSell, true);
        show(mBtnInversion, !fish);
        show(mBtnBig, !fish);
        show(mBtnSmall, !fish);
    }
    Place(touch);
    if (mItemPart) mItemPart->SetActive(true);
}

void TouchFishUIPanel::Place(ITouch& touch) {
    auto* fish = dynamic_cast<FishBase*>(&touch);
    engine::GameObject* panel = mItemPart ? mItemPart->FindChild("panel") : nullptr;
    auto* rect = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
    if (!fish || !rect) return;
    // Above the fish, kept whole on the phone's screen.
    const engine::Vec2 size = rect->sizeDelta();
    engine::Vec2 at = fish->GetCurUIScreenPos({0, 240});
    at.x = std::clamp(at.x, -720 + size.x / 2 + 20, 720 - size.x / 2 - 20);
    at.y = std::clamp(at.y, -1280 + size.y / 2 + 320, 1280 - size.y / 2 - 360);
    rect->setAnchoredPosition(at);
}

void TouchFishUIPanel::HidePanel() {
    mBigBtnDown = mSmallBtnDown = false;
    if (mItemPart) mItemPart->SetActive(false);
}

void TouchFishUIPanel::OnSell() {
    ITouch* t = touch();
    HidePanel();
    if (!t) return;
    // A fish is sold on the sell screen of its tank, which pays its value; selling it here
    // through its own OnSell would take it without paying.
    if (auto* fish = dynamic_cast<FishBase*>(t)) {
        if (auto* ui = UIManager::Instance())
            ui->ShowWnd(eUi_sellFishWnd, std::vector<std::any>{std::any(fish->fishData().sceneID)});
        return;
    }
    t->OnSell();
}

void TouchFishUIPanel::Update(float) {
    ITouch* t = touch();
    if (!t) return;
    if (mBigBtnDown) t->OnBigBtnDown();
    if (mSmallBtnDown) t->OnSmallBtnDown();
}

// --- the canvas ---

void FishCanvas::Start() {
    mPanel = std::make_unique<TouchFishUIPanel>(gameObject()->FindChild("ItemPart"));
    mTapped = ITouch::panelRequests().Add([this](ITouch& touch) {
        // Only the home screen offers the panel; in a deal or under a window a tap only plays.
        auto* ui = UIManager::Instance();
        auto* gc = GameController::Peek();
        if (!ui || !ui->SetWnd(eUi_mainWnd) || (gc && gc->IsGame)) return;
        mPanel->ShowPanel(touch);
    });
    // The back key closes an open panel as its close button does.
    UIManager::AddBackTaker(this, [this] {
        if (!mPanel || !mPanel->IsOpen()) return false;
        if (mPanel->mBtnItemPartClose) mPanel->mBtnItemPartClose->Press();
        return true;
    });
}

void FishCanvas::Update() {
    if (!mPanel || !mPanel->IsOpen()) return;
    if (!mPanel->touch()) {
        mPanel->HidePanel();  // the object left the tank
        return;
    }
    mPanel->Update(engine::Time::deltaTime());
    // A held button grows or shrinks every frame, so the game may not rest meanwhile.
    if (mPanel->mBigBtnDown || mPanel->mSmallBtnDown) engine::Engine::Get().RequestFrame();
}

void FishCanvas::OnDestroy() {
    mTapped.Reset();
    UIManager::RemoveBackTaker(this);
}
