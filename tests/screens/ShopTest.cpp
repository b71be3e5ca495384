// The shop screens: prices by purchase count and the guide's one free fish, sale values, the
// tank list's rows and slots, buying and selling through the windows' buttons (each pays
// once), capacity by the saved records, late fish models, and the coin shop's round trips.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/Composition.h"
#include "aquarium/GameController.h"
#include "data/DataManager.h"
#include "data/GuideManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/EventDefine.h"
#include "framework/Messenger.h"
#include "platform/Store.h"
#include "screens/game/PurSucWnd.h"
#include "screens/game/TopInfoWnd.h"
#include "screens/meta/CoinShopWnd.h"
#include "screens/meta/FishDisplayWnd.h"
#include "screens/meta/FishShopWnd.h"
#include "screens/meta/FishTrade.h"
#include "screens/meta/SceneWnd.h"
#include "screens/meta/SellFishWnd.h"
#include "screens/meta/StoreConfirmWnd.h"
#include "services/DataOrder.h"
#include "tests/common/StandInAds.h"
#include "tests/screens/ShopSupport.h"

namespace {

constexpr int kBuyFish = 1;
constexpr int kPastGuide = 999;

std::string User(double coins, int guideStep = kPastGuide, const std::string& extra = "") {
    return R"({"GuideStep":)" + std::to_string(guideStep) +
           R"(,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"Coin":)" + std::to_string(coins) +
           R"(,"Level":30)" + extra + "}";
}

// Fish records: id and tank of each, uids "1000", "1001"...
std::string Fish(const std::vector<std::pair<int, int>>& idAndTank) {
    std::map<std::string, FishData> fish;
    int uid = 1000;
    for (auto [id, tank] : idAndTank) {
        FishData f(std::to_string(uid), id, std::to_string(uid));
        f.sceneID = tank;
        fish[f.uid] = f;
        ++uid;
    }
    return saved::ToText(fish);
}

std::string Decorations(const std::vector<int>& ids) {
    std::map<std::string, ArchitectureData> owned;
    int uid = 5000;
    for (int id : ids) {
        ArchitectureData a(std::to_string(uid), id);
        a.sceneID = id / 100;
        owned[a.uid] = a;
        ++uid;
    }
    return saved::ToText(owned);
}

std::string TextAt(WndBase* wnd, const std::string& path) {
    engine::GameObject* go = wnd->gameObject()->FindChild(path);
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<none>";
}

// ---------------------------------------------------------------- the rules

TEST(FishTradeRules, APriceFollowsThePurchaseCountAndOnlyTheGuidesStepIsFree) {
    const FishShopInfo row{1, 1, {60, 80, 90, 100, 120}};
    const FishShopInfo shortRow{2, 2, {50, 70}};
    struct Case {
        const FishShopInfo* row;
        int bought, step;
        std::optional<int> price;
    } cases[] = {
        {&row, 0, kPastGuide, 60},
        {&row, 1, kPastGuide, 80},
        {&row, 4, kPastGuide, 120},
        {&row, 9, kPastGuide, 120},  // the count stops at the fifth price
        {&row, 0, kBuyFish, 0},      // the guide's fish
        {&row, 3, kBuyFish, 0},
        {&row, 0, 0, 60},  // before the guide reaches the shop nothing is free
        {&row, 1, 2, 80},  // and after it, the next fish costs the next price
        {&shortRow, 2, kPastGuide, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FishTrade::Price(*c.row, c.bought, c.step), c.price)
            << "bought " << c.bought << " at step " << c.step;
}

TEST(FishTradeRules, ASaleKeepsTheUnwithheldShareOfTheFirstPriceRoundedUpWithoutFloatSurprises) {
    struct Case {
        float rate;
        int firstPrice, value;
    } cases[] = {
        {0.5f, 25, 13}, {0.5f, 60, 30}, {0.9f, 10, 1}, {0.7f, 10, 3},     {0.3f, 7, 5},
        {0.0f, 10, 10}, {1.0f, 10, 0},  {0.25f, 1, 1}, {0.95f, 1200, 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FishTrade::SaleValue(c.rate, FishShopInfo{1, 1, {c.firstPrice, 999, 999, 999, 999}}),
                  c.value)
            << c.rate << " of " << c.firstPrice;
    EXPECT_EQ(FishTrade::SaleValue(0.5f, FishShopInfo{1, 1, {}}), 0);
}

// ---------------------------------------------------------------- buying

TEST_F(ShopTest, BuyingFromTheShopPaysOnceAddsTheFishToTheTankAndRaisesTheNextPrice) {
    Player(User(321));
    Boot();
    const int liveBefore = LiveFish();
    Open(eUi_fishShopWnd);
    auto* shop = Wnd<FishShopWnd>(eUi_fishShopWnd);
    ASSERT_EQ(shop->items().size(), DataManager::Instance()->GetFishShopAllInfo().size());
    Frames(60);
    Press(shop->items()[0]->Trans(), "Click");
    ASSERT_TRUE(Shown(eUi_fishDisplayWnd));
    EXPECT_FALSE(Shown(eUi_fishShopWnd));
    auto* preview = Wnd<FishDisplayWnd>(eUi_fishDisplayWnd);
    EXPECT_EQ(TextAt(preview, "Content/Center/Box/OtherGroup/Coin/Num"), "60");
    // Two presses in one frame, and one more straight after the hide began.
    Press(eUi_fishDisplayWnd, "Content/Center/Box/OtherGroup/BtnGroup/BtnBuy", 2);
    preview->OnBtnAck();
    Frames(5);
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 261);
    EXPECT_EQ(FishIn(1), 1);
    EXPECT_EQ(Client().GetBuyFishCount(1), 1);
    EXPECT_EQ(LiveFish(), liveBefore + 1);
    EXPECT_FALSE(Shown(eUi_fishDisplayWnd));

    KillAndRestart();
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 261);
    EXPECT_EQ(FishIn(1), 1);
    Open(eUi_fishShopWnd);
    Frames(60);
    EXPECT_EQ(TextAt(Wnd<WndBase>(eUi_fishShopWnd),
                     "Content/Center/ScrollView/FishList/FishItem0/Click/Coin/Container/Num"),
              "80");
}

TEST_F(ShopTest, TheGuideGivesOneFishFreeAndTheNextCostsItsPrice) {
    Player(User(0, kBuyFish));
    Boot();
    auto* row = DataManager::Instance()->GetFishShopAllInfo()[0];
    Open(eUi_fishDisplayWnd, {row});
    auto* preview = Wnd<FishDisplayWnd>(eUi_fishDisplayWnd);
    EXPECT_EQ(TextAt(preview, "Content/Center/Box/OtherGroup/Coin/Num"), "Free");
    EXPECT_FALSE(
        preview->gameObject()->FindChild("Content/Center/Box/OtherGroup/BtnGroup/BtnCancel")->activeSelf());
    Press(eUi_fishDisplayWnd, "Content/Center/Box/OtherGroup/BtnGroup/BtnBuy2");
    Frames(5);
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 0);
    EXPECT_EQ(FishIn(1), 1);
    EXPECT_EQ(GuideManager::Instance()->GetCurStep(), GuideManager::Step::BuyFishFinish);
    // The second fish is not free: with no coins the coin shop opens for it instead.
    Open(eUi_fishDisplayWnd, {row});
    EXPECT_EQ(preview->price(), row->coinPrices[1]);
    Press(eUi_fishDisplayWnd, "Content/Center/Box/OtherGroup/BtnGroup/BtnBuy");
    Frames(2);
    EXPECT_EQ(FishIn(1), 1);
    EXPECT_TRUE(Shown(eUi_coinShopWnd));
    EXPECT_EQ(Wnd<CoinShopWnd>(eUi_coinShopWnd)->fishInfo(), row);
}

