// The chest, unlock and calendar windows, driven as a player would: the game boots headless,
// a window opens through the window manager, and its buttons are pressed through the pointer.
// Every pay-out is checked against the saved records: once, and only for an opened chest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Composition.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/LevelInfo.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/FlyItem.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "screens/game/MainWnd.h"
#include "screens/meta/BoxTipsWnd.h"
#include "screens/meta/ChestReward.h"
#include "screens/meta/FlatCalendar.h"
#include "screens/meta/LevelBoxWnd.h"
#include "screens/meta/LevelUpTipsWnd.h"
#include "tests/common/GameBoot.h"
#include "tests/common/GameTest.h"
#include "tests/common/ShotSupport.h"
#include "tests/common/StandInAds.h"
#include "tests/framework/FrameworkTest.h"

namespace {

// A player past the guide, with a full star chest and two level chests waiting.
constexpr const char* kPlayer =
    R"({"GuideStep":999,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"Coin":100.0,"Level":14,)"
    R"("CurStar":3.0,"CurStarBoxID":1,"LevelBoxIDs":[2,1]})";

// The rewarded video as a test plays it: the stand-in networks loaded, and the video under way
// ended when the test says.
struct FakeVideo {
    // The assertion leaves only this method when it fails: the test is marked as failed but its
    // next lines still run.
    void Ready() { ASSERT_TRUE(standinads::Start()); }
    void Watch() { standinads::Finish(); }
};

// Shared ground for the chest, popup and calendar tests. It saves a player before the boot and
// leaves the boot to the test, so a test can first put another player, a saved claim or a fixed
// clock in place.
class ChestsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Only stored here; the game reads it when the test calls Boot. A test that needs other
        // records overwrites the same key before that call.
        engine::PlayerPrefs::SetString("UserData", kPlayer);
    }

    void Boot() { testboot::Boot(); }
    // The process dies and starts again on what was saved.
    void KillAndRestart() {
        // The kill comes first, so that only what had reached the save survives. Tweens and flying
        // items are cleared before the new boot; otherwise an animation of the dead run could
        // still finish, and pay, in the new one.
        engine::PlayerPrefs::SimulateKill();
        engine::Tweens::Reset();
        FlyItem::ResetForTest();
        Fresh();
        Boot();
    }

    static UserData& User() { return ClientManager::Instance()->UserData(); }
    static UIManager& Ui() { return *UIManager::Instance(); }
    // SetWnd is used here as a lookup: it gives null for a window that is not shown. GetWnd is no
    // substitute, since it also returns windows that are hidden.
    static bool Shown(eUi ui) { return Ui().SetWnd(ui) != nullptr; }
    // Presses the window's part at path through the pointer, if it is shown and takes presses.
    static void Press(eUi ui, const std::string& path) {
        // Only a missing window or path fails here. A click on a hidden part passes without
        // failure, which the tests rely on when they press the same button twice.
        WndBase* wnd = Ui().GetWnd(ui);
        ASSERT_NE(wnd, nullptr);
        engine::GameObject* go = wnd->gameObject()->FindChild(path);
        ASSERT_NE(go, nullptr) << path;
        const engine::Vec3 at = go->transform()->position();
        engine::Input::ClickAtCanvas({at.x, at.y});
        Frames(1);
    }
    static bool Active(eUi ui, const std::string& path) {
        // A missing path counts as not active, the same as a hidden part.
        engine::GameObject* go = Ui().GetWnd(ui)->gameObject()->FindChild(path);
        return go && go->activeInHierarchy();
    }
    // Opens the chest of the window and waits for its tiles.
    static void Open(eUi ui) {
        Press(ui, "Panel/btnOpen");
        // The wait lets the opening play out, so that the claim and video buttons can take the
        // next press.
        Frames(100);
    }

    FakeVideo video;
};

// One chest row and what opening it must change. The amounts are increases over the values before
// the opening, already doubled where the video is watched.
struct StarCase {
    const char* name;
    int row;
    bool watchVideo;
    double coins;  // credited
    int food, restartItems;
    // Equal bounds name one fixed successor; different bounds mean that the next row is drawn at
    // random and only its range can be checked.
    int nextMin, nextMax;  // the next chest row
};

