#include "screens/game/UIUpUpdate.h"

#include "data/ClientManager.h"
#include "framework/FlyItem.h"
#include "framework/Helper.h"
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
    // Granted first, so the counters count to the records the icons arrive at.
    Helper::FlyItemIcon(FlyItem::kCoin, kGiftCoins, nullptr, false);
    Helper::FlyItemIcon(FlyItem::kFishFood, kGiftFishFood, nullptr, false);
}