// At the guide's BuyFish step the first tile is copied into the top bar's guide overlay with
// the finger on it; the finger's press opens the preview of that fish and closes the overlay.
TEST_F(ShopTest, TheGuidesFingerOnTheFirstTileOpensItsPreviewAndOnlyAtTheBuyFishStep) {
    for (int step : {kPastGuide, kBuyFish}) {
        Player(User(0, step));
        Boot();
        Ui().ShowWnd(eUi_topInfoWnd);
        auto* top = Wnd<TopInfoWnd>(eUi_topInfoWnd);
        ASSERT_NE(top, nullptr);
        top->gameObject()->SetAsLastSibling();  // the bar draws over the screens
        ASSERT_TRUE(top->buyFishGuidePart && top->buyFishGuideFinger) << "the bar's guide overlay";
        Open(eUi_fishShopWnd);
        Frames(10);
        engine::GameObject* overlay = top->buyFishGuidePart.get();
        engine::GameObject* copy = overlay->FindChild("GuideFishItem");
        if (step != kBuyFish) {
            EXPECT_EQ(copy, nullptr);
            engine::Scene::Current().Clear();
            Fresh();
            continue;
        }
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(overlay->activeSelf());
        Press(top->buyFishGuideFinger->child(0), "");
        ASSERT_TRUE(Shown(eUi_fishDisplayWnd));
        EXPECT_EQ(Wnd<FishDisplayWnd>(eUi_fishDisplayWnd)->info(),
                  DataManager::Instance()->GetFishShopAllInfo()[0]);
        EXPECT_FALSE(overlay->activeSelf());
    }
}