// GoogleTest finds this overload by the argument's type and prints the row's name when a test
// fails, instead of the raw bytes of the struct.
void PrintTo(const StarCase& c, std::ostream* os) {
    *os << c.name;
}

class StarChestPrizes : public ChestsTest, public ::testing::WithParamInterface<StarCase> {};

// The shipped rows: 1 holds 80 coins and 3 food; 2 holds 100 coins, 3 food and a restart item;
// 20 is the last, so the next is drawn from 11 to 20.
TEST_P(StarChestPrizes, OpeningPaysTheRowOnceAfterTheWindowClosesAndMovesToTheNextChest) {
    const StarCase& c = GetParam();
    Boot();
    video.Ready();
    // Set in the live record after the boot, so that one saved player serves for each row.
    User().CurStarBoxID = c.row;
    const double coins = User().Coin;
    const int food = User().FishFoodNum, items = User().RestartItemNum;

    Ui().ShowWnd(eUi_starBoxWnd);
    Open(eUi_starBoxWnd);
    // Opening settles the chest at once: the stars are spent and the next row is chosen. Only the
    // payment waits for the window to close.
    EXPECT_EQ(User().CurStar, 0);
    EXPECT_GE(User().CurStarBoxID, c.nextMin);
    EXPECT_LE(User().CurStarBoxID, c.nextMax);
    EXPECT_EQ(User().Coin, coins) << "nothing is paid before the window closes";
    // Both ways out lead to a payment, but the video doubles it. The claim button is pressed again
    // afterwards in both cases, to catch a second payment.
    if (c.watchVideo) {
        ASSERT_TRUE(Active(eUi_starBoxWnd, "Panel/btnAD"));
        Press(eUi_starBoxWnd, "Panel/btnAD");
        video.Watch();
    } else {
        Press(eUi_starBoxWnd, "Panel/btnClaim");
    }
    Press(eUi_starBoxWnd, "Panel/btnClaim");  // again, during the fade
    Frames(60);
    EXPECT_FALSE(Shown(eUi_starBoxWnd));
    // Row 2 with the video: 100 coins become 200 and 3 food become 6, while the restart item stays
    // at 1.
    EXPECT_DOUBLE_EQ(User().Coin, coins + c.coins);
    EXPECT_EQ(User().FishFoodNum, food + c.food);
    EXPECT_EQ(User().RestartItemNum, items + c.restartItems);
    // No claim may be left over, or the next start would pay the chest a second time.
    EXPECT_FALSE(ChestReward::Pending());
}

