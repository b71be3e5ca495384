/*
 * Keeps the ledger of purchase orders in memory and in the save. InitData has to run first, as it
 * replaces the ledger with the saved one, checked by CheckSaved, or with an empty one. CreateOrder
 * then enters an order as pending, CheckOrders broadcasts those in state 2, and SetOrder gives an
 * order a new state by its id. Delivered orders double as the list of the player's products, so
 * TrimDelivered shortens that history without losing a product.
 */
#include "services/DataOrder.h"

#include <algorithm>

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
        // Counted in list order and after the check above, so the earliest pending orders stay and
        // a dropped bad entry uses up no place.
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
        if (TrimDelivered()) Save();
        return;
    }
    datasave = {};
    Save();
}

void DataOrder::Save() {
    GameSaveData::Save(SaveName, datasave);
}

// The pointer leads into orderList's own storage; adding an order or trimming can leave it
// dangling, so it must not be kept across such calls.
OrderObject* DataOrder::GetByOrderId(const std::string& orderId) {
    for (OrderObject& order : datasave.orderList)
        if (order.orderId == orderId) return &order;
    return nullptr;
}

// An id already in the ledger gives null and no second entry.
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

bool DataOrder::TrimDelivered() {
    int delivered = 0;
    for (const OrderObject& order : datasave.orderList) delivered += order.status == kDelivered;
    int excess = delivered - kMaxDelivered;
    if (excess <= 0) return false;
    std::vector<OrderObject> kept;
    kept.reserve(datasave.orderList.size() - excess);
    for (size_t i = 0; i < datasave.orderList.size(); ++i) {
        const OrderObject& order = datasave.orderList[i];
        // Walks from the oldest entry on. With a limit of 2 and delivered A, A, B, C the excess is
        // 2: the first A goes because a newer A follows, while the second A, B and C stay as the
        // last of their product, so 3 remain.
        if (excess > 0 && order.status == kDelivered) {
            const bool newerOfProduct = std::any_of(
                datasave.orderList.begin() + i + 1, datasave.orderList.end(), [&](const OrderObject& o) {
                    return o.status == kDelivered && o.produceName == order.produceName;
                });
            if (newerOfProduct) {
                --excess;
                continue;
            }
        }
        kept.push_back(order);
    }
    datasave.orderList = std::move(kept);
    return true;
}

void DataOrder::SetOrder(const std::string& orderId, int status, bool flush) {
    if (OrderObject* order = GetByOrderId(orderId)) order->status = status;
    TrimDelivered();
    if (flush)
        Save();
    else
        GameSaveData::DefaultSave(SaveName, datasave);
}

// A listener that calls SetOrder may trim and replace orderList, which would break a loop over the
// live vector.
void DataOrder::CheckOrders() {
    const auto orders = datasave.orderList;  // listeners may change the ledger
    for (const OrderObject& order : orders)
        if (order.status == 2)
            Messenger::Broadcast(KelvaraGame::EventDefine::PURCHASE_SUCCESS, order.orderId);
}

}  // namespace SolitaireReefholm