// Capacity is the tank's saved fish records, whatever is on screen: records whose fish are
// not drawn (gone from the registry, still arriving) take their room all the same.
TEST_F(ShopTest, AFullTankByItsRecordsRefusesTheFishAndKeepsTheCoins) {
    std::vector<std::pair<int, int>> eight(8, {1, 1});
    Player(User(500), Fish(eight));
    Boot();
    for (auto it = FishBase::fishDict.begin(); it != FishBase::fishDict.end();
         it = FishBase::fishDict.begin())
        it->second->OnDestroy();
    ASSERT_EQ(LiveFish(), 0);
    Open(eUi_fishDisplayWnd, {DataManager::Instance()->GetFishShopAllInfo()[1]});
    Press(eUi_fishDisplayWnd, "Content/Center/Box/OtherGroup/BtnGroup/BtnBuy");
    EXPECT_TRUE(Shown(eUi_fishFullWnd));
    EXPECT_TRUE(Shown(eUi_fishDisplayWnd));
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 500);
    EXPECT_EQ(FishIn(1), 8);
    // The dialog's close leaves the preview; its OK leads to the sell screen of this tank.
    Press(eUi_fishFullWnd, "Content/Center/btnClose");
    EXPECT_TRUE(Shown(eUi_fishDisplayWnd));
    Press(eUi_fishDisplayWnd, "Content/Center/Box/OtherGroup/BtnGroup/BtnBuy");
    Press(eUi_fishFullWnd, "Content/Center/BtnGroup/btnOk");
    Frames(2);
    EXPECT_FALSE(Shown(eUi_fishDisplayWnd));
    ASSERT_TRUE(Shown(eUi_sellFishWnd));
    EXPECT_EQ(Wnd<SellFishWnd>(eUi_sellFishWnd)->sceneID(), 1);
}

