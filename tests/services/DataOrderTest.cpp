// The order ledger: one bad order costs only that order, never the pending ones beside it.
#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "framework/EventDefine.h"
#include "framework/GameSaveData.h"
#include "framework/Messenger.h"
#include "services/DataOrder.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using SolitaireReefholm::DataOrder;

struct Ledger {
    const char* name;
    // Not owned: the text must outlive the test run, as the literals do and as the static string
    // in ManyPending does.
    const char* text;
    std::vector<std::string> announced;  // the pending orders that survive, in order
};

// GoogleTest finds this by argument lookup and uses it to print the parameter; it keeps the long
// ledger text out of the test output.
void PrintTo(const Ledger& l, std::ostream* os) {
    *os << l.name;
}

class DamagedLedger : public FrameworkTest, public ::testing::WithParamInterface<Ledger> {};

TEST_P(DamagedLedger, KeepsEveryReadableOrderAndSetsTheTextAside) {
    const Ledger& l = GetParam();
    engine::PlayerPrefs::DeleteAll();
    // The damaged text must be in place before InitData, which reads it.
    engine::PlayerPrefs::SetString(DataOrder::SaveName, l.text);
    enginetest::LogCapture log;
    DataOrder& orders = *DataOrder::Instance();
    orders.InitData();
    std::vector<std::string> announced;
    // Listening starts before CheckOrders, which announces each surviving pending order by its id.
    auto token = Messenger::AddListener<std::string>(KelvaraGame::EventDefine::PURCHASE_SUCCESS,
                                                     [&](std::string id) { announced.push_back(id); });
    orders.CheckOrders();
    EXPECT_EQ(announced, l.announced);
    EXPECT_TRUE(log.Contains("saved record 'DataOrderSave'"));
    // The whole original text is set aside unchanged, even when a single order in it was bad, so
    // nothing dropped in reading is lost for good.
    EXPECT_EQ(engine::PlayerPrefs::GetString(GameSaveData::CorruptKey(DataOrder::SaveName)), l.text);
}

// A ledger of more pending orders than a store lets wait (100): the first ones are kept.
constexpr int kMaxPending = 100;
// Builds 150 orders, r0 to r149, with status 2, the state the other ledgers use for an order that
// is announced. The string is static because the parameter keeps a bare pointer into it.
const std::string& ManyPending() {
    static const std::string text = [] {
        std::string t = R"({"orderList":[)";
        for (int i = 0; i < kMaxPending + 50; ++i)
            t += (i ? "," : "") + std::string(R"({"orderId":"r)") + std::to_string(i) + R"(","status":2})";
        return t + "]}";
    }();
    return text;
}
// The ids r0 to r99; the 50 after them are over the limit and must not be announced.
std::vector<std::string> FirstPending() {
    std::vector<std::string> ids;
    for (int i = 0; i < kMaxPending; ++i) ids.push_back("r" + std::to_string(i));
    return ids;
}

// Damage to the text or to the list itself leaves no order, while damage to one record costs that
// record alone. The first text lacks its closing brackets. A status of "paid" has the wrong type
// and 7 is not a known state, so both are dropped and r3 survives.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedLedger,
    ::testing::Values(Ledger{"not_JSON", R"({"orderList":[{"orderId":"r1","status":2})", {}},
                      Ledger{"list_of_the_wrong_type", R"({"orderList":{"orderId":"r1","status":2}})", {}},
                      Ledger{"an_order_that_is_no_record",
                             R"({"orderList":[{"orderId":"r1","produceName":"p","status":2},"r2",)"
                             R"({"orderId":"r3","produceName":"p","status":2}]})",
                             {"r1", "r3"}},
                      Ledger{"an_order_without_its_id",
                             R"({"orderList":[{"produceName":"p","status":2},{"orderId":"r3","status":2}]})",
                             {"r3"}},
                      Ledger{"a_state_of_the_wrong_type",
                             R"({"orderList":[{"orderId":"r1","status":"paid"},{"orderId":"r2","status":7},)"
                             R"({"orderId":"r3","status":2}]})",
                             {"r3"}},
                      Ledger{"more_pending_orders_than_a_store_keeps", ManyPending().c_str(),
                             FirstPending()}),
    [](const ::testing::TestParamInfo<Ledger>& info) { return std::string(info.param.name); });

// Delivered orders are bounded; pending ones never go, the newest receipts (the only ones a
// store can deliver again) stay matched, and each product keeps its newest delivered order.
class LedgerBound : public FrameworkTest {};

TEST_F(LedgerBound, OnlyTheOldestDeliveredOrdersGo) {
    engine::PlayerPrefs::DeleteAll();
    DataOrder& ledger = *DataOrder::Instance();
    ledger.InitData();
    // With "rare", the orders added in the loop and the newest one, many + 1 orders are delivered,
    // which is 21 over the limit. "rare" is the last of its product and stays, so the ones to go
    // are r0 to r20.
    const int many = DataOrder::kMaxDelivered + 20;
    ledger.CreateOrder("waiting", "p1");  // pending from the start, older than all the rest
    ledger.CreateOrder("rare", "p2");
    ledger.SetOrder("rare", DataOrder::kDelivered);
    // Adds to the list directly, so no ledger call runs in the loop and the list can grow past its
    // limit before the last order is created and set.
    for (int i = 0; i < many - 1; ++i)
        ledger.datasave.orderList.push_back({"r" + std::to_string(i), "p1", DataOrder::kDelivered});
    const std::string newest = "r" + std::to_string(many - 1);
    ledger.CreateOrder(newest, "p1");
    ledger.SetOrder(newest, DataOrder::kDelivered);
    int delivered = 0;
    for (const auto& order : ledger.datasave.orderList) delivered += order.status == DataOrder::kDelivered;
    EXPECT_EQ(delivered, DataOrder::kMaxDelivered);
    ASSERT_NE(ledger.GetByOrderId("waiting"), nullptr);
    EXPECT_EQ(ledger.GetByOrderId("waiting")->status, DataOrder::kPending);
    EXPECT_NE(ledger.GetByOrderId("rare"), nullptr) << "the only delivered order of its product";
    EXPECT_EQ(ledger.GetByOrderId("r0"), nullptr);
    // An id that is still in the ledger gives a null result, which keeps one receipt from being
    // delivered twice.
    EXPECT_EQ(ledger.CreateOrder(newest, "p1"), nullptr)
        << "a newest receipt delivered again is no new order";

    // What was saved reads back the same at the next start.
    const size_t kept = ledger.datasave.orderList.size();
    // Loading again replaces the list with the saved one, so an equal size shows that the trimmed
    // list was saved and that loading drops nothing more.
    ledger.InitData();
    EXPECT_EQ(ledger.datasave.orderList.size(), kept);
}

}  // namespace
