#pragma once
// Store purchases. Until the store subsystem is built, a local store that confirms every
// purchase of a coin pack the table lists: the order goes into the ledger as pending and
// "purchase_success" is sent with its id, as the real store's receipt would be.
#include <string>

#include "framework/Singleton.h"

namespace KelvaraGame {

class IAPManager : public Singleton<IAPManager> {
public:
    // The store starts with the manager itself; the boot's call has nothing left to do.
    engine::Task<bool> Init() override { co_return true; }
    // Starts a purchase of the product; an unknown product sends "purchase_fail" with its id.
    void BuyProductID(const std::string& productId);
};

}  // namespace KelvaraGame