// Covers a plain row, a doubled row, the step from 10 to 11 and the last row. Row 20 is doubled
// here, so 600 coins and 10 food stand for 300 and 5 in the table. The names become part of the
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, StarChestPrizes,
                         ::testing::Values(StarCase{"row1_collected", 1, false, 80, 3, 0, 2, 2},
                                           StarCase{"row2_doubled_but_not_its_restart_item", 2, true, 200, 6,
                                                    1, 3, 3},
                                           StarCase{"row10_then_row11", 10, false, 260, 5, 1, 11, 11},
                                           StarCase{"row20_draws_again", 20, true, 600, 10, 1, 11, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestsTest, AStarChestPaysNothingUntilOpenedAndOpensOnceWhateverIsPressed) {
    Boot();
    const double coins = User().Coin;
    Ui().ShowWnd(eUi_starBoxWnd);
    // The collect button is not there before opening; a close without opening pays nothing.
    EXPECT_FALSE(Active(eUi_starBoxWnd, "Panel/btnClaim"));
    // Closing an unopened chest must change nothing: coins, stars and row all stay, so the same
    // chest can be shown again below.
    Ui().HideWnd(eUi_starBoxWnd);
    Frames(30);
    EXPECT_EQ(User().Coin, coins);
    EXPECT_EQ(User().CurStarBoxID, 1);
    EXPECT_EQ(User().CurStar, 3);

    Ui().ShowWnd(eUi_starBoxWnd);
    Press(eUi_starBoxWnd, "Panel/btnOpen");
    // The second press comes one frame after the first, while the chest is opening. If it opened
    // again, the row would go from 1 to 3 and not to 2.
    Press(eUi_starBoxWnd, "Panel/btnOpen");
    Frames(100);
    EXPECT_EQ(User().CurStarBoxID, 2) << "one opening, one row";
    // Closed by the back key after opening: paid once all the same.
    Ui().HideWnd(eUi_starBoxWnd);
    Frames(30);
    EXPECT_EQ(User().Coin, coins + 80);
    // The counter follows showings, not openings: the window was shown twice and the chest opened
    // once.
    EXPECT_EQ(ClientManager::Instance()->StarBoxLimitData().num, 2) << "every showing counts";
}

TEST_F(ChestsTest, AVideoThatEndsAfterItsWindowClosedPaysNothing) {
    Boot();
    video.Ready();
    const double coins = User().Coin;
    Ui().ShowWnd(eUi_starBoxWnd);
    Open(eUi_starBoxWnd);
    Press(eUi_starBoxWnd, "Panel/btnAD");
    Ui().HideWnd(eUi_starBoxWnd);  // the window goes while the video plays over it
    Frames(60);
    ASSERT_FALSE(Shown(eUi_starBoxWnd));
    // The close has already paid the single amount of row 1, so the late end of the video has
    // nothing left to double.
    EXPECT_EQ(User().Coin, coins + 80);
    // Read after the close and before the video ends, so that the last check sees whether the late
    // report was counted.
    const int watched = ClientManager::Instance()->AdsMethodsData().StarBoxDouble.num;
    video.Watch();
    Frames(30);
    EXPECT_EQ(User().Coin, coins + 80);
    EXPECT_EQ(ClientManager::Instance()->AdsMethodsData().StarBoxDouble.num, watched);
}

TEST_F(ChestsTest, ALevelChestRemovesExactlyTheChestItOpenedAndPaysItOnce) {
    Boot();
    // Both baselines are taken before the first chest. The coin total is compared only after the
    // second one, which also shows that the decoration chest paid no coins.
    const size_t decorations = ClientManager::Instance()->ArchitectureDataDict().size();
    const double coins = User().Coin;
    // Chest 2 holds decoration 101.
    Ui().ShowWnd(eUi_levelBoxWnd);
    EXPECT_TRUE(Active(eUi_levelBoxWnd, "Panel/BoxClose"));
    Press(eUi_levelBoxWnd, "Panel/btnOpen");
    Press(eUi_levelBoxWnd, "Panel/btnOpen");
    Frames(100);
    // The queue is [2,1] and the front chest is opened, so only 1 is left. It leaves the queue at
    // the opening, before the claim is pressed.
    EXPECT_EQ(User().LevelBoxIDs, std::vector<int>{1});
    auto* home = Ui().GetWnd<MainWnd>(eUi_mainWnd);
    EXPECT_TRUE(home->btnLevelBoxOpen->gameObject()->activeSelf()) << "one chest still waits";
    Press(eUi_levelBoxWnd, "Panel/btnClaim");
    Press(eUi_levelBoxWnd, "Panel/btnClaim");
    Frames(60);
    EXPECT_FALSE(Shown(eUi_levelBoxWnd));
    ASSERT_EQ(ClientManager::Instance()->ArchitectureDataDict().size(), decorations + 1);
    // The last entry of the dictionary is the decoration just added.
    EXPECT_EQ(ClientManager::Instance()->ArchitectureDataDict().rbegin()->second.id, 101);

    // Chest 1 holds 60 coins.
    Ui().ShowWnd(eUi_levelBoxWnd);
    Open(eUi_levelBoxWnd);
    Press(eUi_levelBoxWnd, "Panel/btnClaim");
    Press(eUi_levelBoxWnd, "Panel/btnClaim");
    Frames(60);
    EXPECT_TRUE(User().LevelBoxIDs.empty());
    EXPECT_EQ(User().Coin, coins + 60);
    // With the queue empty, the home screen swaps its open-chest button for the closed one.
    EXPECT_FALSE(home->btnLevelBoxOpen->gameObject()->activeSelf());
    EXPECT_TRUE(home->btnLevelBoxClose->gameObject()->activeSelf());
}

TEST_F(ChestsTest, ATankChestAddsTheTankOnceAndClosesWhenItsTileLands) {
    // Replaces the player from SetUp with one whose only waiting chest is 11, which holds tank 2.
    engine::PlayerPrefs::SetString(
        "UserData", R"({"GuideStep":999,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"LevelBoxIDs":[11]})");
    Boot();
    Ui().ShowWnd(eUi_levelBoxWnd);
    auto* wnd = Ui().GetWnd<LevelBoxWnd>(eUi_levelBoxWnd);
    EXPECT_TRUE(wnd->BoxCloseScene->activeSelf()) << "the tank chest's art";
    // The art is checked through the window's fields because the tank chest's object is itself
    // named BoxClose, so the name alone does not tell the two apart.
    EXPECT_EQ(wnd->BoxCloseScene->name(), "BoxClose");
    EXPECT_FALSE(wnd->BoxClose->activeSelf());
    Open(eUi_levelBoxWnd);
    Press(eUi_levelBoxWnd, "Panel/btnClaim");
    Press(eUi_levelBoxWnd, "Panel/btnClaim");
    // The tank is recorded as soon as the claim is pressed, not when the tile lands. The saved
    // player lists no tanks, so 1 is the one a player starts with and 2 comes from the chest.
    EXPECT_EQ(User().SceneIDs, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Shown(eUi_levelBoxWnd)) << "the tile is still flying";
    // Time for the tile to land, which is what closes the window. The list is checked again
    // afterwards, because the landing must not add the tank a second time.
    Frames(120);
    EXPECT_FALSE(Shown(eUi_levelBoxWnd));
    EXPECT_EQ(User().SceneIDs, (std::vector<int>{1, 2}));
}

TEST_F(ChestsTest, AChestOpenedByARunThatWasKilledPaysOnceAtTheNextStart) {
    Boot();
    const double coins = User().Coin;
    Ui().ShowWnd(eUi_levelBoxWnd);
    Press(eUi_levelBoxWnd, "Panel/btnOpen");  // chest 2, a decoration; killed before collect
    KillAndRestart();
    // Chest 2 is out of the queue although it was never claimed, so its decoration must have been
    // paid by the new start; otherwise it would be lost.
    EXPECT_EQ(User().LevelBoxIDs, std::vector<int>{1});
    ASSERT_EQ(ClientManager::Instance()->ArchitectureDataDict().size(), 1u);
    Ui().ShowWnd(eUi_starBoxWnd);
    Open(eUi_starBoxWnd);
    KillAndRestart();
    EXPECT_EQ(User().Coin, coins + 80);
    EXPECT_EQ(User().CurStarBoxID, 2);
    // A further restart with nothing opened in between: the settled claims must be gone from the
    // save, or coins and decoration would be paid again.
    KillAndRestart();
    EXPECT_EQ(User().Coin, coins + 80);
    EXPECT_EQ(ClientManager::Instance()->ArchitectureDataDict().size(), 1u);
}

// A saved claim pays at most what its chest's row gives: star chest 1 holds 80 coins and 3
// food, so a claim of a million food pays 3 and a decoration the row lacks pays nothing.
TEST_F(ChestsTest, ASavedClaimPaysAtMostWhatItsChestsRowGives) {
    const std::string claim =
        R"({"boxType":6,"id":1,"prizeTypes":[0,4,8],"prizeIDs":[0,0,101],"prizeNums":[80.0,1000000.0,1.0],)"
        R"("isWatchAD":1})";
    // Stored before the boot, because a claim left by an earlier run is paid during the start.
    engine::PlayerPrefs::SetString(ChestReward::kSaveKey, claim);
    Boot();
    EXPECT_EQ(User().Coin, 100 + 80);
    // The claim says that the video was watched, yet the player gets the single amounts of the
    // row, 80 coins and 3 food.
    EXPECT_EQ(User().FishFoodNum, 3);
    EXPECT_TRUE(ClientManager::Instance()->ArchitectureDataDict().empty());
    // The refused text is kept unchanged under a separate key, while the claim itself is no longer
    // pending.
    EXPECT_EQ(engine::PlayerPrefs::GetString(GameSaveData::CorruptKey(ChestReward::kSaveKey)), claim);
    EXPECT_FALSE(ChestReward::Pending());
}

TEST_F(ChestsTest, TheTankCollectionPaysTanksAsTanksAndAChestWithoutOneStillLeavesTheQueue) {
    engine::PlayerPrefs::SetString(
        "UserData",
        R"({"GuideStep":999,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"LevelBoxIDs":[2,11]})");
    Boot();
    // The first round opens chest 2, which has no tank: it leaves the queue and pays nothing. The
    // second opens chest 11 and adds tank 2, so the tanks end as 1 and 2.
    for (int i = 0; i < 2; ++i) {
        Ui().ShowWnd(eUi_sceneCollectWnd);
        Open(eUi_sceneCollectWnd);
        Press(eUi_sceneCollectWnd, "Panel/btnClaim");
        Frames(10);
    }
    EXPECT_TRUE(User().LevelBoxIDs.empty());
    EXPECT_EQ(User().SceneIDs, (std::vector<int>{1, 2}));
    EXPECT_TRUE(ClientManager::Instance()->ArchitectureDataDict().empty()) << "no decoration from a tank id";
}

// A chest id with no row in the table cannot be shown: it leaves the queue (saved) and the
// chests after it still open; a window asked to show no chest closes instead of locking in.
TEST_F(ChestsTest, AQueuedChestWithNoTableRowLeavesTheQueueAndTheRestStillOpen) {
    engine::PlayerPrefs::SetString(
        "UserData",
        R"({"GuideStep":999,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"LevelBoxIDs":[999,2,998,1]})");
    Boot();
    // The start drops 999 and 998 and keeps the other two in their order.
    EXPECT_EQ(User().LevelBoxIDs, (std::vector<int>{2, 1}));
    // The restart reads the queue from the save, which shows that the shortened list was written
    // and not just held in memory.
    KillAndRestart();
    EXPECT_EQ(User().LevelBoxIDs, (std::vector<int>{2, 1}));
    Ui().ShowWnd(eUi_levelBoxWnd);
    Open(eUi_levelBoxWnd);
    Press(eUi_levelBoxWnd, "Panel/btnClaim");
    Frames(60);
    EXPECT_EQ(User().LevelBoxIDs, std::vector<int>{1});
    for (eUi ui : {eUi_levelBoxWnd, eUi_sceneCollectWnd}) {
        // Put straight into the live record, past the cleaning at the start, so that the window
        // itself has to drop the chest and close.
        User().LevelBoxIDs = {997};
        Ui().ShowWnd(ui);
        Frames(30);
        EXPECT_FALSE(Shown(ui)) << ui;
        EXPECT_TRUE(User().LevelBoxIDs.empty());
    }
}

TEST_F(ChestsTest, TheInformationPopupExplainsEachKind) {
    Boot();
    // A std::string and not a char pointer, because the value is handed over in a std::any, which
    // keeps the exact type.
    struct Case {
        std::string kind;
        int number;
        const char* title;
        const char* tips;
    };
    for (const Case& c :
         {Case{"levelBox", 12, "Level Chest", "Reach level 12 to earn the next level chest."},
          Case{"starBox", 0, "Star Chest", "Win deals to collect 3 stars and open the star chest."},
          Case{"fishLock", 13, "Goldfish", "Unlocks at level 13"},
          Case{"sceneLock", 26, "Sunny Lagoon", "Unlocks at level 26"}}) {
        SCOPED_TRACE(c.kind);
        Ui().ShowWnd(eUi_boxTipsWnd, std::vector<std::any>{c.kind, c.number});
        auto* wnd = Ui().GetWnd<BoxTipsWnd>(eUi_boxTipsWnd);
        EXPECT_EQ(wnd->txtTitle->text(), c.title);
        EXPECT_EQ(wnd->txtTips->text(), c.tips);
        // Only the fish and tank kinds show a picture, each in its own holder; the fish kind also
        // creates a fish object, which must be gone after the close.
        EXPECT_EQ(wnd->fishGo->activeSelf(), c.kind == "fishLock");
        EXPECT_EQ(wnd->sceneGo->activeSelf(), c.kind == "sceneLock");
        EXPECT_EQ(wnd->mFish != nullptr, c.kind == "fishLock");
        // The star chest popup is closed with the close button and the others with the confirm
        // button, so both ways out are used.
        Press(eUi_boxTipsWnd, c.kind == "starBox" ? "Panel/btnClose" : "Panel/btnAck");
        Frames(10);
        EXPECT_FALSE(Shown(eUi_boxTipsWnd));
        // The window object outlives its closing, so its fields can still be read here.
        EXPECT_EQ(wnd->mFish, nullptr);
    }
}

TEST_F(ChestsTest, TheUnlockPopupShowsOneFishAtATimeAndClosesAfterItsFlight) {
    Boot();
    auto* wnd = Ui().GetWnd<LevelUpTipsWnd>(eUi_levelUpTipsWnd);
    Ui().ShowWnd(eUi_levelUpTipsWnd, std::vector<std::any>{5});
    // The window is shown again only five frames after this, so the fish of the first showing
    // could still be there if the close left it behind.
    Ui().HideWnd(eUi_levelUpTipsWnd);
    Frames(5);
    Ui().ShowWnd(eUi_levelUpTipsWnd, std::vector<std::any>{1});
    EXPECT_EQ(wnd->middleTrans->childCount(), 1u) << "the earlier fish is gone";
    EXPECT_EQ(wnd->mID, 1);
    Press(eUi_levelUpTipsWnd, "Panel/btnAck");
    // The second press falls into the fish's flight and must not start another one or keep the
    // window open.
    Press(eUi_levelUpTipsWnd, "Panel/btnAck");
    Frames(200);
    EXPECT_FALSE(Shown(eUi_levelUpTipsWnd));
    EXPECT_EQ(wnd->middleTrans->childCount(), 0u);
}

// Calendar months across a year end: where the 1st falls, the length, the names.
TEST(CalendarMonths, LayOutTheMonthFromMondayWithItsLengthAndName) {
    // The offset is the number of empty slots before the 1st in a week that starts on Monday.
    // November 2026 starts on a Sunday, so it is 6; February 2027 starts on a Monday, so it is 0.
    struct Case {
        int year, month;
        int totalDays, dayOffset;
        const char* name;
        const char* firstDay;
    };
    // The February rows cover the leap rule: 2028 has 29 days, while 2100 has 28, because a
    // century year is a leap year only when 400 divides it.
    for (const Case& c :
         {Case{2026, 11, 30, 6, "November", "Sunday"}, Case{2026, 12, 31, 1, "December", "Tuesday"},
          Case{2027, 1, 31, 4, "January", "Friday"}, Case{2027, 2, 28, 0, "February", "Monday"},
          Case{2028, 2, 29, 1, "February", "Tuesday"}, Case{2100, 2, 28, 0, "February", "Monday"}}) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        const auto t = FlatCalendar::TimeObj::Of(c.year, c.month, 1);
        EXPECT_EQ(t.totalDays, c.totalDays);
        EXPECT_EQ(t.dayOffset, c.dayOffset);
        EXPECT_EQ(t.dayOfWeek, c.firstDay);
        EXPECT_EQ(FlatCalendar::getMonthStringFromNumber(c.month), c.name);
        // The grid must hold the empty slots as well as the days: November 2026 needs 30 + 6 = 36.
        EXPECT_LE(t.totalDays + t.dayOffset, FlatCalendar::max_day_slots);
    }
    // A number outside the twelve months gives an empty name.
    EXPECT_EQ(FlatCalendar::getMonthStringFromNumber(13), "");
}

