// The player-state hub: records saved at once and read back by the next start, unreadable
// records set aside, uids that never collide, cups per year and month, and the two daily
// roll-overs on a clock the test sets.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "framework/GameSaveData.h"
#include "framework/Helper.h"
#include "tests/data/DataTestSupport.h"

namespace {

// Noon is the default hour, so a case that gives only a date stays clear of the roll-overs at
// midnight and at four.
int64_t At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
    return Helper::CalendarSeconds(engine::LocalDateTime{y, mo, d, h, mi, s});
}

// Every start in a case shares one clock and one store, so a case is a series of starts at chosen
// moments. Records a case writes to PlayerPrefs before StartAt are what that Init reads.
class ClientTest : public DataTest {
protected:
    // The first call creates the clock and later calls only move it. A failed ASSERT_TRUE here
    // marks the case as failed but leaves just this helper; the case's own body goes on.
    void StartAt(int64_t unixSeconds) {
        if (!mClock) mClock = std::make_unique<engine::ManualWallClock>(unixSeconds, 0);
        mClock->Set(unixSeconds);
        ASSERT_TRUE(Run(Client().Init()));
    }
    // Another process start on the same store at a later moment.
    void RestartAt(int64_t unixSeconds) {
        Restart();
        StartAt(unixSeconds);
    }
    void TearDown() override {
        mClock.reset();
        DataTest::TearDown();
    }
    // A missing key reads as "", so cases that check for absence ask HasKey instead.
    static std::string Stored(const char* key) { return engine::PlayerPrefs::GetString(key, ""); }

    std::unique_ptr<engine::ManualWallClock> mClock;
};

TEST_F(ClientTest, AFirstStartIsANewPlayerAndWritesOnlyTheDailyCounters) {
    StartAt(At(2026, 5, 10));
    const UserData& u = Client().UserData();
    EXPECT_EQ(u.isNewPlayer, 1);
    EXPECT_EQ(u.isShowNewPlayerWnd, 1);
    EXPECT_EQ(u.Level, 1);
    EXPECT_EQ(u.SceneIDs, std::vector<int>{1});
    EXPECT_EQ(u.CurSceneID, 1);
    EXPECT_EQ(u.CurStarBoxID, 1);
    EXPECT_EQ(u.GuideStep, 0);
    // A new player exists only in memory until something saves the record; the start alone must
    // not write it.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(SaveDataDefine::UserData));
    EXPECT_EQ(Client().AdsMethodsData().dayNum, 1);
    // The start was at noon, yet the saved date is midnight: only the day is kept.
    EXPECT_EQ(FormatSaveDate(Client().AdsMethodsData().date), "05/10/2026 00:00:00");
    EXPECT_EQ(Stored(SaveDataDefine::StarBoxLimitData), "{\"date\":\"05/10/2026 00:00:00\",\"num\":0}");
    // Each offer has its own counter, so raising one must not show up in another.
    Client().AdsMethodsData().HomeFreeCoin.num += 1;
    EXPECT_EQ(Client().AdsMethodsData().PauseCoin.num, 0);
}

