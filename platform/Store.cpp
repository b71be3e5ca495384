/*
 * Plays a purchasing store for one listener at a time, with the script deciding how each step
 * ends. Initialize fills the catalogue and hands out the controller; a purchase then goes through
 * Finish, which either reports a failure or makes a transaction and passes it to Deliver. A
 * transaction stays in the unfinished list, and on disk if that is switched on, until the listener
 * answers Complete, and what is left is delivered after the next successful Initialize. Deferred
 * answers remember the listener they were meant for and are dropped if it has changed.
 */
#include "platform/Store.h"

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Time.h"
#include "platform/CallLog.h"
#include "platform/Later.h"
#include "platform/StandInState.h"

namespace platform {

namespace {

struct Transaction {
    std::string transactionId;
    Product product;
};

struct State {
    // Not owned. It is cleared by Forget and Restart, and callers must forget it before it is
    // destroyed.
    StoreListener* listener = nullptr;
    std::vector<Product> catalogue;
    bool initialized = false;
    bool failed = false;  // stays failed for the run
    std::vector<Transaction> unfinished;
    StoreScript script;
    // Counts transactions so that two made in the same millisecond still get different ids, such
    // as endings -1 and -2.
    int64_t issued = 0;
    bool onDisk = false;
    // Guards against reading the file twice, which would append the same transactions again.
    bool loaded = false;
    StoreController controller;
    ExtensionProvider extensions;
    AppleExtensions apple;
};

State& S() {
    return StandInState<State>();
}

void Record(std::string_view name, CallArgs args = CallArgs::object()) {
    CallLog::Record("store", name, std::move(args));
}

std::string UnfinishedPath() {
    return engine::Paths::DataDir() + "/store/unfinished.json";
}

// Writes the whole list each time, to a temporary file that is then renamed over the real one, so
// a run killed while writing leaves the earlier list readable.
void SaveUnfinished() {
    if (!S().onDisk) return;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& t : S().unfinished)
        list.push_back({{"transactionId", t.transactionId},
                        {"productId", t.product.id},
                        {"receipt", t.product.receipt}});
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(UnfinishedPath()).parent_path(), ec);
    const std::string tmp = UnfinishedPath() + ".tmp";
    {
        // The block closes the stream, and so flushes it, before the rename below.
        std::ofstream out(tmp, std::ios::trunc);
        out << list.dump();
    }
    std::filesystem::rename(tmp, UnfinishedPath(), ec);
}

void LoadUnfinished() {
    if (!S().onDisk || S().loaded) return;
    S().loaded = true;
    std::ifstream in(UnfinishedPath());
    if (!in) return;
    // With exceptions off, malformed text gives a discarded value, which is not an array and so
    // ends in the warning below.
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (!list.is_array()) {
        engine::Log::Warning("store: " + UnfinishedPath() +
                             " is not a list; no transaction is delivered again");
        return;
    }
    for (const auto& t : list) {
        // value() throws on anything but an object, so is_object is tested first. A missing key
        // yields null, which fails is_string, and only that entry is skipped.
        if (!t.is_object() || !t.value("transactionId", nlohmann::json()).is_string() ||
            !t.value("productId", nlohmann::json()).is_string() ||
            !t.value("receipt", nlohmann::json()).is_string())
            continue;
        // Only the id and receipt were saved, so the rest is rebuilt: the id doubles as the
        // store's own id and the type is taken as consumable.
        Product p{t["productId"], t["productId"], ProductType::Consumable, true, t["receipt"]};
        S().unfinished.push_back({t["transactionId"], std::move(p)});
    }
}

// Hands a paid transaction to the game; the store forgets it once the game says it is complete.
void Deliver(const std::string& transactionId, bool finishes) {
    StoreListener* listener = S().listener;
    // Without a ready listener the transaction simply stays in the list, to be delivered after the
    // next initialisation.
    if (!listener || !S().initialized) return;
    auto it = std::find_if(S().unfinished.begin(), S().unfinished.end(),
                           [&](const Transaction& t) { return t.transactionId == transactionId; });
    // An earlier delivery may already have finished this id; then there is nothing left to hand
    // over.
    if (it == S().unfinished.end()) return;
    // A copy, because the listener's code may start or finish other transactions and so move the
    // list's elements. For the same reason the removal below searches by id again and does not
    // reuse the iterator.
    const Product product = it->product;
    const PurchaseProcessingResult result = listener->ProcessPurchase(product);
    Record("ProcessPurchase.answer",
           {{"product", product.id},
            {"receipt", product.receipt},
            {"result", result == PurchaseProcessingResult::Complete ? "Complete" : "Pending"}});
    if (result != PurchaseProcessingResult::Complete || !finishes) return;
    std::erase_if(S().unfinished, [&](const Transaction& t) { return t.transactionId == transactionId; });
    SaveUnfinished();
}

std::string NewTransaction(const Product& product, bool emptyReceipt) {
    const std::string id =
        "T" + std::to_string(engine::WallClock::NowUnixMillis()) + "-" + std::to_string(++S().issued);
    Product paid = product;
    if (!emptyReceipt) {
        nlohmann::ordered_json receipt = {{"Store", "StandInStore"},
                                          {"TransactionID", id},
                                          {"ProductId", product.id},
                                          {"Payload", "stand-in purchase, no money was taken"}};
        paid.receipt = receipt.dump();
    }
    S().unfinished.push_back({id, std::move(paid)});
    // Saved before the listener hears of it, so a paid purchase outlives a run that ends during
    // delivery.
    SaveUnfinished();
    return id;
}

