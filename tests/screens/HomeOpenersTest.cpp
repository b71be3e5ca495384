// What the home screen's buttons open, pressed through the pointer on the real home screen:
// the star chest and its daily limit, the level chests the levels grant, the information
// popups on a locked chest, and the fish-unlock popups a level-up brings, one after another;
// the daily tab opens nothing. Each chest pays what its row gives, once, also across a kill.
// The tank collection and the gift box are not here: no screen opens them, they are reached by
// their window ids only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/FlyItem.h"
#include "screens/game/MainWnd.h"
#include "screens/game/TopInfoWnd.h"
#include "screens/meta/BoxTipsWnd.h"
#include "screens/meta/LevelUpTipsWnd.h"
#include "tests/screens/ShopSupport.h"

namespace {

std::string HomePlayer(const std::string& extra) {
    return R"({"GuideStep":999,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"Coin":100,"Level":14)" + extra +
           "}";
}

constexpr const char* kLevelOpen = "Content/LevelBox/btnLevelBoxOpen";
constexpr const char* kLevelClosed = "Content/LevelBox/btnLevelBoxClose";
constexpr const char* kStarOpen = "Content/StarBox/btnStarBoxOpen";
constexpr const char* kStarClosed = "Content/StarBox/btnStarBoxClose";

class HomeOpeners : public ShopTest {
protected:
    void TearDown() override {
        FlyItem::ResetForTest();
        ShopTest::TearDown();
    }
    static MainWnd& Home() { return *Wnd<MainWnd>(eUi_mainWnd); }
    static bool Drawn(eUi ui, const std::string& path) {
        WndBase* wnd = Ui().SetWnd(ui);
        engine::GameObject* go = wnd ? wnd->gameObject()->FindChild(path) : nullptr;
        return go && go->activeInHierarchy();
    }
    // Opens the shown chest window and claims it, each button pressed twice.
    static void OpenAndClaim(eUi ui) {
        Press(ui, "Panel/btnOpen", 2);
        Frames(100);
        Press(ui, "Panel/btnClaim", 2);
        for (int i = 0; i < 600 && (Shown(ui) || FlyItem::ActiveFlights() > 0); ++i) Frames(1);
        ASSERT_FALSE(Shown(ui));
    }
};

// ------------------------------------------------------------------ chests that pay

struct PayCase {
    const char* name;
    const char* records;  // added to the player
    const char* button;
    eUi wnd;
    double coins;
    int food;
    int decoration;  // a decoration id won, or 0
    std::vector<int> tanks, chestsLeft;
    int starRow;  // the star chest after
};

void PrintTo(const PayCase& c, std::ostream* os) {
    *os << c.name;
}

// The shipped rows: star chest 1 holds 80 coins and 3 food; level chest 1 holds 60 coins, 2
// decoration 101 and 11 the second tank.
const PayCase kPays[] = {
    // name, records, button, window, coins, food, decoration, tanks, chests left, star row
    {"star_chest", R"(,"CurStar":3,"CurStarBoxID":1)", kStarOpen, eUi_starBoxWnd, 80, 3, 0, {1}, {}, 2},
    {"level_chest_of_coins", R"(,"LevelBoxIDs":[1,2])", kLevelOpen, eUi_levelBoxWnd, 60, 0, 0, {1}, {2}, 1},
    {"level_chest_decoration", R"(,"LevelBoxIDs":[2])", kLevelOpen, eUi_levelBoxWnd, 0, 0, 101, {1}, {}, 1},
    {"level_chest_of_a_tank", R"(,"LevelBoxIDs":[11])", kLevelOpen, eUi_levelBoxWnd, 0, 0, 0, {1, 2}, {}, 1},
};

class HomePays : public HomeOpeners, public ::testing::WithParamInterface<PayCase> {};

TEST_P(HomePays, TheButtonOpensTheChestThatPaysItsRowOnceAcrossAKill) {
    const PayCase& c = GetParam();
    Player(HomePlayer(c.records));
    Boot();
    const ::UserData before = Client().UserData();
    const size_t decorations = Client().ArchitectureDataDict().size();
    Press(eUi_mainWnd, c.button);
    ASSERT_TRUE(Shown(c.wnd));
    OpenAndClaim(c.wnd);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run ? "after a kill" : "at once");
        const ::UserData& now = Client().UserData();
        EXPECT_DOUBLE_EQ(now.Coin, before.Coin + c.coins);
        EXPECT_EQ(now.FishFoodNum, before.FishFoodNum + c.food);
        EXPECT_EQ(now.SceneIDs, c.tanks);
        EXPECT_EQ(now.LevelBoxIDs, c.chestsLeft);
        EXPECT_EQ(now.CurStarBoxID, c.starRow);
        ASSERT_EQ(Client().ArchitectureDataDict().size(), decorations + (c.decoration ? 1 : 0));
        if (c.decoration) {
            EXPECT_EQ(Client().ArchitectureDataDict().rbegin()->second.id, c.decoration);
        }
        // The home screen shows what is left.
        EXPECT_EQ(Drawn(eUi_mainWnd, kLevelOpen), !c.chestsLeft.empty());
        EXPECT_EQ(Drawn(eUi_mainWnd, kLevelClosed), c.chestsLeft.empty());
        if (!run) KillAndRestart();
    }
}

