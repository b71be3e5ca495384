// The greeting, the returning player's gift, the rating window and the purchase-result
// windows, driven through the pointer on the real first scene.
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/Audio.h"
#include "framework/Messenger.h"
#include "platform/Store.h"
#include "platform/UrlOpener.h"
#include "screens/game/CommentWnd.h"
#include "screens/game/NewOldWnd.h"
#include "screens/game/PurSucWnd.h"
#include "screens/game/UIUpUpdate.h"
#include "services/DataOrder.h"
#include "tests/screens/SettingsFixture.h"

namespace {

using SolitaireReefholm::DataOrder;

class SystemWindowsTest : public SettingsFixture {
protected:
    static int Count(const enginetest::LogCapture& log, const std::string& piece) {
        int n = 0;
        for (const auto& l : log.lines()) n += l.find(piece) != std::string::npos;
        return n;
    }
    static ::UserData& User() { return ClientManager::Instance()->UserData(); }
};

TEST_F(SystemWindowsTest, the_greeting_takes_one_answer_and_opens_the_game_once) {
    Shoot();
    Boot();  // a new player: the greeting is up, its continuation opens the card game
    ASSERT_TRUE(Shown(eUi_newOldWnd));
    Shot("greeting");
    enginetest::LogCapture log;
    WndBase* greeting = Ui().GetWnd(eUi_newOldWnd);
    // Both answers pressed before the window has gone: only the first counts.
    engine::Input::ClickAtCanvas({0, 130});
    const engine::Vec3 old = greeting->gameObject()->FindChild("Content/Box/btnOld")->transform()->position();
    engine::Input::ClickAtCanvas({old.x, old.y});
    Frames(30);
    EXPECT_FALSE(Shown(eUi_newOldWnd));
    EXPECT_TRUE(Shown(eUi_gameWnd));
    EXPECT_EQ(User().PlayerNewOld, 0);
    EXPECT_EQ(User().isShowNewPlayerWnd, 0);
    EXPECT_NE(engine::PlayerPrefs::GetString("UserData").find("\"isShowNewPlayerWnd\":0"), std::string::npos);
    EXPECT_EQ(Count(log, "key = funnel_key; value = usergroup_click"), 1);
    EXPECT_EQ(Count(log, "TAEvent SendUserProps type = ONCE; key = user_group; value = 0"), 1);

    // Shown again with a continuation: hiding it twice still runs that continuation once.
    int runs = 0;
    Ui().ShowWnd(eUi_newOldWnd, std::vector<WndBase::Action>{[&] { ++runs; }});
    Press(eUi_newOldWnd, "Content/Box/btnOld");
    Ui().HideWnd(eUi_newOldWnd);
    Frames(30);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(User().PlayerNewOld, 1);
}

TEST_F(SystemWindowsTest, a_returning_player_gets_the_gift_window_its_ok_the_gift_and_the_home_screen) {
    engine::PlayerPrefs::SetString("UserData", R"({"GuideStep":999,"isGetLevelUpReward":0,"Coin":100.0,)"
                                               R"("FishFoodNum":3})");
    Shoot();
    Boot();
    ASSERT_TRUE(Shown(eUi_upUpdateWnd));
    EXPECT_FALSE(Shown(eUi_mainWnd));
    Shot("gift");
    Press(eUi_upUpdateWnd, "Content/Box/btnOk");
    Press(eUi_upUpdateWnd, "Content/Box/btnOk", 60);  // a second press while it closes
    EXPECT_FALSE(Shown(eUi_upUpdateWnd));
    EXPECT_TRUE(Shown(eUi_mainWnd));
    EXPECT_TRUE(Shown(eUi_topInfoWnd));
    EXPECT_EQ(User().Coin, 2600);
    EXPECT_EQ(User().FishFoodNum, 13);
    engine::PlayerPrefs::SimulateKill();  // what a kill now leaves
    const std::string saved = engine::PlayerPrefs::GetString("UserData");
    EXPECT_NE(saved.find("\"Coin\":2600"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"FishFoodNum\":13"), std::string::npos) << saved;
}

TEST_F(SystemWindowsTest,
       every_way_out_of_the_rating_window_thanks_and_marks_rated_and_only_four_stars_open_the_store) {
    engine::PlayerPrefs::SetString("UserData", kHomePlayer);
    Shoot();
    Boot();
    std::vector<std::string> opened;
    platform::UrlOpenerSeam::Install({.openURL = [&](const std::string& url) { opened.push_back(url); }});
    struct Case {
        const char* press;  // the close button, or a star
        int stars;
        bool store;
    };
    const Case cases[] = {{"Content/Box/btnClose", 0, false},
                          {"Content/Box/Stars/Star3", 3, false},
                          {"Content/Box/Stars/Star4", 4, true},
                          {"Content/Box/btnClose", 0, false}};  // the stars of the last answer are forgotten
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.press) + " " + std::to_string(c.stars));
        opened.clear();
        Ui().ShowWnd(eUi_commentWnd);
        Frames(20);
        auto* rating = Wnd<CommentWnd>(eUi_commentWnd);
        for (auto* star : rating->starGo) EXPECT_FALSE(star->activeSelf());
        if (&c == &cases[0]) Shot("rating");
        enginetest::LogCapture log;
        Press(eUi_commentWnd, c.press, 30);
        EXPECT_FALSE(Shown(eUi_commentWnd));
        EXPECT_EQ(Count(log, "eventName = game_rate; key = rate_stars; value = " + std::to_string(c.stars)),
                  1);
        EXPECT_EQ(Count(log, "[KelvaraSDK]:rated 1"), 1);
        EXPECT_EQ(opened, c.store ? std::vector<std::string>{"market://details?id=com.tidemoor.solitaire"}
                                  : std::vector<std::string>{});
        for (int i = 0; i < CommentWnd::kStars; ++i)
            EXPECT_EQ(rating->starGo[i]->activeSelf(), i < c.stars) << i;
    }
}

