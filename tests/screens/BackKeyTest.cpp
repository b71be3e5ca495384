// The phone's back key (Escape): the top window closes through its own close button, once per
// press; a chest still to be opened keeps it; with no window open a screen's taker gets it.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/GuideManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "screens/game/TopInfoWnd.h"
#include "tests/screens/ShopSupport.h"

namespace {

// Three stars and chest row 1 make the star chest ready to open; the chest test below counts on
// that row's 80 coins.
constexpr const char* kPlayer =
    R"({"GuideStep":999,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"Coin":100.0,"Level":14,)"
    R"("CurStar":3.0,"CurStarBoxID":1,"LevelBoxIDs":[2,1]})";

class BackKeyTest : public ShopTest {
protected:
    // One press and release of the back key.
    static void BackKey(int frames = 1) {
        // Press and release are queued in separate frames, so the game sees the key go down and
        // then up. The count covers only the frames after the release: BackKey(60) runs 61 frames,
        // enough for a closing window to finish.
        engine::Input::QueueKey(engine::Key::Escape, true);
        Frames(1);
        engine::Input::QueueKey(engine::Key::Escape, false);
        Frames(frames);
    }
    // Gives null both when the path is missing and when the part there has no button.
    static engine::Button* ButtonAt(eUi ui, const std::string& path) {
        engine::GameObject* go = Ui().GetWnd(ui)->gameObject()->FindChild(path);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
};

struct BackCase {
    eUi ui;
    std::vector<std::any> params;
    const char* button;  // the close the back key presses
};

TEST_F(BackKeyTest, EachWindowClosesThroughItsOwnCloseButton) {
    Player(kPlayer);
    Boot();
    auto* data = DataManager::Instance();
    // The parameters travel as std::any, which keeps the exact type put in. That is why texts are
    // wrapped in std::string: a bare literal would arrive as a const char pointer.
    const std::vector<BackCase> cases = {
        {eUi_settingWnd, {}, "Content/btnClose"},
        {eUi_commentWnd, {}, "Content/Box/btnClose"},
        {eUi_payFailWnd, {std::string("coins_1")}, "Content/Center/Box/BtnGroup/BtnOk"},
        {eUi_fishDisplayWnd,
         {data->GetFishShopAllInfo()[1]},
         "Content/Center/Box/OtherGroup/BtnGroup/BtnCancel"},
        {eUi_fishFullWnd, {}, "Content/Center/btnClose"},
        {eUi_sellFishWnd, {1}, "Content/Center/BtnGroup/BtnReturn"},
        {eUi_getCoinsWnd, {std::string("HomeFreeCoinAD")}, "Content/Center/btnClose"},
        {eUi_boxTipsWnd, {std::string("levelBox"), 12}, "Panel/btnClose"},
        {eUi_levelComingSoonWnd, {}, "Panel/btnClose"},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ui));
        Open(c.ui, c.params);
        ASSERT_TRUE(Shown(c.ui));
        ASSERT_NE(ButtonAt(c.ui, c.button), nullptr);
        // Comparing the window's own answer first separates two failures: a window that names the
        // wrong button, and a key that does not press the right one.
        EXPECT_EQ(Ui().GetWnd(c.ui)->BackButton(), ButtonAt(c.ui, c.button));
        BackKey(60);
        EXPECT_FALSE(Shown(c.ui));
    }
}

TEST_F(BackKeyTest, TwoPressesInOneCloseCloseTheTopWindowOnceAndPayOnce) {
    // A returning player's gift window, whose close clip takes a while.
    Player(R"({"GuideStep":999,"isGetLevelUpReward":0,"Coin":100.0,"FishFoodNum":3})");
    Boot();
    ASSERT_TRUE(Shown(eUi_upUpdateWnd));
    // Stands for a screen beneath the windows. The taker accepts whatever reaches it, so a count
    // above zero would mean that the second press fell through the closing window.
    int below = 0;
    UIManager::AddBackTaker(&below, [&] { return ++below, true; });
    BackKey();
    BackKey(60);  // still closing: this press is its own
    UIManager::RemoveBackTaker(&below);
    EXPECT_EQ(below, 0);
    EXPECT_FALSE(Shown(eUi_upUpdateWnd));
    EXPECT_TRUE(Shown(eUi_mainWnd));
    // The start was 100 coins, so the gift is 2500; a second payment would show as 5100.
    EXPECT_EQ(Client().UserData().Coin, 2600);

    // One press closes the top window only: the sale question says no, the sell screen stays.
    Open(eUi_sellFishWnd, {1});
    int answers = 0;
    // The one action passed in is the sale itself. It must stay uncalled, since the back key
    // answers no.
    Ui().ShowWnd(eUi_sellConfirmWnd, std::vector<WndBase::Action>{[&] { ++answers; }});
    Frames(1);
    BackKey(10);
    EXPECT_FALSE(Shown(eUi_sellConfirmWnd));
    EXPECT_TRUE(Shown(eUi_sellFishWnd));
    EXPECT_EQ(answers, 0);
    BackKey(10);
    EXPECT_FALSE(Shown(eUi_sellFishWnd));

    Open(eUi_commonGetCoinWnd, {std::string("250")});
    BackKey();
    BackKey(60);
    EXPECT_FALSE(Shown(eUi_commonGetCoinWnd));
    // 250 is added once to the 2600 from the gift, giving 2850; the second press during the close
    // adds nothing.
    EXPECT_EQ(Client().UserData().Coin, 2600 + 250);
}

