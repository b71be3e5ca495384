#pragma once
// The purchase-order ledger saved under "DataOrderSave": every store purchase, pending
// until its coins were granted, in the order bought. Pending orders are never removed; of the
// delivered ones the newest are kept (see kMaxDelivered).
#include <string>
#include <vector>

#include "framework/GameSaveData.h"
#include "framework/Singleton.h"

namespace SolitaireReefholm {

struct OrderObject {
    std::string orderId;
    std::string produceName;
    int status = 2;  // 2 pending, 3 delivered
};
SAVE_RECORD_FIELDS(OrderObject, orderId, produceName, status)

class DataOrder : public Singleton<DataOrder> {
public:
    struct DataOrderSave {
        std::vector<OrderObject> orderList;
    };
    static constexpr const char* SaveName = "DataOrderSave";

    // Loads the ledger; when none is saved (or it cannot be read), starts an empty one and saves it.
    void InitData();
    engine::Task<bool> Init() override {
        InitData();
        co_return true;
    }
    void Save();
    // Adds a pending order and saves; nothing (and the ledger unchanged) when the id is in it.
    OrderObject* CreateOrder(const std::string& orderId, const std::string& produceName);
    // Announces every pending order again on the bus as "purchase_success", oldest first, so
    // one that cannot be paid does not hold back the ones after it.
    void CheckOrders();
    // The products of the delivered orders, in ledger order, repeats kept.
    std::vector<std::string> GetUserProducts() const;
    // The order of that id in the ledger; null when there is none.
    OrderObject* GetByOrderId(const std::string& orderId);
    // Sets the state of the order of that id (nothing when there is none) and saves the
    // ledger in either case; without flush it is only written, for a caller whose own save follows at once.
    void SetOrder(const std::string& orderId, int status, bool flush = true);
    static constexpr int kPending = 2, kDelivered = 3;
    // A store finishes a purchase before it takes the next of that pack, so a few orders wait
    // at most; a saved ledger with more pending is damage, and the rest are dropped at load.
    static constexpr int kMaxPending = 100;
    // The store delivers a purchase again only while it was not told the purchase is done: at
    // the next start after a kill between the order's save and that word, before any newer
    // purchase. So only the newest receipts can come back, and beyond this many delivered
    // orders the oldest go, except the newest of each product (what HasProduct asks).
    static constexpr int kMaxDelivered = 500;

    DataOrderSave datasave;

private:
    // Drops the oldest delivered orders beyond kMaxDelivered; answers whether any went.
    bool TrimDelivered();
};
SAVE_RECORD_FIELDS(DataOrder::DataOrderSave, orderList)

}  // namespace SolitaireReefholm