TEST_F(ClientTest, EveryRecordSurvivesARestartEvenAfterAKill) {
    StartAt(At(2026, 5, 10));
    auto& u = Client().UserData();
    Client().AddCoin(-2.9);
    // Members set directly, like this one, have no saving call of their own and rely on
    // SaveUserData further down.
    u.Exp = 4.5;
    Client().AddStar(3);
    Client().AddFishFood(7);
    Client().AddRestarItem(2);
    Client().AddScene(3);
    Client().SetScene(3);
    u.CurStarBoxID = 12;
    u.LevelBoxIDs = {4, 4, 9};
    Client().AddBuyFishCount(150);
    Client().SetNewOld(1);
    u.GuideStep = 2;
    u.isUsedHelpMagic = 1;
    u.isGetLevelUpReward = 1;
    Client().SetDayChallengeSuc(5, 3);
    Client().SaveUserData();
    Client().SettingData().sound = 0;
    Client().SettingData().skin.cardBack = "Card-Back-BG-07";
    Client().SetDraw3Data(1);
    Client().SetLeftHandData(1);
    // The fish is added after SetScene(3), which is why it is expected in scene 3 after the
    // restart.
    Run(Client().AddFish(6));
    Client().FishDataDict().begin()->second.hunger = 4;
    Client().SaveFishData();
    Client().AdsMethodsData().LevelDouble = {2, 1};
    Client().SaveAdsMethodsData();
    Client().StarBoxLimitData().num = 2;
    Client().SaveStarLimitData();
    // Kept to show that the next start leaves the stored player text exactly as it was, character
    // for character.
    const std::string userText = Stored(SaveDataDefine::UserData);

    RestartAt(At(2026, 5, 10, 18));  // the kill drops only what was never flushed
    const UserData& r = Client().UserData();
    EXPECT_EQ(r.isNewPlayer, 0);
    EXPECT_EQ(r.isShowNewPlayerWnd, 0);
    EXPECT_DOUBLE_EQ(r.Coin, 20.0 - 2.9);
    EXPECT_EQ(r.Exp, 4.5);
    // AddStar(3) raises both the total and the current stars.
    EXPECT_EQ(r.Star, 3);
    EXPECT_EQ(r.CurStar, 3);
    EXPECT_EQ(r.FishFoodNum, 7);
    EXPECT_EQ(r.RestartItemNum, 2);
    EXPECT_EQ(r.SceneIDs, (std::vector<int>{1, 3}));
    EXPECT_EQ(r.CurSceneID, 3);
    EXPECT_EQ(r.CurStarBoxID, 12);
    EXPECT_EQ(r.LevelBoxIDs, (std::vector<int>{4, 4, 9}));  // a chest granted twice stays twice
    EXPECT_EQ(Client().GetBuyFishCount(150), 1);            // any fish id, not only 1 to 99
    EXPECT_EQ(r.PlayerNewOld, 1);
    EXPECT_EQ(r.GuideStep, 2);
    EXPECT_EQ(r.isUsedHelpMagic, 1);
    EXPECT_EQ(r.isGetLevelUpReward, 1);
    EXPECT_TRUE(Client().CheckDailyChallenge(5, 3));
    EXPECT_EQ(Stored(SaveDataDefine::UserData), userText);
    EXPECT_EQ(Client().SettingData().sound, 0);
    EXPECT_EQ(Client().SettingData().draw3, 1);
    EXPECT_EQ(Client().SettingData().leftHand, 1);
    EXPECT_EQ(Client().SettingData().skin.cardBack, "Card-Back-BG-07");
    ASSERT_EQ(Client().FishDataDict().size(), 1u);
    const FishData& f = Client().FishDataDict().begin()->second;
    EXPECT_EQ(f.id, 6);
    EXPECT_EQ(f.hunger, 4);
    EXPECT_EQ(f.sceneID, 3);
    // A new fish has its uid text as both its feeding time and its name until something changes
    // them.
    EXPECT_EQ(f.eatTime, f.uid);
    EXPECT_EQ(f.name, f.uid);
    EXPECT_EQ(Client().AdsMethodsData().LevelDouble.num, 2);  // same day: counters kept
    EXPECT_EQ(Client().StarBoxLimitData().num, 2);
}

TEST_F(ClientTest, TheSavedPlayerRecordWritesDoublesWithAPoint) {
    StartAt(At(2026, 5, 10));
    Client().SaveUserData();
    const std::string text = Stored(SaveDataDefine::UserData);
    // rfind from position 0 is a test for a prefix. It fixes the order of the first members as
    // well as the form of the numbers: 20.0, not 20.
    EXPECT_EQ(text.rfind("{\"Coin\":20.0,\"Level\":1,\"Exp\":0.0,", 0), 0u) << text;
}