class CalendarTest : public ChestsTest {
protected:
    // Places the calendar under the window manager's canvas, so the game must be booted first. The
    // component does its own setup only in initFlatCalendar, which has to follow AddComponent.
    FlatCalendar* Build() {
        engine::GameObject* go = engine::Template::Instantiate(FlatCalendar::kTemplate, Ui().uiCanvas());
        auto* cal = go->AddComponent<FlatCalendar>();
        cal->initFlatCalendar();
        return cal;
    }
    static bool Cup(FlatCalendar* cal, int day) {
        // Slots are numbered from 1 with the empty ones included. January 2027 has an offset of 4,
        // so day 3 is in Slot_7.
        auto* cup = cal->gameObject()->FindChild(
            "Body/Slot_" + std::to_string(day + cal->currentTime.dayOffset) + "/imgCup");
        return cup && cup->activeSelf();
    }
};

TEST_F(CalendarTest, StepsBackOneMonthAcrossTheYearEndAndShowsEachYearsOwnCups) {
    // 2027-01-15, noon.
    engine::ManualWallClock clock(1800014400);
    Boot();
    // The two wins lie in different months and years and on different days, so a cup carried over
    // from the other month would show up.
    ClientManager::Instance()->SetDayChallengeSuc(2026, 12, 24);
    ClientManager::Instance()->SetDayChallengeSuc(2027, 1, 3);
    FlatCalendar* cal = Build();
    int monthChanges = 0;
    cal->setCallback_OnMonthChanged([&](const FlatCalendar::TimeObj&) { ++monthChanges; });
    ASSERT_EQ(cal->currentTime.year, 2027);
    ASSERT_EQ(cal->currentTime.month, 1);
    EXPECT_EQ(cal->currentTime.day, 15);
    EXPECT_TRUE(Cup(cal, 3));
    EXPECT_FALSE(Cup(cal, 24));

    // The calendar covers only this month and the one before it. A step beyond either end leaves
    // the date as it is and does not call the callback.
    cal->evtListener_NextMonth();  // no month after today's
    EXPECT_EQ(cal->currentTime.month, 1);
    cal->evtListener_PreviousMonth();
    EXPECT_EQ(cal->currentTime.year, 2026);
    EXPECT_EQ(cal->currentTime.month, 12);
    EXPECT_TRUE(Cup(cal, 24));
    EXPECT_FALSE(Cup(cal, 3));
    cal->evtListener_PreviousMonth();  // no further back
    EXPECT_EQ(cal->currentTime.month, 12);
    cal->evtListener_NextMonth();
    EXPECT_EQ(cal->currentTime.month, 1);
    cal->evtListener_PreviousMonth();
    cal->evtListener_GoToNowday();
    EXPECT_EQ(cal->currentTime.month, 1);
    EXPECT_EQ(cal->currentTime.day, 15);
    // The three are December, back to January and December again; the two blocked steps add
    // nothing either.
    EXPECT_EQ(monthChanges, 3) << "the today button does not count as a month change";

    // Slots outside the month take no press; a day's press selects it.
    cal->evtListener_DaySelected(1);  // before the 1st (a Friday)
    EXPECT_EQ(cal->currentTime.day, 15);
    // The argument is a slot, not a day: slot 7 less the offset of 4 is January 3, a Sunday, as
    // the 1st is a Friday.
    cal->evtListener_DaySelected(3 + 4);
    EXPECT_EQ(cal->currentTime.day, 3);
    EXPECT_EQ(cal->currentTime.dayOfWeek, "Sunday");
    EXPECT_EQ(cal->gameObject()->FindChild("Footer/Day_Title2")->GetComponent<engine::Text>()->text(),
              "01.03");
}

}  // namespace

