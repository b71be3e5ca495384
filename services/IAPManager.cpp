/*
 * Carries a coin-pack purchase from a request on the message bus to the store, and the store's
 * answer back to the ledger, the bus and the reporting services. The two store pointers stay null
 * until OnInitialized, and until then buying and restoring end at once in PURCHASE_FAIL. A
 * delivered purchase is written to the ledger before it is announced, and the store is told
 * Complete only when the ledger holds its receipt.
 */
#include "services/IAPManager.h"

#include "engine/Log.h"
#include "framework/EventDefine.h"
#include "framework/Helper.h"
#include "framework/Messenger.h"
#include "platform/Attribution.h"
#include "platform/Identity.h"
#include "services/AttributionEvents.h"
#include "services/DataOrder.h"
#include "services/GAEvent.h"
#include "services/TAEvent.h"

namespace KelvaraGame {

using SolitaireReefholm::DataOrder;

// A row both registers the product with the store and lets ProcessPurchase report its revenue. A
// new pack therefore needs a row here and a larger array size, here and in the header.
const IAPManager::Pack IAPManager::kPacks[6] = {
    {XS_COIN_PACK, "xs", 0.99f, 0.693f, AttributionEvents::PURCHASE_XS_COIN_PACK},
    {S_COIN_PACK, "s", 2.99f, 2.093f, AttributionEvents::PURCHASE_S_COIN_PACK},
    {M_COIN_PACK, "m", 4.99f, 3.493f, AttributionEvents::PURCHASE_M_COIN_PACK},
    {L_COIN_PACK, "l", 9.99f, 6.993f, AttributionEvents::PURCHASE_L_COIN_PACK},
    {XL_COIN_PACK, "xl", 19.99f, 13.993f, AttributionEvents::PURCHASE_XL_COIN_PACK},
    {XXL_COIN_PACK, "xxl", 39.99f, 27.993f, AttributionEvents::PURCHASE_XXL_COIN_PACK},
};

// The result points into the static table, so it stays valid and must not be freed; an unknown id
// gives null.
const IAPManager::Pack* IAPManager::FindPack(const std::string& productId) {
    for (const Pack& p : kPacks)
        if (productId == p.productId) return &p;
    return nullptr;
}

// The listener captures this, so the token must not outlive the manager; OnDestroy resets it.
void IAPManager::Awake() {
    mRequest = Messenger::AddListener<std::string>(EventDefine::PURCHASE_REQUEST,
                                                   [this](std::string id) { BuyProductID(id); });
}

void IAPManager::Start() {
    if (!m_StoreController) InitializePurchasing();
}

// The store was given this object as its listener and the bus a lambda that captures it, so both
// are released before the base class tears the singleton down.
void IAPManager::OnDestroy() {
    platform::Store::Forget(this);
    mRequest = {};
    Singleton<IAPManager>::OnDestroy();
}

// Both pointers are needed because buying goes through the controller and restoring through the
// extension provider; the callers rely on this check before using either.
bool IAPManager::IsInitialized() const {
    return m_StoreController && m_StoreExtensionProvider;
}

void IAPManager::InitializePurchasing() {
    if (IsInitialized()) return;
    platform::ConfigurationBuilder builder;
    // Consumable, so the same pack can be bought again once its last purchase is completed.
    for (const Pack& p : kPacks) builder.AddProduct(p.productId, platform::ProductType::Consumable);
    platform::Store::Initialize(this, builder);
}

void IAPManager::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        engine::Log::Info("BuyProductID FAIL. Not initialized.");
        Messenger::Broadcast(EventDefine::PURCHASE_FAIL, productId);
        return;
    }
    const platform::Product* product = m_StoreController->WithID(productId);
    // An unknown id gives a null product, and a known one may still be closed for sale; both end
    // in PURCHASE_FAIL below.
    if (product && product->availableToPurchase) {
        engine::Log::Info("Purchasing product asychronously: '" + product->id + "'");
        // Only starts the purchase. The outcome comes later, through ProcessPurchase or
        // OnPurchaseFailed.
        m_StoreController->InitiatePurchase(*product);
        return;
    }
    Messenger::Broadcast(EventDefine::PURCHASE_FAIL, productId);
    engine::Log::Info(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
}

void IAPManager::RestorePurchases() {
    if (!IsInitialized()) {
        engine::Log::Info("RestorePurchases FAIL. Not initialized.");
        // The product id is empty because a restore concerns no single product; listeners of
        // PURCHASE_FAIL must accept that.
        Messenger::Broadcast(EventDefine::PURCHASE_FAIL, std::string());
        return;
    }
    if (platform::Identity::IsIOS()) {
        engine::Log::Info("RestorePurchases started ...");
        // The callback only logs. It grants nothing and broadcasts nothing, whatever the result.
        m_StoreExtensionProvider->GetAppleExtensions()->RestoreTransactions([](bool result) {
            engine::Log::Info(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                              ". If no further messages, no purchases available to restore.");
        });
        return;
    }
    Messenger::Broadcast(EventDefine::PURCHASE_FAIL, std::string());
    engine::Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = " +
                      std::string(platform::Identity::Name(platform::Identity::Current())));
}

