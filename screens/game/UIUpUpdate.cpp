#include "screens/game/UIUpUpdate.h"

#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "framework/FlyItem.h"
#include "framework/Helper.h"
#include "framework/UIManager.h"
#include "screens/game/WndChildren.h"
#include "services/TAEvent.h"
#include "services/TEAEventType.h"

using KelvaraGame::TAEvent;

void UIUpUpdate::OnInit() {
    // Its only way on, so the back key takes it too: the gift and the home screen follow.
    SetBackButton(GameScreens::BindButton(gameObject(), "Content/Box/btnOk", [this] { OnBtnOkClick(); }));
}

void UIUpUpdate::OnShow() {
    mPressed = false;
    GameScreens::SetPartText(gameObject(), "Content/Box/Coin/txtNum", std::to_string(coinNum));
    GameScreens::SetPartText(gameObject(), "Content/Box/Food/txtFishFoodNum", std::to_string(fishFoodNum));
    GameScreens::PlayOpenClip(*this);
    if (auto* gc = GameController::Peek()) gc->ShowGaussianBlur();
}

void UIUpUpdate::OnBtnOkClick() {
    if (mPressed) return;
    mPressed = true;
    SetCloseAnim(kCloseAnim);
    Hide();
}

void UIUpUpdate::OnHide() {
    if (auto* gc = GameController::Peek()) gc->HideGaussianBlur();
}

void UIUpUpdate::OnAfterHide() {
    if (auto* ui = UIManager::Instance()) {
        ui->ShowWnd(eUi_mainWnd);
        ui->ShowWnd(eUi_topInfoWnd);
    }
    // Granted before the icons fly: the counters count to the records the icons arrive at.
    auto* client = ClientManager::Instance();
    if (client) {
        client->AddCoin(coinNum);
        client->AddFishFood(fishFoodNum);
    }
    TAEvent::SendCoinsUpdateEvent(TEAEventType::CoinOldPlayerGiveback, coinNum);
    TAEvent::SendFishfoodGetEvent(TEAEventType::FishOldPlayerGiveback, fishFoodNum);
    // The food flies once the last coin has landed.
    const int food = fishFoodNum;
    Helper::FlyItemIcon(
        FlyItem::kCoin, coinNum, [food] { Helper::FlyItemIcon(FlyItem::kFishFood, food, nullptr, false); },
        false);
}