TEST_F(ClientTest, SavedListsAndMapsLoadByTheirRules) {
    engine::PlayerPrefs::SetString(
        SaveDataDefine::UserData,
        R"({"Coin":"55","Level":"x","SceneIDs":[2,2,"3"],"LevelBoxIDs":[5,5,7],"isNewPlayer":1,)"
        R"("buyFishCount":{"3":2,"150":1,"x":4},"CurMonthCups":{"13":{"1":1},"2":{"0":1,"31":1}}})");
    StartAt(At(2026, 5, 10));
    const UserData& u = Client().UserData();
    // A number saved in quotes still loads, while the "x" given for Level does not.
    EXPECT_EQ(u.Coin, 55);
    EXPECT_EQ(u.Level, 1);  // unparsable scalars keep their defaults
    // The text says 1, but having a stored record at all makes the player no longer new.
    EXPECT_EQ(u.isNewPlayer, 0);
    // The saved list is added to the default {1} without repeats: 2, 2 and "3" give {1, 2, 3}.
    // Chest ids differ, as their repeats are kept.
    EXPECT_EQ(u.SceneIDs, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(u.LevelBoxIDs, (std::vector<int>{5, 5, 7}));
    // The key "x" is no fish id and is dropped. In the cups, month 13 and day 0 go the same way,
    // but day 31 of month 2 stays: days are not held to the month's real length.
    EXPECT_EQ(u.buyFishCount, (std::map<int, int>{{3, 2}, {150, 1}}));
    // Cups saved without a year belong to the shown month of that number.
    EXPECT_EQ(u.CurMonthCups, (std::map<int, std::map<int, int>>{{202602, {{31, 1}}}}));
    // Two saved and five more would make 7, but the count reads 4, its ceiling. A fish never
    // bought reads 0.
    for (int i = 0; i < 5; ++i) Client().AddBuyFishCount(3);
    EXPECT_EQ(Client().GetBuyFishCount(3), 4);
    EXPECT_EQ(Client().GetBuyFishCount(8), 0);
}

TEST_F(ClientTest, CupsAreKeptPerYearAndMonthAndTheCalendarsTwoMonthsSurviveANewMonth) {
    StartAt(At(2026, 5, 28));
    // The month and day form takes its year from the clock, so these three cups belong to March,
    // April and May 2026.
    Client().SetDayChallengeSuc(3, 1);
    Client().SetDayChallengeSuc(4, 30);
    Client().SetDayChallengeSuc(5, 28);
    mClock->Set(At(2026, 6, 1));
    // Storing June's cup drops all but June and the month before it, so May's is still found while
    // March's and April's are gone.
    Client().SetDayChallengeSuc(6, 1);  // the first cup of a new month
    EXPECT_TRUE(Client().CheckDailyChallenge(6, 1));
    EXPECT_TRUE(Client().CheckDailyChallenge(5, 28)) << "last month is still on the calendar";
    EXPECT_FALSE(Client().CheckDailyChallenge(3, 1));
    EXPECT_FALSE(Client().CheckDailyChallenge(2026, 4, 30));
    // In January the month before is last year's December, not this year's.
    mClock->Set(At(2027, 1, 2));
    // With the clock in January 2027, month 12 means December 2026; the check that names the year
    // confirms it.
    Client().SetDayChallengeSuc(12, 31);
    EXPECT_TRUE(Client().CheckDailyChallenge(2026, 12, 31));
    EXPECT_TRUE(Client().CheckDailyChallenge(12, 31));
    // Only the clock moves here and nothing is saved, so the cup of December 2026 is still stored.
    // Month 12 now means December 2027, which has no cup.
    mClock->Set(At(2027, 12, 5));
    EXPECT_FALSE(Client().CheckDailyChallenge(12, 31)) << "a year later the same day is another cup";
    // Back in January the same question finds the old cup again, which shows that it was read
    // differently and not deleted.
    RestartAt(At(2027, 1, 3));
    EXPECT_TRUE(Client().CheckDailyChallenge(12, 31));
}

TEST_F(ClientTest, AnUnreadableRecordStartsFromDefaultsBesideTheGoodOnes) {
    StartAt(At(2026, 5, 10));
    Client().AddCoin(100);
    Run(Client().AddFish(2));
    Restart();
    const struct {
        const char* key;
        const char* text;
    } bad[] = {{SaveDataDefine::SettingData, R"([{"sound":0}])"},
               {SaveDataDefine::ArchitectureData, R"({"1":{"uid":"1","id":101)"},
               {SaveDataDefine::AdsMethodsData, R"("dayNum 4")"},
               {SaveDataDefine::StarBoxLimitData, "{not json"}};
    for (const auto& b : bad) engine::PlayerPrefs::SetString(b.key, b.text);
    engine::PlayerPrefs::Save();
    {
        // The capture covers this start alone, and the log must name each bad record by its key.
        LogCapture log;
        StartAt(At(2026, 5, 10, 13));
        for (const auto& b : bad) EXPECT_TRUE(log.Has(b.key)) << b.key;
    }
    // The start balance of 20 and the 100 added: the player record is untouched by its damaged
    // neighbours.
    EXPECT_EQ(Client().UserData().Coin, 120);
    EXPECT_EQ(Client().FishDataDict().size(), 1u);
    EXPECT_EQ(Client().SettingData().sound, 1);
    EXPECT_TRUE(Client().ArchitectureDataDict().empty());
    EXPECT_EQ(Client().AdsMethodsData().dayNum, 1);
    // The unreadable text is kept unchanged under a second key, so the defaults that replace it
    // destroy nothing.
    for (const auto& b : bad) EXPECT_EQ(Stored(GameSaveData::CorruptKey(b.key).c_str()), b.text) << b.key;

    // An unreadable player record: a fresh player, the text kept aside, nothing else touched.
    Restart();
    engine::PlayerPrefs::SetString(SaveDataDefine::UserData, R"({"SceneIDs":[1,2)");
    StartAt(At(2026, 5, 10, 14));
    EXPECT_EQ(Client().UserData().Coin, 20.0);
    EXPECT_EQ(Client().UserData().isNewPlayer, 1);
    EXPECT_EQ(Client().FishDataDict().size(), 1u);
    // The key is spelled out here, not built with CorruptKey, so a change to the naming would fail
    // this case.
    EXPECT_EQ(Stored("UserData.corrupt"), R"({"SceneIDs":[1,2)");
}

TEST_F(ClientTest, RecordsSavedWithoutSomeMembersLoadWithTheirFallbacks) {
    // The outer key "k1" differs from the uid "100" inside: loaded records stay under their stored
    // key, and the lookups below use it.
    engine::PlayerPrefs::SetString(SaveDataDefine::FishData, R"({"k1":{"uid":"100","id":3}})");
    engine::PlayerPrefs::SetString(
        SaveDataDefine::ArchitectureData,
        R"({"k2":{"uid":"101","id":102,"pos":null},"k3":{"uid":"102","id":103,"pos":[1,2.5,3,9]}})");
    StartAt(At(2026, 5, 10));
    const FishData& f = Client().FishDataDict().at("k1");
    EXPECT_EQ(f.hunger, 0);
    EXPECT_EQ(f.sceneID, 0);
    // A fish saved without a feeding time gets its uid for one, while missing numbers load as 0.
    EXPECT_EQ(f.eatTime, "100");
    const ArchitectureData& a = Client().ArchitectureDataDict().at("k2");
    EXPECT_EQ(a.scale, 0);
    EXPECT_FALSE(a.pos.has_value());
    EXPECT_EQ(a.isScene, 0);
    // Only the first three numbers make the position; the fourth, 9, is ignored.
    EXPECT_EQ(Client().ArchitectureDataDict().at("k3").pos, (std::array<double, 3>{1, 2.5, 3}));
}

TEST_F(ClientTest, ItemsGrantedInOneSecondKeepTheirOwnUids) {
    StartAt(At(2026, 5, 10));
    ASSERT_TRUE(Run(Data().Init()));
    int shown = 0;
    // Hooks are installed as a whole set, so the case takes the current ones, replaces one and
    // puts the set back, leaving the others as they were.
    ClientManagerHooks hooks = ClientManagerSeam::Get();
    hooks.CreateArchitectureByID = [&](int, ArchitectureData&) -> engine::Task<void> {
        ++shown;
        co_return;
    };
    ClientManagerSeam::Install(hooks);
    // A level chest granting two decorations, one of another tank.
    Run(Client().AddArchitecture(101));
    Run(Client().AddArchitecture(201));
    Run(Client().AddFish(1));
    Run(Client().AddFish(1));
    ASSERT_EQ(Client().ArchitectureDataDict().size(), 2u);
    ASSERT_EQ(Client().FishDataDict().size(), 2u);
    // Both decorations are stored, but only the one of the current tank goes through the hook. The
    // other, 201, belongs to tank 2 and waits in its record.
    EXPECT_EQ(shown, 1);
    // The map is ordered by uid, so its last entry is the decoration added last.
    const ArchitectureData& other = Client().ArchitectureDataDict().rbegin()->second;
    EXPECT_EQ(other.sceneID, 2);
    EXPECT_TRUE(other.isInit);
    // An unknown id throws before anything is stored; the count after it must still be 2.
    EXPECT_THROW(Run(Client().AddArchitecture(99999)), std::out_of_range);
    EXPECT_EQ(Client().ArchitectureDataDict().size(), 2u);

    // A restart within the same second still issues greater uids.
    RestartAt(At(2026, 5, 10));
    Run(Client().AddFish(2));
    ASSERT_EQ(Client().FishDataDict().size(), 3u);
    std::set<std::string> uids;
    for (const auto& [key, fish] : Client().FishDataDict()) uids.insert(fish.uid);
    for (const auto& [key, deco] : Client().ArchitectureDataDict()) uids.insert(deco.uid);
    EXPECT_EQ(uids.size(), 5u);
    // With t as the start second, the four items before the restart take t to t+3 and the last
    // fish takes t+4. The uids all have the same number of digits, so the greatest text is also
    // the greatest number.
    EXPECT_EQ(*uids.rbegin(), std::to_string(At(2026, 5, 10) + 4));
}

TEST_F(ClientTest, ChangesRaiseTheirEventsAndReachTheAquariumThroughItsHooks) {
    StartAt(At(2026, 5, 10));
    std::vector<int> coins, bought, sold;
    int feedRefreshes = 0;
    std::optional<bool> isBuy;
    auto t1 = Client().coinChangeEvent.Add([&](int n) { coins.push_back(n); });
    auto t2 = Client().fishBuyEvent.Add([&](int id) {
        bought.push_back(id);
        EXPECT_TRUE(engine::PlayerPrefs::HasKey(SaveDataDefine::FishData)) << "saved before the event";
    });
    auto t3 = Client().fishSellEvent.Add([&](int id) { sold.push_back(id); });
    ClientManagerHooks hooks = ClientManagerSeam::Get();
    hooks.CreateFishByID = [&](int, FishData&, std::optional<bool> buy) -> engine::Task<void> {
        isBuy = buy;
        co_return;
    };
    hooks.OnFishFeed = [&] { ++feedRefreshes; };
    ClientManagerSeam::Install(hooks);
    Client().AddCoin(-2.9);
    Client().AddCoin(5);
    // The event carries whole coins with the fraction cut toward zero, so -2.9 is reported as -2,
    // although the balance itself keeps the fraction.
    EXPECT_EQ(coins, (std::vector<int>{-2, 5}));
    Run(Client().AddFish(4));
    EXPECT_EQ(bought, std::vector<int>{4});
    // The hook gets true for a purchase. FishBackScene below passes no value, and since isBuy
    // holds true by then, finding it empty proves that the hook ran again.
    EXPECT_EQ(isBuy, std::optional<bool>(true));
    const std::string uid = Client().FishDataDict().begin()->first;
    Run(Client().FishBackScene(uid, -1));
    EXPECT_EQ(isBuy, std::nullopt);
    EXPECT_THROW(Run(Client().FishBackScene("nope", 1)), std::out_of_range);
    // FishBackScene throws for an unknown uid, but RemoveFish ignores one: no sale is reported and
    // the feed display is not refreshed.
    Client().RemoveFish("nope");
    EXPECT_TRUE(sold.empty());
    EXPECT_EQ(feedRefreshes, 0);
    Client().RemoveFish(uid);
    // The event names the kind of fish, 4, and not the uid that was removed.
    EXPECT_EQ(sold, std::vector<int>{4});
    EXPECT_EQ(feedRefreshes, 1);
    EXPECT_TRUE(Client().FishDataDict().empty());
}

TEST_F(ClientTest, DaysOfPlayCountCalendarDaysWithAStart) {
    StartAt(At(2026, 5, 10, 23, 50));
    Client().AdsMethodsData().HomeFreeCoin = {2, 3};
    Client().SaveAdsMethodsData();
    RestartAt(At(2026, 5, 10, 23, 59));
    EXPECT_EQ(Client().AdsMethodsData().dayNum, 1);
    EXPECT_EQ(Client().AdsMethodsData().HomeFreeCoin.num, 2);
    // Two minutes after the last start, but on a new date: the day count rises and the daily
    // counters return to 0.
    RestartAt(At(2026, 5, 11, 0, 1));
    EXPECT_EQ(Client().AdsMethodsData().dayNum, 2);
    EXPECT_EQ(Client().AdsMethodsData().HomeFreeCoin.num, 0);
    EXPECT_EQ(Client().AdsMethodsData().HomeFreeCoin.frq, 0);
    RestartAt(At(2026, 5, 14, 9));
    // The start on the 14th makes 3 and not 5, because the days skipped since the 11th had no
    // start.
    EXPECT_EQ(Client().AdsMethodsData().dayNum, 3);
    EXPECT_EQ(FormatSaveDate(Client().AdsMethodsData().date), "05/14/2026 00:00:00");
}

TEST_F(ClientTest, TheStarChestLimitResetsAtFourOnTheNextPlayDay) {
    struct Step {
        int64_t at;
        int numAfter;
    };
    StartAt(At(2026, 5, 10, 10));
    Client().StarBoxLimitData().num = 3;
    Client().SaveStarLimitData();
    // The steps share one store, so their order matters. The 3 saved on 10 May outlives the starts
    // on the 11th and the one a second before four on the 12th; the start at four on the 13th
    // clears it.
    for (const Step& s : {Step{At(2026, 5, 11, 3, 59), 3}, Step{At(2026, 5, 11, 5, 0), 3},
                          Step{At(2026, 5, 12, 3, 59, 59), 3}, Step{At(2026, 5, 13, 4, 0), 0}}) {
        RestartAt(s.at);
        EXPECT_EQ(Client().StarBoxLimitData().num, s.numAfter)
            << FormatSaveDate(engine::WallClock::NowLocal());
    }
    Client().StarBoxLimitData().num = 1;
    Client().SaveStarLimitData();
    RestartAt(At(2026, 5, 14, 4, 0));
    EXPECT_EQ(Client().StarBoxLimitData().num, 0);
}

TEST_F(ClientTest, ClearAllDataStartsANewPlayerAndWipesTheStore) {
    StartAt(At(2026, 5, 10));
    Client().AddCoin(500);
    engine::PlayerPrefs::SetString("GuideToGame", "1");
    Client().ClearAllData();
    EXPECT_EQ(Client().UserData().Coin, 20.0);
    EXPECT_EQ(Client().UserData().isNewPlayer, 1);
    // The whole store is emptied, including keys that are not among the player-state records.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("GuideToGame"));
    // As on a first start, the new player is in memory only and has not been written.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(SaveDataDefine::UserData));
}

}  // namespace