// Every way out of the preview takes back the blur it added, so once the windows after it
// close the home screen is back, unblurred, with its chests and feed button.
TEST_F(ShopTest, EveryWayOutOfThePreviewGivesTheHomeScreenBack) {
    struct Way {
        const char* name;
        double coins;
        int fishInTank;
        std::function<void()> leave;
    };
    const char* buy = "Content/Center/Box/OtherGroup/BtnGroup/BtnBuy";
    const std::vector<Way> ways = {
        {"cancel", 500, 0,
         [] { Press(eUi_fishDisplayWnd, "Content/Center/Box/OtherGroup/BtnGroup/BtnCancel"); }},
        {"back key", 500, 0, [] { Ui().Back(); }},
        {"too few coins", 0, 0, [&] { Press(eUi_fishDisplayWnd, buy); }},
        {"full tank", 500, 8,
         [&] {
             Press(eUi_fishDisplayWnd, buy);
             Press(eUi_fishFullWnd, "Content/Center/BtnGroup/btnOk");
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Player(User(way.coins), Fish(std::vector<std::pair<int, int>>(way.fishInTank, {1, 1})));
        Boot();
        ASSERT_TRUE(Shown(eUi_mainWnd));
        Open(eUi_fishShopWnd);
        Open(eUi_fishDisplayWnd, {DataManager::Instance()->GetFishShopAllInfo()[1]});
        way.leave();
        Frames(30);
        // The coin shop brings the preview back when it closes; then that closes too.
        for (eUi ui : {eUi_coinShopWnd, eUi_fishDisplayWnd, eUi_sellFishWnd, eUi_sceneWnd, eUi_fishShopWnd}) {
            Ui().HideWnd(ui);
            Frames(30);
        }
        EXPECT_FALSE(Shown(eUi_fishDisplayWnd));
        EXPECT_EQ(GameController::Instance()->blurCount(), 0);
        EXPECT_TRUE(Shown(eUi_mainWnd));
        engine::Scene::Current().Clear();
        Fresh();
    }
}

// ---------------------------------------------------------------- selling

TEST_F(ShopTest, SellingPicksFishShowsTheirValueAndPaysOnceFromTheTankList) {
    // Fish 1 and 2 first cost 60 and 70; half is withheld: 30 + 35.
    Player(User(10), Fish({{1, 1}, {2, 1}, {3, 2}}));
    Boot();
    Open(eUi_sceneWnd);
    auto* list = Wnd<SceneWnd>(eUi_sceneWnd);
    Press(list->items()[0].row(), "Group/TankPicture/Click/Bar/BtnSell");
    ASSERT_TRUE(Shown(eUi_sellFishWnd));
    EXPECT_FALSE(Shown(eUi_sceneWnd));
    auto* sell = Wnd<SellFishWnd>(eUi_sellFishWnd);
    Frames(3);
    std::vector<SellFishItem*> cells;
    for (auto& c : sell->cells())
        if (c->cell()->activeSelf()) cells.push_back(c.get());
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_FLOAT_EQ(sell->fishScale(), 1.0f);
    Press(cells[0]->cell(), "");
    Press(cells[1]->cell(), "");
    EXPECT_EQ(TextAt(sell, "Content/Center/Bewrite/Coin/Num"), "65");
    Press(cells[1]->cell(), "");
    EXPECT_EQ(sell->price(), 30);
    Press(cells[1]->cell(), "");
    Press(eUi_sellFishWnd, "Content/Center/BtnGroup/BtnSell", 2);
    sell->OnSellBtnClick();
    Frames(3);
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 75);
    EXPECT_EQ(FishIn(1), 0);
    EXPECT_EQ(FishIn(2), 1);
    EXPECT_EQ(LiveFish(), 0);
    ASSERT_TRUE(Shown(eUi_sceneWnd));
    EXPECT_EQ(
        TextAt(list, "Content/Center/ScrollView/TypeList/TankItem0/Group/TankPicture/FishNumPart/txtNum"),
        "0/8");

    KillAndRestart();
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 75);
    EXPECT_EQ(FishIn(1), 0);
}

