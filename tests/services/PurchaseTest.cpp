// Store purchases through the store stand-in: each paid receipt becomes one pending order,
// announced once, whatever the store delivers again.
#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "framework/EventDefine.h"
#include "framework/Messenger.h"
#include "platform/CallLog.h"
#include "platform/Identity.h"
#include "platform/Store.h"
#include "services/DataOrder.h"
#include "services/IAPManager.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using KelvaraGame::IAPManager;
using platform::CallLog;
using platform::PurchaseOutcome;
using platform::Store;
using SolitaireReefholm::DataOrder;

class PurchaseTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        Listen();
    }
    void Listen() {
        mTokens.clear();
        mTokens.push_back(Messenger::AddListener<std::string>(
            KelvaraGame::EventDefine::PURCHASE_SUCCESS, [this](std::string id) { success.push_back(id); }));
        mTokens.push_back(Messenger::AddListener<std::string>(
            KelvaraGame::EventDefine::PURCHASE_FAIL, [this](std::string id) { fail.push_back(id); }));
    }
    // The boot's two steps, then frames until the store has answered.
    IAPManager& Start() {
        IAPManager* iap = IAPManager::Instance();
        DataOrder::Instance()->InitData();
        Frames(3);
        return *iap;
    }
    // A new run on the same device: the scene and the managers go, the saved ledger and the
    // store's unfinished transactions stay.
    IAPManager& Restart() {
        engine::Scene::Current().Clear();
        singleton_detail::ResetAll();
        Messenger::Cleanup();
        Store::Restart();
        Listen();
        return Start();
    }
    std::vector<std::string> success, fail;
    std::vector<engine::ListenerToken> mTokens;
};

TEST_F(PurchaseTest, APurchaseIsAnOrderAnnouncedLaterThenReportedInOrder) {
    IAPManager& iap = Start();
    ASSERT_TRUE(iap.IsInitialized());
    iap.BuyProductID(IAPManager::XXL_COIN_PACK);
    EXPECT_TRUE(success.empty());  // the store answers in a later frame
    EXPECT_EQ(CallLog::Of("store", "InitiatePurchase").size(), 1u);
    Frames(1);
    ASSERT_EQ(success.size(), 1u);
    const auto& orders = DataOrder::Instance()->datasave.orderList;
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].orderId, success[0]);
    EXPECT_EQ(orders[0].produceName, IAPManager::XXL_COIN_PACK);
    EXPECT_EQ(orders[0].status, DataOrder::kPending);
    EXPECT_EQ(
        nlohmann::json::parse(engine::PlayerPrefs::GetString(DataOrder::SaveName))["orderList"][0]["orderId"],
        success[0]);  // saved at once

    const auto business = CallLog::Of("game_analytics", "AddBusinessEvent");
    ASSERT_EQ(business.size(), 1u);
    EXPECT_EQ(business[0].args["amount"], 3999);
    EXPECT_EQ(business[0].args["itemType"], "coin_pack");
    EXPECT_EQ(business[0].args["itemId"], IAPManager::XXL_COIN_PACK);
    EXPECT_EQ(business[0].args["cartType"], "shop");
    const auto attribution = CallLog::Of("attribution", "SendEvent");
    ASSERT_EQ(attribution.size(), 2u);
    EXPECT_EQ(attribution[0].args["name"], "af_purchase");
    EXPECT_EQ(attribution[0].args["values"].dump(),
              R"({"af_content_id":"tidemoor_coin_0006","af_content_type":"coin_pack","af_revenue":"27.993",)"
              R"("af_currency":"USD"})");
    EXPECT_EQ(attribution[1].args["name"], "af_purchase_xxl");
    EXPECT_EQ(attribution[1].args["values"].dump(), R"({"af_purchase":"xxl"})");
    EXPECT_TRUE(Store::Unfinished().empty());  // the game finished the transaction
}

TEST_F(PurchaseTest, PricesInWholeCentsAndRevenueWithoutTheLocale) {
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // where installed, a comma would be the decimal point
    IAPManager& iap = Start();
    for (const char* id : {IAPManager::XS_COIN_PACK, IAPManager::M_COIN_PACK}) iap.BuyProductID(id);
    Frames(1);
    std::setlocale(LC_ALL, "C");
    const auto business = CallLog::Of("game_analytics", "AddBusinessEvent");
    ASSERT_EQ(business.size(), 2u);
    EXPECT_EQ(business[0].args["amount"], 99);
    EXPECT_EQ(business[1].args["amount"], 499);
    EXPECT_EQ(CallLog::Of("attribution", "SendEvent")[0].args["values"]["af_revenue"], "0.693");
}

TEST_F(PurchaseTest, FailuresAnnounceTheProductAndRecordNothing) {
    Store::Script().unavailable = {IAPManager::S_COIN_PACK};
    Store::Script().outcomes = {PurchaseOutcome::Cancelled, PurchaseOutcome::Declined};
    IAPManager* early = IAPManager::Instance();
    DataOrder::Instance()->InitData();
    early->BuyProductID(IAPManager::M_COIN_PACK);  // the store has not answered yet
    EXPECT_EQ(fail, std::vector<std::string>{IAPManager::M_COIN_PACK});
    Frames(3);
    early->BuyProductID(IAPManager::S_COIN_PACK);   // listed, not for sale
    early->BuyProductID("tidemoor_coin_0099");      // not listed
    early->BuyProductID(IAPManager::L_COIN_PACK);   // cancelled
    early->BuyProductID(IAPManager::XL_COIN_PACK);  // declined
    Frames(1);
    EXPECT_EQ(fail, (std::vector<std::string>{IAPManager::M_COIN_PACK, IAPManager::S_COIN_PACK,
                                              "tidemoor_coin_0099", IAPManager::L_COIN_PACK,
                                              IAPManager::XL_COIN_PACK}));
    EXPECT_TRUE(success.empty());
    EXPECT_TRUE(DataOrder::Instance()->datasave.orderList.empty());
}