INSTANTIATE_TEST_SUITE_P(Chests, HomePays, ::testing::ValuesIn(kPays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeOpeners, TheStarChestLocksAtTheDaysLimitAndStaysLockedAcrossAKill) {
    Player(HomePlayer(R"(,"CurStar":3,"CurStarBoxID":1)"));
    Boot();
    const int limit = DataManager::Instance()->GetMiscInfo().starLimitNum;
    ASSERT_GE(limit, 1);
    Client().StarBoxLimitData().num = limit - 1;
    Client().SaveStarLimitData();
    Press(eUi_mainWnd, kStarOpen);
    OpenAndClaim(eUi_starBoxWnd);
    const double paid = Client().UserData().Coin;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run ? "after a kill" : "at once");
        EXPECT_TRUE(Drawn(eUi_mainWnd, "Content/StarBox/StarBoxLockGo"));
        EXPECT_FALSE(Drawn(eUi_mainWnd, kStarOpen));
        EXPECT_FALSE(Drawn(eUi_mainWnd, kStarClosed));
        EXPECT_EQ(Home().txtStarBoxLockTime->text().size(), 8u) << Home().txtStarBoxLockTime->text();
        // Stars won meanwhile fill the next chest, which stays shut until the reset.
        Client().AddStar(10);
        Frames(1);
        EXPECT_FALSE(Drawn(eUi_mainWnd, kStarOpen));
        EXPECT_EQ(Client().UserData().Coin, paid);
        if (!run) KillAndRestart();
    }
}

// ------------------------------------------------------------------ information popups

struct InfoCase {
    const char* name;
    const char* records;
    const char* button;
    eUi wnd;
    const char* title;  // of the chest information popup
    bool fish, tank;    // its fish or tank shown
};

void PrintTo(const InfoCase& c, std::ostream* os) {
    *os << c.name;
}

// Level 2 unlocks a fish, 3 gives only its chest, 12 unlocks the second tank, 60 is the last.
const InfoCase kInfos[] = {
    // name, records, button, window, title, fish shown, tank shown
    {"star_chest_filling", R"(,"CurStar":1)", kStarClosed, eUi_boxTipsWnd, "Star Chest", false, false},
    {"next_level_unlocks_a_fish", R"(,"Level":1)", kLevelClosed, eUi_boxTipsWnd, "Yellow Tang", true, false},
    {"next_level_gives_a_chest", R"(,"Level":2)", kLevelClosed, eUi_boxTipsWnd, "Level Chest", false, false},
    {"next_level_unlocks_a_tank", R"(,"Level":11)", kLevelClosed, eUi_boxTipsWnd, "Kelp Forest", false, true},
    {"no_level_left", R"(,"Level":60)", kLevelClosed, eUi_levelComingSoonWnd, "", false, false},
};