TEST_F(ShopTest, AFishWithoutAShopRowCannotBePickedAndPaysNothing) {
    Player(User(10), Fish({{1, 1}}));
    Boot();
    // The start drops a saved fish the fish table lacks; one that comes in later still sells for nothing.
    FishData strayRecord("4242", 4242, "4242");
    strayRecord.sceneID = 1;
    Client().FishDataDict().emplace("4242", strayRecord);
    Open(eUi_sellFishWnd, {1});
    auto* sell = Wnd<SellFishWnd>(eUi_sellFishWnd);
    SellFishItem* stray = nullptr;
    for (auto& c : sell->cells())
        if (c->cell()->activeSelf() && c->record().id == 4242) stray = c.get();
    ASSERT_NE(stray, nullptr);
    EXPECT_FALSE(stray->sellable());
    Press(stray->cell(), "");
    EXPECT_EQ(stray->curState(), SellFishItem::State::unSelect);
    EXPECT_EQ(sell->price(), 0);
    Press(eUi_sellFishWnd, "Content/Center/BtnGroup/BtnSell");
    EXPECT_TRUE(Shown(eUi_sellFishWnd));
    EXPECT_EQ(FishIn(1), 2);
}

TEST_F(ShopTest, TheSellGridShrinksWithTheNumberOfFish) {
    struct Case {
        int fish;
        float scale;
        engine::Vec2 cell;
    } cases[] = {{6, 1.0f, {400, 400}}, {7, 0.85f, {280, 300}}, {13, 0.7f, {200, 220}}};
    std::vector<std::pair<int, int>> many(13, {1, -1});  // put away: more than a tank holds
    Player(User(10), Fish(many));
    Boot();
    for (const Case& c : cases) {
        std::map<std::string, FishData>& fish = Client().FishDataDict();
        int k = 0;
        for (auto& [uid, f] : fish) f.sceneID = k++ < c.fish ? 3 : 4;
        Open(eUi_sellFishWnd, {3});
        Frames(3);
        auto* sell = Wnd<SellFishWnd>(eUi_sellFishWnd);
        EXPECT_FLOAT_EQ(sell->fishScale(), c.scale) << c.fish;
        int shown = 0;
        for (auto& cell : sell->cells()) {
            if (!cell->cell()->activeSelf()) continue;
            ++shown;
            ASSERT_NE(cell->model(), nullptr);
            EXPECT_FLOAT_EQ(cell->model()->transform()->localScale().x, 1.25f * c.scale) << c.fish;
        }
        EXPECT_EQ(shown, c.fish);
        Press(eUi_sellFishWnd, "Content/Center/BtnGroup/BtnReturn");
    }
}

// A model load that completes after its cell was cleared or filled again belongs to nobody.
TEST_F(ShopTest, ALateFishModelNeverLandsInAClearedOrRefilledCell) {
    Player(User(10), Fish({{1, 1}, {2, 1}}));
    Boot();
    Open(eUi_sellFishWnd, {1});
    auto* sell = Wnd<SellFishWnd>(eUi_sellFishWnd);
    sell->RefreshPanel();  // a refill before the first loads arrive
    sell->RefreshPanel();
    Frames(4);
    for (auto& cell : sell->cells()) {
        engine::GameObject* middle = cell->cell()->FindChild("Fish/Middle");
        EXPECT_EQ(middle->childCount(), 1u) << "one fish per cell";
    }
    // Shown and left within the frame: nothing arrives later.
    Press(eUi_sellFishWnd, "Content/Center/BtnGroup/BtnReturn");
    Open(eUi_sellFishWnd, {1});
    Ui().HideWnd(eUi_sellFishWnd);
    Frames(4);
    for (auto& cell : sell->cells()) EXPECT_EQ(cell->cell()->FindChild("Fish/Middle")->childCount(), 0u);

    auto rows = DataManager::Instance()->GetFishShopAllInfo();
    Open(eUi_fishDisplayWnd, {rows[0]});
    auto* preview = Wnd<FishDisplayWnd>(eUi_fishDisplayWnd);
    preview->OnBtnCancel();
    Ui().HideWnd(eUi_fishShopWnd);
    Ui().ShowWnd(eUi_fishDisplayWnd, std::vector<std::any>{rows[1]});
    Frames(4);
    engine::GameObject* middle = preview->gameObject()->FindChild("Content/Center/Box/FishGroup/Fish/Middle");
    ASSERT_EQ(middle->childCount(), 1u);
    EXPECT_EQ(middle->child(0)->name(), "fish" + std::to_string(rows[1]->fishID));
}