// Pictures of every window and popup, at 540x960 and 1280x720, each with the parts that must
// show on it; written when TIDEMOOR_SHOTS names a folder (TIDEMOOR_SHOTS=/tmp/shots
// build/dev/screens_tests --gtest_filter='ChestShots*').
class ChestShots : public Shots<ChestsTest> {
protected:
    // Hides the base method of the same name and calls it by its full name. The two frames let the
    // window just shown be drawn before the picture is taken. A window that is not shown gives a
    // null object to the check of the parts.
    void Shot(const std::string& name, eUi ui, std::vector<std::string> parts) {
        Frames(2);
        Shots<ChestsTest>::Shot(name);
        WndBase* wnd = Ui().SetWnd(ui);
        ExpectOnPicture(wnd ? wnd->gameObject() : nullptr, parts, name);
    }
};

TEST_P(ChestShots, EveryWindow) {
    // The order of the queue matters: 11 holds a tank, 2 a decoration and 1 coins, the order of
    // the names in the loop below.
    engine::PlayerPrefs::SetString("UserData",
                                   R"({"GuideStep":999,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,)"
                                   R"("CurStar":3.0,"CurStarBoxID":2,"LevelBoxIDs":[11,2,1]})");
    // A fixed date keeps the calendar on January 2027, the month of the two wins saved below.
    engine::ManualWallClock clock(1800014400);
    Boot();
    video.Ready();
    ClientManager::Instance()->SetDayChallengeSuc(2027, 1, 3);
    ClientManager::Instance()->SetDayChallengeSuc(2027, 1, 9);
    Ui().ShowWnd(eUi_starBoxWnd);
    Shot("StarBoxWnd-closed", eUi_starBoxWnd, {"Panel/BoxClose", "Panel/btnOpen"});
    Open(eUi_starBoxWnd);
    Shot("StarBoxWnd-open", eUi_starBoxWnd, {"Panel/BoxOpen", "Panel/Title"});
    Ui().HideWnd(eUi_starBoxWnd);
    // The star window has to be gone before the next one is photographed.
    Frames(30);
    for (const char* name : {"tank", "decoration", "coins"}) {
        Ui().ShowWnd(eUi_levelBoxWnd);
        Shot(std::string("LevelBoxWnd-") + name + "-closed", eUi_levelBoxWnd,
             {"Panel/BoxClose", "Panel/btnOpen"});
        Open(eUi_levelBoxWnd);
        Shot(std::string("LevelBoxWnd-") + name + "-open", eUi_levelBoxWnd,
             {"Panel/BoxOpen", "Panel/btnClaim"});
        Press(eUi_levelBoxWnd, "Panel/btnClaim");
        // Long enough for the tank's tile to land and the window to close. The next round then
        // shows the following chest of the queue.
        Frames(120);
    }
    // The loop above has emptied the queue, so the collection window needs a new chest to show.
    ClientManager::Instance()->UserData().LevelBoxIDs = {25};
    Ui().ShowWnd(eUi_sceneCollectWnd);
    Open(eUi_sceneCollectWnd);
    Shot("SceneCollectWnd-open", eUi_sceneCollectWnd, {"Panel/BoxOpen", "Panel/btnClaim"});
    Ui().HideWnd(eUi_sceneCollectWnd);
    Ui().ShowWnd(eUi_giftBoxWnd);
    Shot("GiftBoxWnd", eUi_giftBoxWnd, {"Panel/Box", "Panel/btnCollect"});
    Ui().HideWnd(eUi_giftBoxWnd);
    Ui().ShowWnd(eUi_levelUpTipsWnd, std::vector<std::any>{6});
    Shot("LevelUpTipsWnd", eUi_levelUpTipsWnd, {"Panel/txtName", "Panel/btnAck"});
    Ui().HideWnd(eUi_levelUpTipsWnd);
    for (auto [kind, n] : std::vector<std::pair<std::string, int>>{
             {"levelBox", 12}, {"starBox", 0}, {"fishLock", 13}, {"sceneLock", 26}}) {
        Ui().ShowWnd(eUi_boxTipsWnd, std::vector<std::any>{kind, n});
        Shot("BoxTipsWnd-" + kind, eUi_boxTipsWnd, {"Panel/Title", "Panel/txtTips"});
        Ui().HideWnd(eUi_boxTipsWnd);
        // Lets the popup close before the next kind opens in the same window.
        Frames(2);
    }
    Ui().ShowWnd(eUi_levelComingSoonWnd);
    Shot("LevelComingSoonWnd", eUi_levelComingSoonWnd, {"Panel/Icon", "Panel/txtTips"});
    Ui().HideWnd(eUi_levelComingSoonWnd);
    // The calendar has no window of its own here, so it is created from its template, photographed
    // with the base method and checked as an object.
    engine::GameObject* go = engine::Template::Instantiate(FlatCalendar::kTemplate, Ui().uiCanvas());
    go->AddComponent<FlatCalendar>()->initFlatCalendar();
    Frames(2);
    Shots<ChestsTest>::Shot("FlatCalendar");
    EXPECT_TRUE(OnPicture(go, 0.3));
}

// Runs the whole tour once in portrait and once in landscape; the size becomes the test's name,
// such as 540x960.
INSTANTIATE_TEST_SUITE_P(Sizes, ChestShots, ::testing::Values(ShotSize{540, 960}, ShotSize{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });
