#include "screens/game/UIUpUpdate.h"

#include "data/ClientManager.h"
#include "framework/UIManager.h"

void UIUpUpdate::OnAfterHide() {
    if (auto* ui = UIManager::Instance()) {
        ui->ShowWnd(eUi_mainWnd);
        ui->ShowWnd(eUi_topInfoWnd);
    }
    if (auto* client = ClientManager::Instance()) {
        client->AddCoin(kGiftCoins);
        client->AddFishFood(kGiftFishFood);
    }
}