// ---------------------------------------------------------------- the tank list

TEST_F(ShopTest, TheTankListShowsOwnedCurrentAndLockedRowsAndSlotsByOwnership) {
    // Tank 1's own pieces (151, 152) are no slots; 103 and 105 are its third and fifth.
    Player(User(10, kPastGuide, R"(,"SceneIDs":[1,2])"), Fish({{1, 1}, {2, 1}, {3, 2}}),
           Decorations({151, 152, 103, 105, 201}));
    Boot();
    Open(eUi_sceneWnd);
    auto* list = Wnd<SceneWnd>(eUi_sceneWnd);
    ASSERT_EQ(list->items().size(), DataManager::Instance()->GetSceneAllInfo().size());
    const SceneItem& first = list->items()[0];
    EXPECT_EQ(first.state(), SceneItem::State::selected);
    EXPECT_EQ(list->items()[1].state(), SceneItem::State::unlock);
    EXPECT_EQ(list->items()[2].state(), SceneItem::State::locking);
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(first.SlotOwned(slot), slot == 2 || slot == 4) << slot;
    EXPECT_TRUE(list->items()[1].SlotOwned(0));
    EXPECT_EQ(
        TextAt(list, "Content/Center/ScrollView/TypeList/TankItem0/Group/TankPicture/FishNumPart/txtNum"),
        "2/8");
    EXPECT_EQ(TextAt(list, "Content/Center/ScrollView/TypeList/TankItem2/Group/TankPicture/Unlock/Text"),
              "Unlocks at level 26");

    // A locked row ignores the tap; an owned one becomes the current tank, saved.
    Press(list->items()[2].row(), "");
    EXPECT_EQ(Client().UserData().CurSceneID, 1);
    Press(list->items()[1].row(), "");
    EXPECT_EQ(Client().UserData().CurSceneID, 2);
    EXPECT_EQ(list->items()[0].state(), SceneItem::State::unlock);
    EXPECT_EQ(list->items()[1].state(), SceneItem::State::selected);
    KillAndRestart();
    EXPECT_EQ(Client().UserData().CurSceneID, 2);
}

// ---------------------------------------------------------------- coins

TEST_F(ShopTest, TheCoinShopBringsThePreviewBackAndAPackGoesToTheStoreAsOnePendingOrder) {
    Player(User(5));
    Boot();
    auto* row = DataManager::Instance()->GetFishShopAllInfo()[2];
    Open(eUi_fishDisplayWnd, {row});
    Press(eUi_fishDisplayWnd, "Content/Center/Box/OtherGroup/BtnGroup/BtnBuy");
    Frames(2);
    ASSERT_TRUE(Shown(eUi_coinShopWnd));
    auto* shop = Wnd<CoinShopWnd>(eUi_coinShopWnd);
    EXPECT_FLOAT_EQ(shop->bottomOffset(), 160);
    Frames(60);  // the rows come in one by one
    std::vector<std::string> receipts;
    auto token =
        Messenger::AddListener<std::string>(KelvaraGame::EventDefine::PURCHASE_SUCCESS,
                                            [&](std::string receipt) { receipts.push_back(receipt); });
    Press(shop->items()[1]->row(), "Box/btnBuy");
    EXPECT_TRUE(receipts.empty()) << "the store answers in a later frame";
    Frames(1);
    ASSERT_EQ(receipts.size(), 1u);
    auto& orders = SolitaireReefholm::DataOrder::Instance()->datasave.orderList;
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(orders.back().orderId, receipts[0]);
    EXPECT_EQ(orders.back().produceName, shop->items()[1]->info()->platformID);
    EXPECT_EQ(orders.back().status, 2);
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 5) << "the shop itself grants nothing";
    shop->HideAnimator();
    Frames(90);
    EXPECT_FALSE(Shown(eUi_coinShopWnd));
    ASSERT_TRUE(Shown(eUi_fishDisplayWnd));
    EXPECT_EQ(Wnd<FishDisplayWnd>(eUi_fishDisplayWnd)->info(), row);

    Ui().HideWnd(eUi_fishDisplayWnd);
    Frames(1);
    Open(eUi_coinShopWnd, {std::string("shop_btn")});
    EXPECT_FLOAT_EQ(shop->bottomOffset(), 228);
    Ui().HideWnd(eUi_coinShopWnd);
    Frames(2);
    EXPECT_FALSE(Shown(eUi_fishDisplayWnd));
}

