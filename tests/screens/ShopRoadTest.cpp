// The shop road, as a new player walks it through the pointer: a won deal that earns a level
// chest and a fish, the guide's free fish, the chest opened from the home screen, a bought fish,
// a sale and a tank switch, with the balance and the records checked after each step and the
// process killed after each pay-out: the restart shows it paid exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "aquarium/FishBase.h"
#include "data/DataManager.h"
#include "data/GuideManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/FlyItem.h"
#include "screens/game/MainWnd.h"
#include "screens/game/ResultWnd.h"
#include "screens/meta/FishDisplayWnd.h"
#include "screens/meta/FishShopWnd.h"
#include "screens/meta/FishTrade.h"
#include "screens/meta/SceneWnd.h"
#include "screens/meta/SellFishWnd.h"
#include "tests/screens/RoadSupport.h"
#include "tests/screens/ShopSupport.h"

namespace {

class ShopRoad : public ShopTest {
protected:
    // The fish shop as the tab bar opens it, then tile index pressed.
    void PressTile(int index) {
        Open(eUi_fishShopWnd);
        Frames(60);
        auto* shop = Wnd<FishShopWnd>(eUi_fishShopWnd);
        ASSERT_LT(index, static_cast<int>(shop->items().size()));
        Press(shop->items()[index]->Trans(), "Click");
        ASSERT_TRUE(Shown(eUi_fishDisplayWnd));
    }
    static int LiveFishOf(int fishID) {
        int n = 0;
        for (const auto& [uid, fish] : FishBase::fishDict) n += fish->fishData().id == fishID;
        return n;
    }
    // The window's button named name, wherever it sits.
    static engine::GameObject* Named(eUi ui, const std::string& name) {
        WndBase* wnd = Ui().SetWnd(ui);
        if (!wnd) return nullptr;
        for (engine::Button* b : wnd->gameObject()->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name() == name) return b->gameObject();
        return nullptr;
    }
    void ExpectPlayer(double coins, int fishInTank1, int step, const char* when) {
        EXPECT_DOUBLE_EQ(Client().UserData().Coin, coins) << when;
        EXPECT_EQ(FishIn(1), fishInTank1) << when;
        EXPECT_EQ(GuideManager::Instance()->GetCurStep(), step) << when;
    }
};

TEST_F(ShopRoad, AWonLevelChestTheGuidesFishABoughtFishASaleAndATankSwitchEachPayOnceAcrossAKill) {
    Player(
        R"({"GuideStep":0,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"Coin":200,"Level":1,"SceneIDs":[1,2]})");
    Boot();
    DataManager& data = *DataManager::Instance();
    auto rows = data.GetFishShopAllInfo();
    const FishShopInfo first = *rows[0];  // copies: the tables are read again at each start
    const FishShopInfo second = *rows[1];
    const MiscInfo misc = data.GetMiscInfo();
    // The first win raises the player to level 2, whose row grants a level chest of coins.
    ASSERT_GE(misc.winAddExp, data.GetLevelInfo(1)->needExp);
    const LevelInfo chestLevel = *data.GetLevelInfo(2);
    const auto at = std::find(chestLevel.prizeTypes.begin(), chestLevel.prizeTypes.end(), eItemType_levelBox);
    ASSERT_NE(at, chestLevel.prizeTypes.end()) << "level 2 grants no level chest";
    const int chestId = chestLevel.prizeIDs[at - chestLevel.prizeTypes.begin()];
    const LevelBoxInfo chest = *data.GetLevelBoxInfo(chestId);
    ASSERT_EQ(chest.prizeTypes.front(), eItemType_coin);

    // A first start deals the first catalogue level at once: won through the pointer, the result
    // collected.
    ASSERT_TRUE(road::Until([] { return Shown(eUi_gameWnd); }));
    road::WinBySolver(Client().SettingData().draw3 == 1);
    ASSERT_TRUE(road::Until(
        [] { return Shown(eUi_resultWnd) && Wnd<ResultWnd>(eUi_resultWnd)->ButtonsAlive(); }, 3600));
    Press(Named(eUi_resultWnd, "btnAck"), "");
    ASSERT_TRUE(road::Until([] { return !Shown(eUi_resultWnd) && FlyItem::ActiveFlights() == 0; }));
    ASSERT_TRUE(road::Until([] { return Shown(eUi_mainWnd) && Shown(eUi_levelUpTipsWnd); }));
    // Level 2's fish flies to the tab bar, and the guide to the first fish begins: it covers the
    // home screen until that fish is bought.
    road::AcknowledgeFishPopup();
    Frames(30);
    const double won = 200 + misc.winAddCoin;
    EXPECT_EQ(Client().UserData().Level, 2);
    EXPECT_EQ(Client().UserData().LevelBoxIDs, std::vector<int>{chestId});
    ExpectPlayer(won, 0, GuideManager::Step::BuyFish, "after the won deal");
    KillAndRestart();
    ExpectPlayer(won, 0, GuideManager::Step::BuyFish, "the won deal after a kill");
    EXPECT_EQ(Client().UserData().LevelBoxIDs, std::vector<int>{chestId});

    // The guide's free fish: shown as free, bought with the guide's button, in the tank at once.
    road::FollowTheFishGuide();
    Press(eUi_fishDisplayWnd, "Content/Center/Box/OtherGroup/BtnGroup/BtnBuy2", 2);
    Frames(30);
    ExpectPlayer(won, 1, GuideManager::Step::BuyFishFinish, "after the free fish");
    EXPECT_EQ(LiveFishOf(first.fishID), 1);
    KillAndRestart();
    ExpectPlayer(won, 1, GuideManager::Step::BuyFishFinish, "the free fish after a kill");
    EXPECT_EQ(LiveFishOf(first.fishID), 1);

    // With the guide done, the home screen's chest button opens the chest; its claim pays once.
    Press(eUi_mainWnd, "Content/LevelBox/btnLevelBoxOpen");
    ASSERT_TRUE(Shown(eUi_levelBoxWnd));
    Press(eUi_levelBoxWnd, "Panel/btnOpen", 2);
    Frames(100);
    Press(eUi_levelBoxWnd, "Panel/btnClaim", 2);
    ASSERT_TRUE(road::Until([] { return !Shown(eUi_levelBoxWnd) && FlyItem::ActiveFlights() == 0; }));
    const double start = won + chest.prizeNums.front();
    EXPECT_TRUE(Client().UserData().LevelBoxIDs.empty());
    EXPECT_TRUE(Wnd<MainWnd>(eUi_mainWnd)->btnLevelBoxClose->gameObject()->activeInHierarchy());
    ExpectPlayer(start, 1, GuideManager::Step::BuyFishFinish, "after the level chest");
    KillAndRestart();
    ExpectPlayer(start, 1, GuideManager::Step::BuyFishFinish, "the level chest after a kill");
    EXPECT_TRUE(Client().UserData().LevelBoxIDs.empty());

    // The same fish again costs its second price; the one next to it its first.
    PressTile(0);
    EXPECT_EQ(Wnd<FishDisplayWnd>(eUi_fishDisplayWnd)->price(), first.coinPrices[1]);
    Press(eUi_fishDisplayWnd, "Content/Center/Box/OtherGroup/BtnGroup/BtnCancel");
    Frames(2);
    EXPECT_TRUE(Shown(eUi_fishShopWnd)) << "cancel goes back to the shop";
    Ui().HideWnd(eUi_fishShopWnd);
    PressTile(1);
    Press(eUi_fishDisplayWnd, "Content/Center/Box/OtherGroup/BtnGroup/BtnBuy", 2);
    Frames(30);
    const double afterBuy = start - second.coinPrices[0];
    ExpectPlayer(afterBuy, 2, GuideManager::Step::BuyFishFinish, "after a bought fish");
    EXPECT_EQ(LiveFishOf(second.fishID), 1);
    KillAndRestart();
    ExpectPlayer(afterBuy, 2, GuideManager::Step::BuyFishFinish, "the bought fish after a kill");

    // Both sold from the tank list: the coins once, the fish out of the tank and the records.
    Open(eUi_sceneWnd);
    auto* list = Wnd<SceneWnd>(eUi_sceneWnd);
    Press(list->items()[0].row(), "Group/TankPicture/Click/Bar/BtnSell");
    ASSERT_TRUE(Shown(eUi_sellFishWnd));
    Frames(3);
    for (auto& cell : Wnd<SellFishWnd>(eUi_sellFishWnd)->cells())
        if (cell->cell()->activeSelf()) Press(cell->cell(), "");
    const float rate = DataManager::Instance()->GetMiscInfo().sellFishRate;
    const int value = FishTrade::SaleValue(rate, first) + FishTrade::SaleValue(rate, second);
    EXPECT_EQ(Wnd<SellFishWnd>(eUi_sellFishWnd)->price(), value);
    Press(eUi_sellFishWnd, "Content/Center/BtnGroup/BtnSell", 2);
    Frames(30);
    ExpectPlayer(afterBuy + value, 0, GuideManager::Step::BuyFishFinish, "after the sale");
    EXPECT_EQ(LiveFishOf(first.fishID) + LiveFishOf(second.fishID), 0);
    EXPECT_TRUE(Shown(eUi_sceneWnd));
    KillAndRestart();
    ExpectPlayer(afterBuy + value, 0, GuideManager::Step::BuyFishFinish, "the sale after a kill");

    // A fish bought into the second tank lives there alone once the player switches to it.
    Open(eUi_sceneWnd);
    list = Wnd<SceneWnd>(eUi_sceneWnd);
    Press(list->items()[1].row(), "");
    Frames(30);
    EXPECT_EQ(Client().UserData().CurSceneID, 2);
    EXPECT_EQ(list->items()[1].state(), SceneItem::State::selected);
    Ui().HideWnd(eUi_sceneWnd);
    PressTile(1);
    Press(eUi_fishDisplayWnd, "Content/Center/Box/OtherGroup/BtnGroup/BtnBuy");
    Frames(30);
    EXPECT_EQ(FishIn(2), 1);
    EXPECT_EQ(LiveFishOf(second.fishID), 1);
    KillAndRestart();
    EXPECT_EQ(Client().UserData().CurSceneID, 2);
    EXPECT_EQ(FishIn(2), 1);
    EXPECT_EQ(LiveFishOf(second.fishID), 1);
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, afterBuy + value - second.coinPrices[1]);
}

}  // namespace