TEST_F(BackKeyTest, ATabsWindowGoesBackToTheHomeTabAndHomeStaysPut) {
    Player(kPlayer);
    Boot();
    auto* bar = Wnd<TopInfoWnd>(eUi_topInfoWnd);
    ASSERT_TRUE(Shown(eUi_topInfoWnd));
    // Each round starts on the home tab, because the round before it ended with the key leading
    // back there.
    for (engine::Button* tab : {bar->btnFish.get(), bar->btnFishTank.get(), bar->btnStore.get()}) {
        SCOPED_TRACE(tab->gameObject()->name());
        Press(tab->gameObject(), "");
        Frames(30);
        ASSERT_FALSE(bar->IsMainWnd);
        BackKey(60);
        EXPECT_TRUE(bar->IsMainWnd);
        for (eUi tabWnd : {eUi_fishShopWnd, eUi_sceneWnd, eUi_coinShopWnd}) EXPECT_FALSE(Shown(tabWnd));
    }
    // The buy-fish guide holds the player in the shop until the fish is bought.
    GuideManager::Instance()->SetGuideStep(GuideManager::Step::BuyFish);
    Press(bar->btnFish->gameObject(), "");
    Frames(30);
    BackKey(60);
    EXPECT_TRUE(Shown(eUi_fishShopWnd));
    // 999 is the step of a player past the guide, so the same key that was held back now closes
    // the shop.
    GuideManager::Instance()->SetGuideStep(999);
    BackKey(60);
    EXPECT_FALSE(Shown(eUi_fishShopWnd));
    // The coin store opened from a button closes with the bar's close.
    bar->ShowCoinStoreWnd("coin_btn", nullptr);
    Frames(2);
    ASSERT_TRUE(Shown(eUi_coinShopWnd));
    BackKey(60);
    EXPECT_FALSE(Shown(eUi_coinShopWnd));
    // On the home tab itself the key starts no deal.
    ASSERT_TRUE(bar->IsMainWnd);
    // The long wait gives a wrongly started deal time to bring up the game window before the
    // checks.
    BackKey(120);
    EXPECT_TRUE(Shown(eUi_mainWnd));
    EXPECT_FALSE(Shown(eUi_gameWnd));
}

TEST_F(BackKeyTest, TheSettingsStatisticsPanelClosesBeforeTheWindow) {
    Player(kPlayer);
    Boot();
    Open(eUi_settingWnd);
    Press(eUi_settingWnd, "Content/Box/btnStatistics");
    // The panel is a part inside the settings window and not a window of its own, so its state is
    // read from the object and not through Shown.
    engine::GameObject* panel = Ui().GetWnd(eUi_settingWnd)->gameObject()->FindChild("Content/Box1");
    ASSERT_TRUE(panel->activeInHierarchy());
    BackKey(30);
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_TRUE(Shown(eUi_settingWnd));
    BackKey(60);
    EXPECT_FALSE(Shown(eUi_settingWnd));
}

TEST_F(BackKeyTest, AChestKeepsTheKeyUntilOpenedAndThenPaysOnceThroughItsClaim) {
    Player(kPlayer);
    Boot();
    const double coins = Client().UserData().Coin;
    Open(eUi_starBoxWnd);
    BackKey(30);
    EXPECT_TRUE(Shown(eUi_starBoxWnd)) << "a chest is opened before it is left";
    EXPECT_EQ(Client().UserData().CurStarBoxID, 1);
    Press(eUi_starBoxWnd, "Panel/btnOpen");
    Frames(100);
    // With the chest open the first press claims it; the second arrives during the close and must
    // not claim again. Row 1 pays 80 coins.
    BackKey();
    BackKey(60);
    EXPECT_FALSE(Shown(eUi_starBoxWnd));
    EXPECT_EQ(Client().UserData().Coin, coins + 80);
}

TEST_F(BackKeyTest, WithNoWindowOpenTheNewestTakerThatWantsItGetsIt) {
    Player(kPlayer);
    Boot();
    int screen = 0, declined = 0;
    // Takers are asked from the newest to the oldest until one returns true. The one added last is
    // asked first, counts the press and declines, so the press goes on to the older one and both
    // counters reach 1.
    UIManager::AddBackTaker(&screen, [&] { return ++screen, true; });
    UIManager::AddBackTaker(&declined, [&] { return ++declined, false; });
    Open(eUi_settingWnd);
    BackKey(60);
    EXPECT_EQ(screen + declined, 0) << "an open window comes first";
    BackKey();
    EXPECT_EQ(declined, 1);
    EXPECT_EQ(screen, 1);
    // The address of a counter is the key under which its taker is removed. Both must go before
    // the test ends, as they write to locals.
    UIManager::RemoveBackTaker(&screen);
    UIManager::RemoveBackTaker(&declined);
    // False means that nobody used the press: no window is open and no taker is left.
    EXPECT_FALSE(Ui().Back());
}

}  // namespace