TEST_F(ShopTest, ACoinGrantPaysOnceAndAFreeCoinVideoPaysOnceEvenAfterItsWindowClosed) {
    Player(User(100));
    Boot();
    Open(eUi_commonGetCoinWnd, {std::string("250")});
    EXPECT_EQ(TextAt(Wnd<WndBase>(eUi_commonGetCoinWnd), "Content/Center/Coin/Num"), "250");
    Press(eUi_commonGetCoinWnd, "Content/Center/btnOk", 2);
    Wnd<CommonGetCoinWnd>(eUi_commonGetCoinWnd)->OnBtnOkClick();
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 350);

    // No video ready: a tip, the window closes, nothing paid.
    Open(eUi_getCoinsWnd, {std::string("HomeFreeCoinAD")});
    Press(eUi_getCoinsWnd, "Content/Center/btnAck");
    EXPECT_FALSE(Shown(eUi_getCoinsWnd));
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 350);

    // The watched video pays once, also when its window was closed before the video ended,
    // and a second report of the same video pays nothing.
    ASSERT_TRUE(standinads::Start());
    const int reward = Wnd<GetCoinsWnd>(eUi_getCoinsWnd)->rewardCoins();
    ASSERT_GT(reward, 0);
    Open(eUi_getCoinsWnd, {std::string("HomeFreeCoinAD")});
    Press(eUi_getCoinsWnd, "Content/Center/btnAck");
    Press(eUi_getCoinsWnd, "Content/Center/btnClose");
    ASSERT_TRUE(standinads::Showing());
    standinads::Finish();
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 350 + reward);
    standinads::ReportAgain(KelvaraSDK::AdBase::rewardvideo_finished);
    engine::Engine::Get().StepFrames(2);
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 350 + reward);
    // Closed early: nothing.
    Open(eUi_getCoinsWnd, {std::string("HomeFreeCoinAD")});
    Press(eUi_getCoinsWnd, "Content/Center/btnAck");
    standinads::Finish(false);
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 350 + reward);
}