TEST_F(SystemWindowsTest,
       a_purchase_pays_only_a_paid_uncredited_order_of_a_known_pack_and_marks_it_in_the_same_save) {
    engine::PlayerPrefs::SetString("UserData", kHomePlayer);
    engine::PlayerPrefs::SetString(
        "DataOrderSave", R"({"orderList":[{"orderId":"done","produceName":"tidemoor_coin_0002","status":3},)"
                         R"({"orderId":"odd","produceName":"tidemoor_coin_9999","status":2},)"
                         R"({"orderId":"paid","produceName":"tidemoor_coin_0002","status":2},)"
                         R"({"orderId":"paid2","produceName":"tidemoor_coin_0001","status":2}]})");
    Shoot();
    Boot();
    Frames(5);
    auto* ledger = DataOrder::Instance();
    const int pack2 = DataManager::Instance()->GetCoinShopInfo("tidemoor_coin_0002")->coinNum;
    const int pack1 = DataManager::Instance()->GetCoinShopInfo("tidemoor_coin_0001")->coinNum;
    const double start = User().Coin;

    // The home screen brings up the first order still waiting; set aside for now.
    for (int i = 0; i < 60 && !Shown(eUi_purSucWnd); ++i) Frames(1);
    ASSERT_TRUE(Shown(eUi_purSucWnd));
    EXPECT_EQ(Wnd<PurSucWnd>(eUi_purSucWnd)->coinNum(), pack2);
    Ui().HideNoAnim(eUi_purSucWnd);
    EXPECT_EQ(User().Coin, start);

    // Not one to pay: the window never shows and nothing changes.
    for (const char* id : {"unknown", "done", "odd"}) {
        Ui().ShowWnd(eUi_purSucWnd, std::vector<std::any>{std::string(id)});
        EXPECT_FALSE(Shown(eUi_purSucWnd)) << id;
        Frames(2);
        if (Shown(eUi_purSucWnd)) Ui().HideNoAnim(eUi_purSucWnd);  // the next one waiting came up
    }
    EXPECT_EQ(User().Coin, start);
    EXPECT_EQ(ledger->GetByOrderId("odd")->status, DataOrder::kPending);

    Ui().ShowWnd(eUi_purSucWnd, std::vector<std::any>{std::string("paid")});
    Frames(20);
    ASSERT_TRUE(Shown(eUi_purSucWnd));
    EXPECT_EQ(Wnd<PurSucWnd>(eUi_purSucWnd)->coinNum(), pack2);
    Shot("purchase");
    // When the coins are saved, the order's new state is written and waits for that same save.
    bool markedWithTheCoins = false;
    auto watch = ClientManager::Instance()->coinChangeEvent.Add([&](int) {
        markedWithTheCoins =
            engine::PlayerPrefs::GetString("DataOrderSave")
                    .find(R"("orderId":"paid","produceName":"tidemoor_coin_0002","status":3)") !=
                std::string::npos &&
            engine::PlayerPrefs::HasPendingChanges();
    });
    Press(eUi_purSucWnd, "Content/Box/btnOk");
    Press(eUi_purSucWnd, "Content/Box/btnOk", 40);  // pressed again while it closes
    watch.Reset();
    EXPECT_TRUE(markedWithTheCoins);
    EXPECT_EQ(User().Coin, start + pack2);
    EXPECT_EQ(ledger->GetByOrderId("paid")->status, DataOrder::kDelivered);

    // The next order still waiting comes up on its own, and is paid in turn.
    ASSERT_TRUE(Shown(eUi_purSucWnd));
    EXPECT_EQ(Wnd<PurSucWnd>(eUi_purSucWnd)->coinNum(), pack1);
    Press(eUi_purSucWnd, "Content/Box/btnOk", 40);
    EXPECT_FALSE(Shown(eUi_purSucWnd));
    EXPECT_EQ(User().Coin, start + pack2 + pack1);
    // Announced again, as the next start does: nothing more is paid.
    ledger->CheckOrders();
    Ui().ShowWnd(eUi_purSucWnd, std::vector<std::any>{std::string("paid")});
    Frames(5);
    EXPECT_FALSE(Shown(eUi_purSucWnd));
    EXPECT_EQ(User().Coin, start + pack2 + pack1);
}

