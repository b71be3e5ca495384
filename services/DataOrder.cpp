#include "services/DataOrder.h"

#include "framework/EventDefine.h"
#include "framework/Messenger.h"

namespace SolitaireReefholm {

namespace {

// An order without its id or with a state of its own cannot be paid or matched; it is
// dropped, and the rest of the ledger stays.
void CheckSaved(DataOrder::DataOrderSave& save, SaveDamage& damage) {
    int pending = 0, overflow = 0;
    std::erase_if(save.orderList, [&](const OrderObject& order) {
        if (order.orderId.empty() || (order.status != 2 && order.status != 3)) {
            damage.Note("an order of \"orderList\" has no order id or the state " +
                        std::to_string(order.status) + "; the entry is dropped");
            return true;
        }
        if (order.status == DataOrder::kPending && ++pending > DataOrder::kMaxPending) {
            ++overflow;
            return true;
        }
        return false;
    });
    if (overflow > 0)
        damage.Note(std::to_string(overflow) + " pending orders of \"orderList\" beyond the first " +
                    std::to_string(DataOrder::kMaxPending) + " are dropped");
}

}  // namespace

void DataOrder::InitData() {
    if (auto saved = GameSaveData::Load<DataOrderSave>(SaveName, CheckSaved)) {
        datasave = std::move(*saved);
        return;
    }
    datasave = {};
    Save();
}

void DataOrder::Save() {
    GameSaveData::Save(SaveName, datasave);
}

OrderObject* DataOrder::GetByOrderId(const std::string& orderId) {
    for (OrderObject& order : datasave.orderList)
        if (order.orderId == orderId) return &order;
    return nullptr;
}

OrderObject* DataOrder::CreateOrder(const std::string& orderId, const std::string& produceName) {
    if (GetByOrderId(orderId)) {
        Save();
        return nullptr;
    }
    datasave.orderList.push_back({orderId, produceName, kPending});
    Save();
    return &datasave.orderList.back();
}

std::vector<std::string> DataOrder::GetUserProducts() const {
    std::vector<std::string> out;
    for (const OrderObject& order : datasave.orderList)
        if (order.status == kDelivered) out.push_back(order.produceName);
    return out;
}

void DataOrder::SetOrder(const std::string& orderId, int status, bool flush) {
    if (OrderObject* order = GetByOrderId(orderId)) order->status = status;
    if (flush)
        Save();
    else
        GameSaveData::DefaultSave(SaveName, datasave);
}

void DataOrder::CheckOrders() {
    const auto orders = datasave.orderList;  // listeners may change the ledger
    for (const OrderObject& order : orders)
        if (order.status == 2)
            Messenger::Broadcast(KelvaraGame::EventDefine::PURCHASE_SUCCESS, order.orderId);
}

}  // namespace SolitaireReefholm
