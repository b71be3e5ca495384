#pragma once
// The store-purchasing service, stood in locally: a catalogue of products registered in order,
// an initialisation that answers later (and, scripted, fails and stays failed for the run),
// purchases that end later in a receipt or a failure, and transactions the game has not
// finished, which the store delivers again at the next start. No money is ever taken.
// Every call is recorded (CallLog, service "store"); every answer comes in a later frame.
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Seam.h"

namespace platform {

enum class ProductType { Consumable, NonConsumable, Subscription };
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
enum class PurchaseProcessingResult { Complete, Pending };
const char* Name(InitializationFailureReason reason);
const char* Name(PurchaseFailureReason reason);

struct Product {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
    bool availableToPurchase = true;
    std::string receipt;  // set on a purchased product: the store's receipt text
};

class StoreController {
public:
    // The product of that id in the store's catalogue; null when the store does not know it.
    const Product* WithID(const std::string& id) const;
    void InitiatePurchase(const Product& product);
};

class AppleExtensions {
public:
    // Asks the store to deliver earlier purchases again; the answer says whether it could.
    void RestoreTransactions(std::function<void(bool)> answer);
};

class ExtensionProvider {
public:
    AppleExtensions* GetAppleExtensions();
};

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController* controller, ExtensionProvider* extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Product& purchased) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

struct ConfigurationBuilder {
    std::vector<std::pair<std::string, ProductType>> products;
    ConfigurationBuilder& AddProduct(std::string id, ProductType type) {
        products.emplace_back(std::move(id), type);
        return *this;
    }
};

// How the next purchase ends.
enum class PurchaseOutcome {
    Success,         // a receipt
    Cancelled,       // the player cancelled
    Declined,        // the payment was declined
    DeliveredTwice,  // a receipt, delivered twice
    EmptyReceipt,    // paid, but the receipt text is empty
    KeptUnfinished,  // a receipt, but the store never hears the game's answer (killed meanwhile):
                     // it delivers the purchase again at the next start
};

// What a test (or the desktop settings) makes the store do.
struct StoreScript {
    std::optional<InitializationFailureReason> initFailure;  // the store fails to start
    std::set<std::string> unknown;                           // products the store does not list
    std::set<std::string> unavailable;                       // listed but not for sale
    std::deque<PurchaseOutcome> outcomes;                    // the next purchases; empty: success
    bool restoreAnswer = true;
    std::vector<std::string> restorable;  // products a restore delivers again
};

// On the desktop the player confirms each purchase in a window that says no money is taken.
struct StoreConfirm {
    static constexpr const char* seamName = "platform::StoreConfirm";
    std::function<void(const std::string& productId, std::function<void(bool confirmed)> answer)> ask;
};
using StoreConfirmSeam = engine::Seam<StoreConfirm>;

class Store {
public:
    // Starts the store with the listener; the answer comes in a later frame. Unfinished
    // transactions of an earlier run are delivered after OnInitialized.
    static void Initialize(StoreListener* listener, const ConfigurationBuilder& builder);
    // The listener is going away: no answer reaches it any more.
    static void Forget(StoreListener* listener);
    static StoreScript& Script();
    // A new run of the game on the same device: the connection is gone, the unfinished
    // transactions stay (tests; the desktop keeps them in "store/unfinished.json").
    static void Restart();
    // Transactions paid but not finished by the game.
    static std::vector<Product> Unfinished();
    // On: the unfinished transactions are kept in the data folder across runs.
    static void KeepOnDisk(bool on);
};

}  // namespace platform
