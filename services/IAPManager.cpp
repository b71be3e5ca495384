#include "services/IAPManager.h"

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/EventDefine.h"
#include "framework/Messenger.h"
#include "services/DataOrder.h"

namespace KelvaraGame {

void IAPManager::BuyProductID(const std::string& productId) {
    auto* data = DataManager::Peek();
    if (!data || !data->GetCoinShopInfo(productId)) {
        engine::Log::Warning(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
            "purchase");
        Messenger::Broadcast(EventDefine::PURCHASE_FAIL, productId);
        return;
    }
    auto* client = ClientManager::Peek();
    const std::string receipt = "local." + productId + "." + (client ? client->NewUid() : std::string("0"));
    auto* ledger = SolitaireReefholm::DataOrder::Instance();
    ledger->datasave.orderList.push_back({receipt, productId, 2});
    ledger->Save();
    Messenger::Broadcast(EventDefine::PURCHASE_SUCCESS, receipt);
}

}  // namespace KelvaraGame