namespace {

// A purchase and a sale each change the balance and the fish records together; a kill at the
// moment the fish shows in the tank (or right after the sale) must find all of it saved.
TEST_F(ClientTest, APurchaseAndASaleAreWholeAfterAKillAtTheirEnd) {
    StartAt(At(2026, 5, 10));
    Client().UserData().Coin = 100;
    Client().UserData().GuideStep = 1;
    Client().SaveUserData();
    ClientManagerHooks hooks = ClientManagerSeam::Get();
    bool killed = false;
    hooks.CreateFishByID = [&](int, FishData&, std::optional<bool>) -> engine::Task<void> {
        // The kill comes inside the hook, so whatever BuyFish had not flushed before calling it
        // would be lost.
        engine::PlayerPrefs::SimulateKill();  // the process dies as the fish appears
        killed = true;
        co_return;
    };
    ClientManagerSeam::Install(hooks);
    // Fish 3 for 60 coins, moving the guide to step 2: the balance of 100 must read 40 after the
    // restart.
    Run(Client().BuyFish(3, 60, 2));
    // Without this the case could pass on an ordinary restart, with the hook and its kill never
    // reached.
    ASSERT_TRUE(killed);
    RestartAt(At(2026, 5, 10, 13));
    const UserData& bought = Client().UserData();
    EXPECT_DOUBLE_EQ(bought.Coin, 40);
    EXPECT_EQ(bought.GuideStep, 2);
    EXPECT_EQ(Client().GetBuyFishCount(3), 1);
    ASSERT_EQ(Client().FishDataDict().size(), 1u);
    // A copy, because the sale removes the record it comes from and the uid is still needed.
    const FishData fish = Client().FishDataDict().begin()->second;
    EXPECT_EQ(fish.id, 3);
    EXPECT_EQ(fish.sceneID, bought.CurSceneID);

    std::vector<int> sold;
    {
        auto token = Client().fishSellEvent.Add([&](int id) { sold.push_back(id); });
        // The unknown uid is skipped and the rest of the sale goes through. The 30 is added once,
        // so 40 becomes 70.
        Client().SellFish({fish.uid, "not a fish"}, 30);
    }
    EXPECT_EQ(sold, std::vector<int>{3});
    // Nothing may be left to flush when SellFish returns, so a kill at this point would lose no
    // part of the sale.
    EXPECT_FALSE(engine::PlayerPrefs::HasPendingChanges());
    RestartAt(At(2026, 5, 10, 14));
    EXPECT_DOUBLE_EQ(Client().UserData().Coin, 70);
    EXPECT_TRUE(Client().FishDataDict().empty());
}

}  // namespace