// The coin shop's road through the store: a receipt the store delivers twice pays once, a pack
// paid but not yet acknowledged when the game is killed is announced at the next start and paid
// once, and the desktop's confirmation cancels or goes on.
TEST_F(ShopTest, ACoinPackThroughTheStorePaysOnceWhateverTheStoreRepeatsOrAKillInBetween) {
    Player(User(5));
    Boot();
    platform::Store::Script().outcomes = {platform::PurchaseOutcome::DeliveredTwice};
    Open(eUi_coinShopWnd, {std::string("shop_btn")});
    Frames(60);
    auto* shop = Wnd<CoinShopWnd>(eUi_coinShopWnd);
    const int packCoins = shop->items()[1]->info()->coinNum;
    Press(shop->items()[1]->row(), "Box/btnBuy");
    for (int i = 0; i < 60 && !Shown(eUi_purSucWnd); ++i) Frames(1);
    ASSERT_TRUE(Shown(eUi_purSucWnd));
    Frames(20);  // opened (over the coin shop, which takes the pointer: its OK is called here)
    Wnd<PurSucWnd>(eUi_purSucWnd)->OnBtnOkClick();
    Frames(120);
    EXPECT_FALSE(Shown(eUi_purSucWnd)) << "the second delivery opens no second window";
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 5 + packCoins);

    // Paid, then killed before the OK: the next start announces the order and pays it once.
    if (!Shown(eUi_coinShopWnd)) Open(eUi_coinShopWnd, {std::string("shop_btn")});
    Frames(60);
    shop = Wnd<CoinShopWnd>(eUi_coinShopWnd);
    Press(shop->items()[1]->row(), "Box/btnBuy");
    for (int i = 0; i < 60 && !Shown(eUi_purSucWnd); ++i) Frames(1);
    ASSERT_TRUE(Shown(eUi_purSucWnd));
    KillAndRestart();
    for (int i = 0; i < 300 && !Shown(eUi_purSucWnd); ++i) Frames(1);
    ASSERT_TRUE(Shown(eUi_purSucWnd));
    Frames(20);
    Press(eUi_purSucWnd, "Content/Box/btnOk");  // over the home screen after the start
    Frames(120);
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 5 + 2 * packCoins);
    const auto& orders = SolitaireReefholm::DataOrder::Instance()->datasave.orderList;
    ASSERT_EQ(orders.size(), 2u);
    for (const auto& o : orders) EXPECT_EQ(o.status, SolitaireReefholm::DataOrder::kDelivered);
    KillAndRestart();
    Frames(120);
    EXPECT_FALSE(Shown(eUi_purSucWnd));
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 5 + 2 * packCoins);
}

TEST_F(ShopTest, OnTheDesktopThePlayerConfirmsInAWindowThatTakesNoMoney) {
    Player(User(5));
    Boot();
    app::InstallStoreConfirm();
    std::vector<std::string> failed;
    auto token = Messenger::AddListener<std::string>(KelvaraGame::EventDefine::PURCHASE_FAIL,
                                                     [&](std::string id) { failed.push_back(id); });
    Open(eUi_coinShopWnd, {std::string("shop_btn")});
    Frames(60);
    auto* shop = Wnd<CoinShopWnd>(eUi_coinShopWnd);
    const std::string id = shop->items()[0]->info()->platformID;
    Press(shop->items()[0]->row(), "Box/btnBuy");
    ASSERT_TRUE(Shown(eUi_storeConfirmWnd));
    EXPECT_EQ(Wnd<StoreConfirmWnd>(eUi_storeConfirmWnd)->productId(), id);
    Press(eUi_storeConfirmWnd, "Content/Center/BtnGroup/BtnCancel");
    Frames(30);
    EXPECT_EQ(failed, std::vector<std::string>{id});
    EXPECT_TRUE(SolitaireReefholm::DataOrder::Instance()->datasave.orderList.empty());
    // The failure is told over the shop, and the player takes it in before buying again.
    ASSERT_TRUE(Shown(eUi_payFailWnd));
    Press(eUi_payFailWnd, "Content/Center/Box/BtnGroup/BtnOk");
    Frames(30);
    EXPECT_FALSE(Shown(eUi_payFailWnd));

    Press(shop->items()[0]->row(), "Box/btnBuy");
    ASSERT_TRUE(Shown(eUi_storeConfirmWnd));
    Press(eUi_storeConfirmWnd, "Content/Center/BtnGroup/BtnBuy");
    Frames(30);
    EXPECT_EQ(SolitaireReefholm::DataOrder::Instance()->datasave.orderList.size(), 1u);
    EXPECT_TRUE(Shown(eUi_purSucWnd));
    platform::StoreConfirmSeam::Uninstall();
}

}  // namespace