void Finish(const Product& product) {
    StoreListener* listener = S().listener;
    if (!listener) return;
    PurchaseOutcome outcome = PurchaseOutcome::Success;
    // Each purchase takes one scripted outcome from the front: with Declined, Success queued, the
    // first purchase fails, the second is paid, and later ones succeed because the queue is empty.
    if (!S().script.outcomes.empty()) {
        outcome = S().script.outcomes.front();
        S().script.outcomes.pop_front();
    }
    switch (outcome) {
        case PurchaseOutcome::Cancelled:
            listener->OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled);
            return;
        case PurchaseOutcome::Declined:
            listener->OnPurchaseFailed(product, PurchaseFailureReason::PaymentDeclined);
            return;
        default:
            break;
    }
    const std::string id = NewTransaction(product, outcome == PurchaseOutcome::EmptyReceipt);
    if (outcome == PurchaseOutcome::DeliveredTwice) {
        // The first delivery does not finish the transaction even if the answer is Complete;
        // otherwise the second would find nothing to deliver.
        Deliver(id, false);
        Later([id] { Deliver(id, true); });
        return;
    }
    Deliver(id, outcome != PurchaseOutcome::KeptUnfinished);
}

}  // namespace

const char* Name(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // Reached only by a value outside the enumerators.
    return "Unknown";
}

const char* Name(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

// The pointer leads into the catalogue, which a later initialisation or Restart clears, so it must
// not be kept across either.
const Product* StoreController::WithID(const std::string& id) const {
    for (const Product& p : S().catalogue)
        if (p.id == id) return &p;
    return nullptr;
}

// The product is captured by value, since the caller's reference may point into the catalogue and
// that can be refilled before the answer.
void StoreController::InitiatePurchase(const Product& product) {
    Record("InitiatePurchase", {{"product", product.id}});
    StoreListener* listener = S().listener;
    if (StoreConfirmSeam::Has<&StoreConfirm::ask>()) {
        StoreConfirmSeam::Call<&StoreConfirm::ask>(product.id, [product, listener](bool confirmed) {
            // Deferred once more, so that a confirmation given at once still reaches the listener
            // in a later frame, and only if it is still the current one.
            Later([product, listener, confirmed] {
                if (S().listener != listener) return;
                Record("ConfirmPurchase.answer", {{"product", product.id}, {"confirmed", confirmed}});
                if (confirmed)
                    Finish(product);
                else
                    listener->OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled);
            });
        });
        return;
    }
    Later([product, listener] {
        if (S().listener == listener) Finish(product);
    });
}

AppleExtensions* ExtensionProvider::GetAppleExtensions() {
    return &S().apple;
}

void AppleExtensions::RestoreTransactions(std::function<void(bool)> answer) {
    Record("RestoreTransactions");
    StoreListener* listener = S().listener;
    Later([answer = std::move(answer), listener] {
        if (S().listener != listener) return;
        const bool ok = S().script.restoreAnswer;
        if (answer) answer(ok);
        if (!ok) return;
        // Each restored product becomes a new transaction with its own id and receipt, delivered
        // after the answer. One the game leaves pending joins the unfinished list like a purchase.
        for (const std::string& id : S().script.restorable) {
            Product p{id, id, ProductType::Consumable, true, {}};
            const std::string t = NewTransaction(p, false);
            Later([t] { Deliver(t, true); });
        }
    });
}

void Store::Initialize(StoreListener* listener, const ConfigurationBuilder& builder) {
    CallArgs products = CallArgs::array();
    for (const auto& [id, type] : builder.products)
        products.push_back({{"id", id}, {"type", type == ProductType::Consumable ? "Consumable" : "Other"}});
    Record("Initialize", {{"products", products}});
    LoadUnfinished();
    S().listener = listener;
    Later([listener, builder] {
        if (S().listener != listener) return;
        // A failure sticks: even after the script's initFailure is cleared, later attempts fail
        // with PurchasingUnavailable until Restart resets the flag.
        if (S().failed || S().script.initFailure) {
            S().failed = true;
            listener->OnInitializeFailed(
                S().script.initFailure.value_or(InitializationFailureReason::PurchasingUnavailable));
            return;
        }
        S().catalogue.clear();
        for (const auto& [id, type] : builder.products) {
            // An unknown product is left out, so WithID returns null for it; an unavailable one is
            // listed with availableToPurchase false.
            if (S().script.unknown.contains(id)) continue;
            S().catalogue.push_back({id, id, type, !S().script.unavailable.contains(id), {}});
        }
        S().initialized = true;
        listener->OnInitialized(&S().controller, &S().extensions);
        // Runs after OnInitialized so that the listener has its controller before old purchases
        // arrive. Ids are captured rather than references, as the list may change before delivery.
        for (const Transaction& t : S().unfinished) {
            const std::string id = t.transactionId;
            Later([id] { Deliver(id, true); });
        }
    });
}

void Store::Forget(StoreListener* listener) {
    // A listener that was already replaced must not disconnect its successor.
    if (S().listener == listener) S().listener = nullptr;
}

StoreScript& Store::Script() {
    return S().script;
}

// The script, the id counter and the unfinished list survive, and a sticky failure is lifted.
void Store::Restart() {
    S().listener = nullptr;
    S().catalogue.clear();
    S().initialized = S().failed = false;
}

std::vector<Product> Store::Unfinished() {
    std::vector<Product> out;
    for (const auto& t : S().unfinished) out.push_back(t.product);
    return out;
}

// Switching on reads nothing by itself; clearing the flag makes the next Initialize read the file,
// so call this first.
void Store::KeepOnDisk(bool on) {
    S().onDisk = on;
    S().loaded = false;
}

}  // namespace platform