// The coin shop's pack through the store stand-in, as a player buys it: a receipt the store
// delivers twice pays once, and a purchase the game was killed in the middle of (the order
// saved, the store never told, the coins not yet taken) is announced at the next start, paid
// once, and the store's second delivery of it pays nothing.
TEST_F(SystemWindowsTest, a_coin_pack_from_the_shop_pays_once_when_delivered_twice_and_across_a_kill) {
    engine::PlayerPrefs::SetString("UserData", kHomePlayer);
    Shoot();
    platform::Store::KeepOnDisk(true);
    platform::Store::Script().outcomes = {platform::PurchaseOutcome::DeliveredTwice,
                                          platform::PurchaseOutcome::KeptUnfinished};
    Boot();
    const auto packs = DataManager::Instance()->GetCoinShopAllInfo();
    ASSERT_FALSE(packs.empty());
    const int coins = packs[0]->coinNum;
    const double start = User().Coin;
    auto buy = [&] {
        Ui().ShowWnd(eUi_coinShopWnd, std::vector<std::any>{std::string("coin_btn")});
        Frames(90);  // the packs come in one after another
        Press(eUi_coinShopWnd, "Content/Center/ScrollView/PackList/CoinItem0/Box/btnBuy", 10);
        for (int i = 0; i < 60 && !Shown(eUi_purSucWnd); ++i) Frames(1);
        Frames(30);  // its buttons wake once it is in
    };

    buy();
    ASSERT_TRUE(Shown(eUi_purSucWnd));
    Shot("shop-purchase");
    EXPECT_EQ(Wnd<PurSucWnd>(eUi_purSucWnd)->coinNum(), coins);
    Press(eUi_purSucWnd, "Content/Box/btnOk", 60);
    EXPECT_FALSE(Shown(eUi_purSucWnd)) << "the second delivery brings no second window";
    EXPECT_EQ(User().Coin, start + coins);
    Ui().HideNoAnim(eUi_coinShopWnd);
    Frames(30);

    // Killed with the second purchase's window up, before its OK.
    buy();
    ASSERT_TRUE(Shown(eUi_purSucWnd));
    ASSERT_EQ(platform::Store::Unfinished().size(), 1u);
    engine::PlayerPrefs::SimulateKill();
    engine::Tweens::Reset();
    SolitaireReefholm::TableSeam::Uninstall();
    Fresh();
    platform::Store::KeepOnDisk(true);
    Boot();
    EXPECT_EQ(User().Coin, start + coins);
    for (int i = 0; i < 60 && !Shown(eUi_purSucWnd); ++i) Frames(1);
    ASSERT_TRUE(Shown(eUi_purSucWnd)) << "the pending order is announced at the start";
    Frames(30);
    Press(eUi_purSucWnd, "Content/Box/btnOk", 60);
    EXPECT_FALSE(Shown(eUi_purSucWnd));
    EXPECT_EQ(User().Coin, start + 2 * coins);
    EXPECT_TRUE(platform::Store::Unfinished().empty()) << "delivered again and finished";
    EXPECT_EQ(DataOrder::Instance()->datasave.orderList.size(), 2u);
    platform::Store::KeepOnDisk(false);
}

}  // namespace
