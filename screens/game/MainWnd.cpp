#include "screens/game/MainWnd.h"

#include <cmath>

#include "aquarium/BehaviorManager.h"
#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "screens/game/GameBar.h"

void MainWnd::OnInit() {
    // The tank shows through: the window is only its bar and button.
    if (auto* gc = GameController::Peek()) gc->PlayHomeBgm(0);
    engine::GameObject* top =
        GameScreens::Panel(gameObject(), "TopBar", {0, 1120}, {1440, 120}, {0, 0, 0, 0.25f});
    mNumbers = GameScreens::Caption(top, "", 52, {1400, 120});
    GameScreens::AddButton(gameObject(), "Play", {0, -900}, {520, 170}, [this] { OnBtnPlayClick(); });
}

void MainWnd::OnShow() {
    if (auto* gc = GameController::Peek()) {
        // Back from the card side: the shoal swims in again and the home music plays.
        if (gc->IsGame) {
            if (auto* director = BehaviorManager::Instance())
                director->SetState(BehaviorManager::State::enterCenter, 0);
            gc->PlayHomeBgm(0);
        }
        gc->IsGame = false;
        gc->IsGaming = false;
    }
    auto* client = ClientManager::Instance();
    if (!client || !mNumbers) return;
    const ::UserData& user = client->UserData();
    mNumbers->setText("Coins " + std::to_string(static_cast<long long>(std::floor(user.Coin))) +
                      "    Level " + std::to_string(user.Level) + "    Stars " +
                      std::to_string(static_cast<long long>(std::floor(user.Star))));
}

// Until the home screen has its star counter, the star flies to the numbers line.
engine::Transform* MainWnd::GetStarTrans() {
    return mNumbers ? mNumbers->transform() : transform();
}

void MainWnd::ShowStarBoxEffect() {}

void MainWnd::OnBtnPlayClick() {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    ui->HideWnd(eUi_topInfoWnd);
    ui->HideWnd(eUi_mainWnd);
    // The tank's game transition: the shoal leaves, then crosses behind the cards.
    if (auto* director = BehaviorManager::Instance())
        director->SetState(BehaviorManager::State::exitCenter, 1);
    ui->ShowWnd(eUi_gameWnd);
}
