#include "services/DataOrder.h"

#include "framework/EventDefine.h"
#include "framework/Messenger.h"

namespace SolitaireReefholm {

void DataOrder::InitData() {
    if (auto saved = GameSaveData::Load<DataOrderSave>(SaveName)) {
        datasave = std::move(*saved);
        return;
    }
    datasave = {};
    Save();
}

void DataOrder::Save() {
    GameSaveData::Save(SaveName, datasave);
}

void DataOrder::CheckOrders() {
    const auto orders = datasave.orderList;  // listeners may change the ledger
    for (const OrderObject& order : orders)
        if (order.status == 2)
            Messenger::Broadcast(KelvaraGame::EventDefine::PURCHASE_SUCCESS, order.orderId);
}

}  // namespace SolitaireReefholm
