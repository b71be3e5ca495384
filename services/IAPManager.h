#pragma once
// Store purchases: the six coin packs through the store service. A completed purchase becomes a
// pending order of the ledger and is announced with "purchase_success"; the purchase-result
// window grants the coins. Revenue goes to the event-analytics, game-analytics and attribution
// services.
#include <string>

#include "engine/Event.h"
#include "framework/Singleton.h"
#include "platform/Store.h"

namespace KelvaraGame {

class IAPManager : public Singleton<IAPManager>, public platform::StoreListener {
public:
    static constexpr const char* XS_COIN_PACK = "tidemoor_coin_0001";
    static constexpr const char* S_COIN_PACK = "tidemoor_coin_0002";
    static constexpr const char* M_COIN_PACK = "tidemoor_coin_0003";
    static constexpr const char* L_COIN_PACK = "tidemoor_coin_0004";
    static constexpr const char* XL_COIN_PACK = "tidemoor_coin_0005";
    static constexpr const char* XXL_COIN_PACK = "tidemoor_coin_0006";

    struct Pack {
        const char* productId;
        const char* sizeTag;
        float priceUsd;
        float attributionRevenue;  // 70 % of the price
        const char* sizeEvent;
    };
    // The products, registered in this order; the prices are for reporting only.
    static const Pack kPacks[6];
    static const Pack* FindPack(const std::string& productId);

    // Creating the manager is all the boot's call does; the store starts before its first frame.
    engine::Task<bool> Init() override { co_return true; }
    void BuyProductID(const std::string& productId);
    void RestorePurchases();
    // Whether a delivered order of this product is in the ledger.
    bool HasProduct(const std::string& name);
    bool IsInitialized() const;
    void InitializePurchasing();

    void OnInitialized(platform::StoreController* controller,
                       platform::ExtensionProvider* extensions) override;
    void OnInitializeFailed(platform::InitializationFailureReason reason) override;
    platform::PurchaseProcessingResult ProcessPurchase(const platform::Product& purchased) override;
    void OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    platform::StoreController* m_StoreController = nullptr;
    platform::ExtensionProvider* m_StoreExtensionProvider = nullptr;
    engine::ListenerToken mRequest;
};

}  // namespace KelvaraGame
