#include "screens/game/NewOldWnd.h"

#include "data/ClientManager.h"
#include "screens/game/GameBar.h"

void NewOldWnd::OnInit() {
    engine::GameObject* box =
        GameScreens::Panel(gameObject(), "Box", {0, 0}, {1100, 700}, {0.05f, 0.22f, 0.38f, 1});
    GameScreens::AddButton(box, "New player", {0, 130}, {700, 170}, [this] { OnBtnNewClick(); });
    GameScreens::AddButton(box, "Old player", {0, -130}, {700, 170}, [this] { OnBtnOldClick(); });
}

void NewOldWnd::OnShow(const std::vector<Action>& wndParams) {
    mComplete = wndParams.empty() ? nullptr : wndParams.front();
}

void NewOldWnd::Choose(int type) {
    Hide();
    if (auto* client = ClientManager::Instance()) client->SetNewOld(type);
}

void NewOldWnd::OnAfterHide() {
    auto complete = std::move(mComplete);
    mComplete = nullptr;
    if (complete) complete();
    if (auto* client = ClientManager::Instance()) {
        client->UserData().isShowNewPlayerWnd = 0;
        client->SaveUserData();
    }
}
