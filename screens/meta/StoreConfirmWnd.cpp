/*
 * Asks about one product and passes the choice back through a callback given at show time. OnShow
 * stores the product id and the callback and fills in the texts; both buttons go through Reply,
 * and OnAfterHide answers false when no button did. mAnswer is emptied whenever it is taken, so
 * whichever path comes first is the only one to answer.
 */
#include "screens/meta/StoreConfirmWnd.h"

#include <cstdio>
#include <utility>

#include "data/DataManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "screens/game/WndChildren.h"
#include "screens/meta/ShopUi.h"

void StoreConfirmWnd::OnInit() {
    auto* buy = GameScreens::FindPart<engine::Button>(gameObject(), "Content/Center/BtnGroup/BtnBuy");
    auto* cancel = GameScreens::FindPart<engine::Button>(gameObject(), "Content/Center/BtnGroup/BtnCancel");
    ShopUi::Bind(buy, [this] { OnBtnBuyClick(); });
    ShopUi::Bind(cancel, [this] { OnBtnCancelClick(); });
    SetBackButton(cancel);
}

void StoreConfirmWnd::OnShow(const std::vector<std::any>& wndParams) {
    mProductId.clear();
    mAnswer = nullptr;
    if (!wndParams.empty())
        if (const auto* id = std::any_cast<std::string>(&wndParams[0])) mProductId = *id;
    // The cast needs the exact stored type: a bare lambda in the parameter gives null here, and
    // mAnswer stays empty.
    if (wndParams.size() > 1)
        if (const auto* answer = std::any_cast<std::function<void(bool)>>(&wndParams[1])) mAnswer = *answer;
    const auto* data = DataManager::Instance();
    const CoinShopInfo* pack = data ? data->GetCoinShopInfo(mProductId) : nullptr;
    char price[32];
    // An unknown product shows "$0.00" beside a "?" for the coins; a price of 4.99 shows "$4.99".
    std::snprintf(price, sizeof price, "$%.2f", pack ? pack->cashPrice : 0.0f);
    GameScreens::SetPartText(gameObject(), "Content/Center/Coin/Num",
                             pack ? std::to_string(pack->coinNum) : "?");
    GameScreens::SetPartText(gameObject(), "Content/Center/Price", price);
}

void StoreConfirmWnd::Reply(bool confirmed) {
    // Taken out before Hide so that OnAfterHide finds it empty; otherwise a confirmed purchase
    // could also be answered with false.
    auto answer = std::exchange(mAnswer, nullptr);
    Hide();
    if (answer) answer(confirmed);
}

// Closed from outside (another window, a tab): the purchase is cancelled, never left waiting.
void StoreConfirmWnd::OnAfterHide() {
    if (auto answer = std::exchange(mAnswer, nullptr)) answer(false);
}