// Matches against the product ids that ProcessPurchase stored with the orders. A purchase still
// pending does not count, so the answer is false until its order is set to delivered.
bool IAPManager::HasProduct(const std::string& name) {
    // Without a ledger (after quit) nothing is known to be delivered.
    DataOrder* ledger = DataOrder::Peek();
    if (!ledger) return false;
    for (const std::string& product : ledger->GetUserProducts())
        if (product == name) return true;
    return false;
}

void IAPManager::OnInitialized(platform::StoreController* controller,
                               platform::ExtensionProvider* extensions) {
    engine::Log::Info("OnInitialized: PASS");
    m_StoreController = controller;
    m_StoreExtensionProvider = extensions;
}

// The store pointers stay null, so a later InitializePurchasing call passes its guard and tries
// again.
void IAPManager::OnInitializeFailed(platform::InitializationFailureReason reason) {
    engine::Log::Info(std::string("OnInitializeFailed InitializationFailureReason:") +
                      platform::Name(reason));
}

platform::PurchaseProcessingResult IAPManager::ProcessPurchase(const platform::Product& purchased) {
    const std::string& receipt = purchased.receipt;
    // An empty receipt cannot tell one purchase from another: it is kept by the store for a
    // later delivery instead of becoming an order that a second one would match.
    if (receipt.empty()) {
        engine::Log::Error("ProcessPurchase: the store delivered '" + purchased.id +
                           "' without a receipt; it stays with the store for a later delivery");
        Messenger::Broadcast(EventDefine::PURCHASE_FAIL, purchased.id);
        return platform::PurchaseProcessingResult::Pending;
    }
    DataOrder* ledger = DataOrder::Instance();
    // Nothing has recorded the purchase yet, so Pending leaves it with the store; Complete here
    // would lose it.
    if (!ledger) return platform::PurchaseProcessingResult::Pending;
    // A receipt seen before is finished with the store but announced and reported only once;
    // a pending one among them is announced again by the ledger at the start.
    if (!ledger->CreateOrder(receipt, purchased.id)) {
        engine::Log::Warning("ProcessPurchase: receipt of '" + purchased.id + "' is in the ledger already");
        return platform::PurchaseProcessingResult::Complete;
    }
    // Carries the receipt, which is the order id, whereas PURCHASE_FAIL carries a product id. The
    // order is already saved, so a listener can look it up by this id.
    Messenger::Broadcast(EventDefine::PURCHASE_SUCCESS, receipt);
    // Looks the order up again instead of keeping the pointer from CreateOrder: listeners have
    // just run, and orders live in a vector whose elements move when it grows or is trimmed.
    if (const SolitaireReefholm::OrderObject* order = ledger->GetByOrderId(receipt))
        TAEvent::SendPurchaseEvent(order->produceName, "success");
    const Pack* pack = FindPack(purchased.id);
    // The order is already saved and announced, so an unknown product is still completed; only the
    // revenue reports are skipped.
    if (!pack) return platform::PurchaseProcessingResult::Complete;
    // Game analytics gets the full price and attribution the reduced figure: for the "xs" pack
    // 0.99, sent as 99 cents, against 0.693.
    if (GAEvent* ga = GAEvent::Instance())
        ga->SendPurchase(pack->priceUsd, pack->productId, "coin_pack", "shop");
    platform::Attribution::SendEvent(
        AttributionEvents::PURCHASE,
        {{AttributionEvents::CONTENT_ID, pack->productId},
         {AttributionEvents::CONTENT_TYPE, "coin_pack"},
         {AttributionEvents::REVENUE, Helper::ShortFloatText(pack->attributionRevenue)},
         {AttributionEvents::CURRENCY, "USD"}});
    // A second event for the pack's size, in which the PURCHASE name serves as the parameter key
    // and the size tag as its value.
    platform::Attribution::SendEvent(pack->sizeEvent, {{AttributionEvents::PURCHASE, pack->sizeTag}});
    return platform::PurchaseProcessingResult::Complete;
}

void IAPManager::OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) {
    Messenger::Broadcast(EventDefine::PURCHASE_FAIL, product.id);
    engine::Log::Info("OnPurchaseFailed: FAIL. Product: '" + product.storeSpecificId +
                      "', PurchaseFailureReason: " + platform::Name(reason));
}

}  // namespace KelvaraGame