TEST_F(PurchaseTest, AFailedStoreStaysFailedForTheRun) {
    Store::Script().initFailure = platform::InitializationFailureReason::AppNotKnown;
    enginetest::LogCapture log;
    IAPManager& iap = Start();
    EXPECT_FALSE(iap.IsInitialized());
    EXPECT_TRUE(log.Contains("OnInitializeFailed InitializationFailureReason:AppNotKnown"));
    Store::Script().initFailure.reset();
    iap.InitializePurchasing();  // asked again in the same run
    Frames(2);
    iap.BuyProductID(IAPManager::XS_COIN_PACK);
    EXPECT_EQ(fail, std::vector<std::string>{IAPManager::XS_COIN_PACK});
}

// A receipt seen before never pays or announces again: delivered twice in one run, or again at
// the next start after the game was stopped before the store heard it was finished.
TEST_F(PurchaseTest, AReceiptDeliveredAgainIsOneOrderAnnouncedOnce) {
    Store::Script().outcomes = {PurchaseOutcome::DeliveredTwice, PurchaseOutcome::KeptUnfinished};
    IAPManager& iap = Start();
    iap.BuyProductID(IAPManager::S_COIN_PACK);
    Frames(3);
    ASSERT_EQ(success.size(), 1u);
    EXPECT_EQ(CallLog::Of("store", "ProcessPurchase.answer").size(), 2u);
    EXPECT_EQ(CallLog::Of("attribution", "SendEvent").size(), 2u);  // one purchase, its two events

    iap.BuyProductID(IAPManager::M_COIN_PACK);
    Frames(1);
    ASSERT_EQ(success.size(), 2u);
    ASSERT_EQ(Store::Unfinished().size(), 1u);
    const std::string unfinished = success[1];
    DataOrder::Instance()->SetOrder(success[0], DataOrder::kDelivered);

    success.clear();
    Restart();
    EXPECT_TRUE(Store::Unfinished().empty());  // delivered again and finished this time
    EXPECT_TRUE(success.empty());              // but not announced again by the store's delivery
    DataOrder::Instance()->CheckOrders();      // the loading screen's announcement of what is unpaid
    EXPECT_EQ(success, std::vector<std::string>{unfinished});
    EXPECT_EQ(DataOrder::Instance()->datasave.orderList.size(), 2u);
}

TEST_F(PurchaseTest, AnEmptyReceiptStaysWithTheStoreAndIsNoOrder) {
    Store::Script().outcomes = {PurchaseOutcome::EmptyReceipt};
    IAPManager& iap = Start();
    iap.BuyProductID(IAPManager::XS_COIN_PACK);
    Frames(1);
    EXPECT_TRUE(success.empty());
    EXPECT_EQ(fail, std::vector<std::string>{IAPManager::XS_COIN_PACK});
    EXPECT_TRUE(DataOrder::Instance()->datasave.orderList.empty());
    EXPECT_EQ(Store::Unfinished().size(), 1u);
}

TEST_F(PurchaseTest, RestoreOnlyOnApplePlatforms) {
    IAPManager& iap = Start();
    platform::ScopedIdentity android(platform::Platform::Android);
    iap.RestorePurchases();
    EXPECT_EQ(fail, std::vector<std::string>{""});
    EXPECT_TRUE(CallLog::Of("store", "RestoreTransactions").empty());

    platform::ScopedIdentity ios(platform::Platform::IOS);
    Store::Script().restorable = {IAPManager::L_COIN_PACK};
    iap.RestorePurchases();
    Frames(3);
    EXPECT_EQ(CallLog::Of("store", "RestoreTransactions").size(), 1u);
    ASSERT_EQ(success.size(), 1u);  // a restored purchase arrives like a new one
    EXPECT_EQ(DataOrder::Instance()->GetByOrderId(success[0])->produceName, IAPManager::L_COIN_PACK);
}

TEST_F(PurchaseTest, LedgerOperations) {
    DataOrder& ledger = *DataOrder::Instance();
    ledger.InitData();
    EXPECT_EQ(engine::PlayerPrefs::GetString(DataOrder::SaveName), R"({"orderList":[]})");
    ASSERT_NE(ledger.CreateOrder("r1", "p1"), nullptr);
    ledger.SetOrder("r1", DataOrder::kDelivered);
    EXPECT_EQ(ledger.CreateOrder("r1", "p2"), nullptr);  // seen before: kept as it was
    EXPECT_EQ(ledger.GetByOrderId("r1")->status, DataOrder::kDelivered);
    EXPECT_EQ(ledger.GetByOrderId("R1"), nullptr);
    ledger.CreateOrder("r2", "p1");
    ledger.CreateOrder("r3", "p1");
    ledger.SetOrder("r3", DataOrder::kDelivered);
    EXPECT_EQ(ledger.GetUserProducts(), (std::vector<std::string>{"p1", "p1"}));
    ledger.CreateOrder("r4", "p2");
    ledger.CheckOrders();
    EXPECT_EQ(success, (std::vector<std::string>{"r2", "r4"}));  // every pending one, in turn
    engine::PlayerPrefs::SetString(DataOrder::SaveName, "changed");
    ledger.SetOrder("unknown", DataOrder::kDelivered);  // still saved
    EXPECT_NE(engine::PlayerPrefs::GetString(DataOrder::SaveName), "changed");
    EXPECT_TRUE(IAPManager::Instance()->HasProduct("p1"));
    EXPECT_FALSE(IAPManager::Instance()->HasProduct("p2"));
}

}  // namespace
