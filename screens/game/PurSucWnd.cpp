/*
 * Credits paid orders one at a time. OnShow looks up the order and its pack, OnBtnOkClick marks
 * the order delivered and adds the coins, and after each hide ShowNextLater opens the window again
 * for the next pending order. mReceipt and mCoinNum carry the order from the showing to the press.
 * An order that cannot be credited switches the window off at once and goes on to the next in the
 * same way.
 */
#include "screens/game/PurSucWnd.h"

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TimedTasks.h"
#include "framework/FlyItem.h"
#include "framework/Helper.h"
#include "framework/UIManager.h"
#include "screens/game/WndChildren.h"
#include "services/DataOrder.h"
#include "services/TAEvent.h"
#include "services/TEAEventType.h"

using SolitaireReefholm::DataOrder;

namespace {
// Accepts the id as std::string or const char*. No parameter, a null pointer or another type gives
// an empty string.
std::string TextParam(const std::vector<std::any>& params) {
    if (params.empty()) return {};
    if (const auto* s = std::any_cast<std::string>(&params.front())) return *s;
    if (const auto* c = std::any_cast<const char*>(&params.front())) return *c ? *c : "";
    return {};
}
}  // namespace

void PurSucWnd::OnInit() {
    SetBackButton(GameScreens::BindButton(gameObject(), "Content/Box/btnOk", [this] { OnBtnOkClick(); }));
}

void PurSucWnd::OnShow(const std::vector<std::any>& wndParams) {
    mReceipt = TextParam(wndParams);
    mCoinNum = 0;
    // The same window serves order after order; a press left over from the last one would block OK
    // for this one.
    mPressed = false;
    auto* ledger = DataOrder::Instance();
    const SolitaireReefholm::OrderObject* order = ledger ? ledger->GetByOrderId(mReceipt) : nullptr;
    const auto* data = DataManager::Instance();
    const CoinShopInfo* pack = order && data ? data->GetCoinShopInfo(order->produceName) : nullptr;
    if (!order || order->status != DataOrder::kPending || !pack) {
        engine::Log::Warning("purchase: order \"" + mReceipt + "\" " +
                             (!order ? "is not in the ledger"
                              : order->status != DataOrder::kPending
                                  ? "was credited before"
                                  : "is of a pack the shop does not sell") +
                             "; nothing is credited");
        // Such an order stays pending in the ledger, so without this note NextWaitingOrder would
        // return it again and the window would reopen for it on frame after frame.
        if (order && order->status == DataOrder::kPending) mTurnedAway.insert(mReceipt);
        gameObject()->SetActive(false);  // never seen: there is nothing to confirm
        ShowNextLater();
        return;
    }
    mCoinNum = pack->coinNum;
    GameScreens::SetPartText(gameObject(), "Content/Box/Coin/txtNum", std::to_string(mCoinNum));
    GameScreens::PlayOpenClip(*this);
}

void PurSucWnd::OnBtnOkClick() {
    if (mPressed) return;
    mPressed = true;
    Hide();
    auto* ledger = DataOrder::Instance();
    auto* client = ClientManager::Instance();
    if (!ledger || !client) return;
    // Looked up afresh instead of kept from OnShow, since the ledger may have changed while the
    // window was open.
    const SolitaireReefholm::OrderObject* order = ledger->GetByOrderId(mReceipt);
    if (!order || order->status != DataOrder::kPending) return;
    // The order is marked first without its own flush; the coins' save writes both at once.
    ledger->SetOrder(mReceipt, DataOrder::kDelivered, false);
    client->AddCoin(mCoinNum);
    KelvaraGame::TAEvent::SendCoinsUpdateEvent(TEAEventType::CoinShopItem, mCoinNum);
    Helper::FlyItemIcon(FlyItem::kCoin, mCoinNum, nullptr, false);
}

// Takes the first match in ledger order: with A delivered, B turned away and C pending, the result
// is C.
std::string PurSucWnd::NextWaitingOrder() const {
    auto* ledger = DataOrder::Instance();
    if (!ledger) return {};
    for (const auto& order : ledger->datasave.orderList)
        if (order.status == DataOrder::kPending && !mTurnedAway.contains(order.orderId)) return order.orderId;
    return {};
}

void PurSucWnd::OnAfterHide() {
    ShowNextLater();
}

void PurSucWnd::ShowNextLater() {
    const std::string next = NextWaitingOrder();
    if (next.empty()) return;
    // Shown on the next frame: until this hide ends the window still counts as shown.
    engine::TimedTasks::Delay(
        0,
        [next] {
            // The id travels as std::string, one of the types TextParam reads, and is captured by
            // value because next is gone when this runs.
            if (auto* ui = UIManager::Instance()) ui->ShowWnd(eUi_purSucWnd, std::vector<std::any>{next});
        },
        "purSucWnd.next", gameObject());
}

void PayFailWnd::OnInit() {
    SetBackButton(GameScreens::BindButton(gameObject(), "Content/Center/Box/BtnGroup/BtnOk",
                                          [this] { OnBtnAckClick(); }));
}

// The parameters are ignored; the texts come from the template.
void PayFailWnd::OnShow(const std::vector<std::any>&) {
    GameScreens::PlayOpenClip(*this);
}
