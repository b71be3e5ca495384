#include "screens/game/MainWnd.h"

#include <cmath>

#include "data/ClientManager.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "screens/game/GameBar.h"

void MainWnd::OnInit() {
    engine::GameObject* tank = engine::GameObject::Create("Tank", gameObject());
    auto* rt = tank->AddComponent<engine::RectTransform>();
    rt->setFillsWindow(true);  // the bars beside the canvas show the water too
    auto* water = tank->AddComponent<engine::Image>();
    water->setColor({0.05f, 0.22f, 0.38f, 1});
    water->setRaycastTarget(false);
    engine::GameObject* top =
        GameScreens::Panel(gameObject(), "TopBar", {0, 1120}, {1440, 120}, {0, 0, 0, 0.25f});
    mNumbers = GameScreens::Caption(top, "", 52, {1400, 120});
    GameScreens::AddButton(gameObject(), "Play", {0, -900}, {520, 170}, [this] { OnBtnPlayClick(); });
}

void MainWnd::OnShow() {
    auto* client = ClientManager::Instance();
    if (!client || !mNumbers) return;
    const ::UserData& user = client->UserData();
    mNumbers->setText("Coins " + std::to_string(static_cast<long long>(std::floor(user.Coin))) +
                      "    Level " + std::to_string(user.Level) + "    Stars " +
                      std::to_string(static_cast<long long>(std::floor(user.Star))));
}

void MainWnd::OnBtnPlayClick() {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    ui->HideWnd(eUi_topInfoWnd);
    ui->HideWnd(eUi_mainWnd);
    ui->ShowWnd(eUi_gameWnd);
}
