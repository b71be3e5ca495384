#include "screens/game/NewOldWnd.h"

#include "data/ClientManager.h"

void NewOldWnd::OnShow(const std::vector<Action>& wndParams) {
    mComplete = wndParams.empty() ? nullptr : wndParams.front();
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