class HomeInforms : public HomeOpeners, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(HomeInforms, ALockedChestExplainsWhatComesNextAndPaysNothing) {
    const InfoCase& c = GetParam();
    Player(HomePlayer(c.records));
    Boot();
    const ::UserData before = Client().UserData();
    Press(eUi_mainWnd, c.button);
    ASSERT_TRUE(Shown(c.wnd));
    if (c.wnd == eUi_boxTipsWnd) {
        auto* tips = Wnd<BoxTipsWnd>(eUi_boxTipsWnd);
        Frames(30);
        EXPECT_EQ(tips->txtTitle->text(), c.title);
        EXPECT_EQ(tips->fishGo->activeSelf(), c.fish);
        EXPECT_EQ(tips->mFish != nullptr, c.fish) << "the fish's model";
        EXPECT_EQ(tips->sceneGo->activeSelf(), c.tank);
        Press(eUi_boxTipsWnd, "Panel/btnAck");
    } else {
        Press(c.wnd, "Panel/btnClose");
    }
    Frames(30);
    EXPECT_FALSE(Shown(c.wnd));
    EXPECT_TRUE(Shown(eUi_mainWnd));
    EXPECT_EQ(Client().UserData().Coin, before.Coin);
    EXPECT_EQ(Client().UserData().LevelBoxIDs, before.LevelBoxIDs);
    EXPECT_EQ(Client().UserData().CurStarBoxID, before.CurStarBoxID);
}

INSTANTIATE_TEST_SUITE_P(Popups, HomeInforms, ::testing::ValuesIn(kInfos),
                         [](const auto& info) { return std::string(info.param.name); });

// The daily tab only shows its tip: the calendar is a developer's view, nothing to play here.
TEST_F(HomeOpeners, TheDailyTabOpensNoWindowOnlyItsTip) {
    Player(HomePlayer(""));
    Boot();
    auto shown = [] {
        std::vector<int> ids;
        for (int ui = 0; ui <= eUi_upUpdateWnd; ++ui)
            if (Shown(static_cast<eUi>(ui))) ids.push_back(ui);
        return ids;
    };
    const std::vector<int> before = shown();
    Press(eUi_topInfoWnd, "Content/Bottom/List/BtnChallenge");
    Frames(10);
    EXPECT_EQ(shown(), before);
    auto* top = Wnd<TopInfoWnd>(eUi_topInfoWnd);
    EXPECT_TRUE(top->Tips1->activeInHierarchy());
    Frames(180);
    EXPECT_FALSE(top->Tips1->activeInHierarchy()) << "the tip goes by itself";
    EXPECT_EQ(shown(), before);
}

// ------------------------------------------------------------------ unlocks

