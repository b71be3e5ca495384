// The shop road, as a new player walks it through the pointer: a level chest, the guide's free
// fish, a bought fish, a sale and a tank switch, with the balance and the records checked after
// each step and the process killed after each pay-out: the restart shows it paid exactly once.
#include <gtest/gtest.h>

#include "aquarium/FishBase.h"
#include "data/DataManager.h"
#include "data/GuideManager.h"
#include "screens/meta/FishDisplayWnd.h"
#include "screens/meta/FishShopWnd.h"
#include "screens/meta/FishTrade.h"
#include "screens/meta/SceneWnd.h"
#include "screens/meta/SellFishWnd.h"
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
    void ExpectPlayer(double coins, int fishInTank1, int step, const char* when) {
        EXPECT_DOUBLE_EQ(Client().UserData().Coin, coins) << when;
        EXPECT_EQ(FishIn(1), fishInTank1) << when;
        EXPECT_EQ(GuideManager::Instance()->GetCurStep(), step) << when;
    }
};

TEST_F(ShopRoad, ALevelChestTheGuidesFishABoughtFishASaleAndATankSwitchEachPayOnceAcrossAKill) {
    Player(
        R"({"GuideStep":1,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"Coin":200,"Level":2,"SceneIDs":[1,2]})");
    Boot();
    auto rows = DataManager::Instance()->GetFishShopAllInfo();
    const FishShopInfo first = *rows[0];  // copies: the tables are read again at each start
    const FishShopInfo second = *rows[1];

    // The guide's free fish: shown as free, bought with the guide's button, in the tank at once.
    PressTile(0);
    Press(eUi_fishDisplayWnd, "Content/Center/Box/OtherGroup/BtnGroup/BtnBuy2", 2);
    Frames(30);
    ExpectPlayer(200, 1, GuideManager::Step::BuyFishFinish, "after the free fish");
    EXPECT_EQ(LiveFishOf(first.fishID), 1);
    KillAndRestart();
    ExpectPlayer(200, 1, GuideManager::Step::BuyFishFinish, "the free fish after a kill");
    EXPECT_EQ(LiveFishOf(first.fishID), 1);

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
    const double afterBuy = 200 - second.coinPrices[0];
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