TEST_F(HomeOpeners, EachFishALevelUpUnlocksGetsItsPopupInTurnAndFliesToTheShopTab) {
    // From level 3 to 6 in one go: fish 4 at level 4, fish 5 at level 6, a chest at each level.
    Player(HomePlayer(R"(,"Level":3,"Exp":0)"));
    Boot();
    DataManager& data = *DataManager::Instance();
    double exp = 0;
    for (int l = 3; l < 6; ++l) exp += data.GetLevelInfo(l)->needExp;
    Client().AddExp(exp);
    ASSERT_EQ(Client().UserData().Level, 6);
    EXPECT_EQ(Client().UserData().LevelBoxIDs, (std::vector<int>{3, 4, 5}));
    Frames(1);
    EXPECT_TRUE(Drawn(eUi_mainWnd, kLevelOpen)) << "the chests wait on the home screen";

    auto* top = Wnd<TopInfoWnd>(eUi_topInfoWnd);
    auto* popup = Wnd<LevelUpTipsWnd>(eUi_levelUpTipsWnd);
    for (int fish : {4, 5}) {
        SCOPED_TRACE(fish);
        for (int i = 0; i < 120 && !Shown(eUi_levelUpTipsWnd); ++i) Frames(1);
        ASSERT_TRUE(Shown(eUi_levelUpTipsWnd));
        EXPECT_EQ(popup->mID, fish);
        for (int i = 0; i < 120 && !popup->btnAck->interactable(); ++i) Frames(1);
        Press(popup->btnAck->gameObject(), "", 2);
        // The fish leaves the popup for the fish-shop tab and lands there.
        const engine::Vec3 tab = top->GetFishTrans()->position();
        auto away = [&] {
            const engine::Vec3 p = popup->fishGo->transform()->position();
            return std::abs(p.x - tab.x) + std::abs(p.y - tab.y);
        };
        const float start = away();
        float nearest = start;
        for (int i = 0; i < 400 && Shown(eUi_levelUpTipsWnd); ++i) {
            nearest = std::min(nearest, away());
            Frames(1);
        }
        EXPECT_FALSE(Shown(eUi_levelUpTipsWnd));
        EXPECT_LT(nearest, start / 10) << "the fish reaches the tab";
        EXPECT_EQ(top->unlockFishId().back(), fish);
    }
    Frames(120);
    EXPECT_FALSE(Shown(eUi_levelUpTipsWnd)) << "one popup per fish";
    EXPECT_EQ(top->unlockFishId(), (std::vector<int>{4, 5}));
}

// ------------------------------------------------------------------ pictures

// The home screen in each chest state and each window its buttons open, over the real home
// screen, each with the parts that must show:
// TIDEMOOR_SHOTS=/tmp/shots build/dev/screens_tests --gtest_filter='HomeOpenerShots*'
class HomeOpenerShots : public ShopShots {
protected:
    void TearDown() override {
        FlyItem::ResetForTest();
        ShopShots::TearDown();
    }
    // A new run of the game over a player with these records.
    void StartAs(const char* records) {
        if (mRuns++) engine::PlayerPrefs::DeleteAll();
        Player(HomePlayer(records));
        if (mRuns > 1)
            KillAndRestart();
        else
            Boot();
    }
    int mRuns = 0;
};

TEST_P(HomeOpenerShots, ChestStatesAndTheirWindows) {
    for (const PayCase& c : kPays) {
        StartAs(c.records);
        Shot(std::string("home-") + c.name, eUi_mainWnd, {c.button});
        Press(eUi_mainWnd, c.button);
        Shot(std::string(c.name) + "-shut", c.wnd, {"Panel/Title", "Panel/btnOpen"});
        Press(c.wnd, "Panel/btnOpen");
        Shot(std::string(c.name) + "-open", c.wnd, {"Panel/Title", "Panel/btnClaim"});
    }
    for (const InfoCase& c : kInfos) {
        StartAs(c.records);
        Shot(std::string("home-") + c.name, eUi_mainWnd, {c.button});
        Press(eUi_mainWnd, c.button);
        Shot(c.name, c.wnd, {"Panel/Title", "Panel/btnAck"});
    }
    StartAs(R"(,"CurStar":3,"CurStarBoxID":1)");
    Client().StarBoxLimitData().num = DataManager::Instance()->GetMiscInfo().starLimitNum;
    Wnd<MainWnd>(eUi_mainWnd)->RefreshStarBox();
    Shot("home-star_chest_locked", eUi_mainWnd, {"Content/StarBox/StarBoxLockGo"});
    StartAs(R"(,"Level":3,"Exp":0)");
    Client().AddExp(DataManager::Instance()->GetLevelInfo(3)->needExp);
    Shot("fish_unlock", eUi_levelUpTipsWnd, {"Panel/txtName", "fishGo"});
}

INSTANTIATE_TEST_SUITE_P(Sizes, HomeOpenerShots, ::testing::Values(ShotSize{540, 960}, ShotSize{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
