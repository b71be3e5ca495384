// Every saved record kind, damaged in each way a file can be: one bad entry or field costs
// only that entry or field (with a log line naming the record and the whole text kept under
// its ".corrupt" key), a missing field takes the new player's value, numbers outside what
// play can reach are refused, and a text that is no record starts that record afresh.
#include <gtest/gtest.h>

#include <functional>

#include "data/DataSetting.h"
#include "data/DataStatistics.h"
#include "data/LevelInfo.h"
#include "framework/GameSaveData.h"
#include "framework/Helper.h"
#include "tests/data/CaseNames.h"
#include "tests/data/DataTestSupport.h"

namespace {

// Plants a text under a preference key, boots on it and checks what was kept and what fell back.
// Each Damage row carries the key, the text and its own check; the one TEST_P body does the
// planting, the boot and the common test of the log line and the kept copy. The builders further
// down make texts too long to write out, and two plain cases close with values at the top of their
// ranges. Dates in the rows are relative to this noon of 10 May 2026, so moving it changes which
// of them count as today.
const int64_t kNoon = Helper::CalendarSeconds(engine::LocalDateTime{2026, 5, 10, 12, 0, 0});

struct Damage {
    const char* name;
    const char* key;
    // Kept as a bare pointer, so a built text must outlive the registered rows; the builders below
    // hold theirs in function statics, which does that.
    const char* text;
    bool damaged;  // logged and kept aside; a missing field is neither
    // Runs after the boot, so it may read the managers and tables; the row itself is made at
    // registration, before there are any managers.
    std::function<void()> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of the bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class SavedRecordDamage : public DataTest, public ::testing::WithParamInterface<Damage> {};

const UserData& User() {
    return ClientManager::Instance()->UserData();
}
double StartCoins() {
    return DataManager::Instance()->GetMiscInfo().StartCoins;
}
const DataStatistics::DataStatisticsSave& Statistics() {
    return DataStatistics::Instance()->dataSave;
}

TEST_P(SavedRecordDamage, CostsOnlyTheDamagedPartAndIsLoggedAndKeptAside) {
    const Damage& d = GetParam();
    engine::ManualWallClock clock(kNoon, 0);
    engine::PlayerPrefs::SetString(d.key, d.text);
    engine::PlayerPrefs::Save();
    LogCapture log;
    Boot();
    // Boot() covers just the client and data managers. The statistics and the card game's switches
    // load when first fetched, so they are fetched here, before the log and the kept copy are
    // looked at.
    DataStatistics::Instance();
    SolitaireReefholm::DataSetting::Instance();
    d.check();
    const std::string named = std::string("saved record '") + d.key + "'";
    if (d.damaged) {
        EXPECT_TRUE(log.Has(named)) << "no log line names " << d.key;
        EXPECT_EQ(engine::PlayerPrefs::GetString(GameSaveData::CorruptKey(d.key), ""), d.text);
    } else {
        EXPECT_FALSE(log.Has(named));
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(GameSaveData::CorruptKey(d.key)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlayerRecord, SavedRecordDamage,
    ::testing::Values(
        Damage{"empty", "UserData", "", true, [] { EXPECT_EQ(User().Coin, StartCoins()); }},
        Damage{"not JSON", "UserData", R"({"Coin":500,"Level")", true,
               [] {
                   // The text breaks off after "Level", so it cannot be parsed and the readable
                   // 500 coins are not rescued: the player counts as new.
                   EXPECT_EQ(User().isNewPlayer, 1);
                   EXPECT_EQ(User().Coin, StartCoins());
               }},
        Damage{"wrong type", "UserData", R"({"Coin":500,"Level":"ten","FishFoodNum":4})", true,
               [] {
                   EXPECT_EQ(User().Coin, 500);
                   // "ten" spells no number, so the level falls back to 1 while its neighbours on
                   // both sides load. A level saved as "7" in a later row does load, though it too
                   // is logged as damage.
                   EXPECT_EQ(User().Level, 1);
                   EXPECT_EQ(User().FishFoodNum, 4);
               }},
        Damage{"bad tank id", "UserData", R"({"Coin":500,"SceneIDs":[2,"two",3,2]})", true,
               [] {
                   // From [2,"two",3,2] the text entry goes, the second 2 is merged, and tank 1 is
                   // added although the save lacks it.
                   EXPECT_EQ(User().SceneIDs, (std::vector<int>{1, 2, 3}));
                   EXPECT_EQ(User().Coin, 500);
               }},
        Damage{"bad chest and cup entries", "UserData",
               R"({"LevelBoxIDs":[5,{},5],"CurMonthCups":{"202605":{"3":1,"4":"x"},"99":{"1":1}},)"
               R"("buyFishCount":{"3":2,"4":-1,"y":1}})",
               true,
               [] {
                   // Chest ids, unlike tank ids, may repeat: only the {} is dropped and both 5s
                   // stay.
                   EXPECT_EQ(User().LevelBoxIDs, (std::vector<int>{5, 5}));
                   // In group 202605 only entry 4 is lost, for its text value; group 99 is refused
                   // as a whole, although its entry 1 is a number.
                   EXPECT_EQ(User().CurMonthCups, (std::map<int, std::map<int, int>>{{202605, {{3, 1}}}}));
                   EXPECT_EQ(User().buyFishCount, (std::map<int, int>{{3, 2}}));
               }},
        Damage{"missing balance", "UserData", R"({"Level":5})", false,
               [] {
                   EXPECT_EQ(User().isNewPlayer, 0);
                   EXPECT_EQ(User().Level, 5);
                   EXPECT_EQ(User().Coin, StartCoins()) << "the new player's balance, not 20";
               }},
        Damage{"balance out of range", "UserData", R"({"Coin":1e308,"Level":3,"Exp":-4})", true,
               [] {
                   // 1e308 is a valid double and parses, so it takes a range check to refuse it;
                   // the fallback is the starting balance, not the nearest limit.
                   EXPECT_EQ(User().Coin, StartCoins());
                   EXPECT_EQ(User().Exp, 0);
                   EXPECT_EQ(User().Level, 3);
               }},
        Damage{"level out of range", "UserData", R"({"Coin":80,"Level":-5,"GuideStep":5000})", true,
               [] {
                   EXPECT_EQ(User().Level, 1);
                   EXPECT_EQ(User().GuideStep, 0);
                   EXPECT_EQ(User().Coin, 80);
               }}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    OwnedItems, SavedRecordDamage,
    ::testing::Values(Damage{"fish not an object", "FishData", R"([{"uid":"1","id":3}])", true,
                             [] { EXPECT_TRUE(ClientManager::Instance()->FishDataDict().empty()); }},
                      Damage{"one bad fish", "FishData",
                             R"({"a":{"uid":"1","id":3},"b":7,"c":{"uid":"3","id":"x"},"d":{"uid":"4"},)"
                             R"("e":{"uid":"5","id":2,"hunger":99}})",
                             true,
                             [] {
                                 const auto& fish = ClientManager::Instance()->FishDataDict();
                                 // Of five entries, b is not an object, c has a text as its id and
                                 // d has no id at all; a and e remain.
                                 ASSERT_EQ(fish.size(), 2u);
                                 EXPECT_EQ(fish.at("a").id, 3);
                                 EXPECT_EQ(fish.at("e").hunger, 0) << "a hunger past the maximum";
                             }},
                      Damage{"bad decoration position", "ArchitectureData",
                             R"({"k":{"uid":"1","id":101,"pos":[1,2],"scale":1},"k2":"x"})", true,
                             [] {
                                 const auto& decorations = ClientManager::Instance()->ArchitectureDataDict();
                                 ASSERT_EQ(decorations.size(), 1u);
                                 // Two numbers do not make a position, so it is left unset instead
                                 // of half filled; the decoration and its scale stay, and the text
                                 // under k2 is dropped.
                                 EXPECT_FALSE(decorations.at("k").pos.has_value());
                                 EXPECT_EQ(decorations.at("k").scale, 1);
                             }}),
    CaseName());

// Two records hold switches: SettingData stores them as 0 or 1, DataSettingSave as JSON booleans.
// In both, a refused switch falls back to on.
INSTANTIATE_TEST_SUITE_P(
    Settings, SavedRecordDamage,
    ::testing::Values(Damage{"skin of the wrong type", "SettingData", R"({"sound":0,"skin":"x"})", true,
                             [] {
                                 EXPECT_EQ(ClientManager::Instance()->SettingData().sound, 0);
                                 EXPECT_EQ(ClientManager::Instance()->SettingData().skin.cardBack,
                                           "Card-Back-BG-01");
                             }},
                      Damage{"switch out of range", "SettingData",
                             R"({"sound":7,"music":1,"skin":{"cardBack":"B"}})", true,
                             [] {
                                 EXPECT_EQ(ClientManager::Instance()->SettingData().sound, 1);
                                 EXPECT_EQ(ClientManager::Instance()->SettingData().music, 1);
                                 EXPECT_EQ(ClientManager::Instance()->SettingData().skin.cardBack, "B");
                             }},
                      Damage{"missing skin", "SettingData", R"({"sound":0})", false,
                             [] { EXPECT_EQ(ClientManager::Instance()->SettingData().sound, 0); }},
                      Damage{"card-game switch of the wrong type", "DataSettingSave",
                             R"({"sound":"yes","music":false,"notification":false})", true,
                             [] {
                                 auto* s = SolitaireReefholm::DataSetting::Instance();
                                 EXPECT_TRUE(s->GetGameSound());
                                 EXPECT_FALSE(s->GetMusic());
                                 EXPECT_FALSE(s->GetNotification());
                             }},
                      Damage{"card-game switches not JSON", "DataSettingSave", "{sound", true,
                             [] { EXPECT_TRUE(SolitaireReefholm::DataSetting::Instance()->GetMusic()); }}),
    CaseName());

// In the days-of-play row two steps meet: 2147483647 is refused and gives way to 1, then the saved
// date, one day before the clock, adds a day, which makes 2.
INSTANTIATE_TEST_SUITE_P(
    DailyCounters, SavedRecordDamage,
    ::testing::Values(Damage{"bad date", "AdsMethodsData",
                             R"({"HomeFreeCoin":{"num":2,"frq":1},"date":"2026-05-10","dayNum":4})", true,
                             [] {
                                 const auto& a = ClientManager::Instance()->AdsMethodsData();
                                 // The date names the same day as the clock, but not in the
                                 // MM/DD/YYYY form the other rows use, so 4 becomes 5 and the
                                 // counter restarts at 0.
                                 EXPECT_EQ(a.dayNum, 5) << "a day it cannot place counts as another day";
                                 EXPECT_EQ(a.HomeFreeCoin.num, 0);
                             }},
                      Damage{"bad counter", "AdsMethodsData",
                             R"({"HomeFreeCoin":{"num":"x","frq":2},"PauseCoin":[],"LevelDouble":{"num":1},)"
                             R"("date":"05/10/2026 00:00:00","dayNum":3})",
                             true,
                             [] {
                                 const auto& a = ClientManager::Instance()->AdsMethodsData();
                                 EXPECT_EQ(a.HomeFreeCoin.num, 0);
                                 EXPECT_EQ(a.HomeFreeCoin.frq, 2);
                                 EXPECT_EQ(a.LevelDouble.num, 1);
                                 // The saved date is today's, so the day stays 3 and the good
                                 // counters are kept; "x" costs num alone and leaves frq at 2.
                                 EXPECT_EQ(a.dayNum, 3);
                             }},
                      Damage{"days of play out of range", "AdsMethodsData",
                             R"({"date":"05/09/2026 00:00:00","dayNum":2147483647})", true,
                             [] { EXPECT_EQ(ClientManager::Instance()->AdsMethodsData().dayNum, 2); }},
                      Damage{"star chests not JSON", "StarBoxLimitData", "{not json", true,
                             [] { EXPECT_EQ(ClientManager::Instance()->StarBoxLimitData().num, 0); }},
                      Damage{"star chests out of range", "StarBoxLimitData",
                             R"({"date":"05/10/2026 00:00:00","num":-3})", true,
                             [] { EXPECT_EQ(ClientManager::Instance()->StarBoxLimitData().num, 0); }}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    PlayStatistics, SavedRecordDamage,
    ::testing::Values(
        Damage{"wrong type", "DataStatistics",
               R"({"roundOrder":"many","playtimes":9,"firstLoginTimestamp":5})", true,
               [] {
                   EXPECT_EQ(Statistics().roundOrder, 0);
                   EXPECT_EQ(Statistics().playtimes, 9);
                   EXPECT_EQ(Statistics().firstLoginTimestamp, 5);
               }},
        Damage{
            "round order out of range", "DataStatistics",
            R"({"roundOrder":-400000000,"playtimes":2147483647,"lastPlayLevelId":12,"lastPlayLevelType":7})",
            true,
            [] {
                EXPECT_EQ(Statistics().roundOrder, 0);
                // A count past the top is refused on loading and becomes 0; it is not cut down to
                // the top, as adding does in the last cases.
                EXPECT_EQ(Statistics().playtimes, 0);
                EXPECT_EQ(Statistics().lastPlayLevelId, 12);
                EXPECT_EQ(Statistics().lastPlayLevelType, KelvaraGame::Define::NORMAL);
            }},
        Damage{"missing first start", "DataStatistics", R"({"roundOrder":4})", true,
               [] {
                   EXPECT_EQ(Statistics().roundOrder, 4);
                   // Unlike a missing balance or skin, a missing first start is logged and kept
                   // aside; the present time takes its place.
                   EXPECT_EQ(Statistics().firstLoginTimestamp, kNoon) << "days of play count from now";
               }},
        Damage{"not JSON", "DataStatistics", "{\"roundOrder\":4", true,
               [] {
                   EXPECT_EQ(Statistics().roundOrder, 0);
                   EXPECT_EQ(Statistics().firstLoginTimestamp, kNoon);
               }}),
    CaseName());

// Records the store can read but the tables cannot stand behind.
std::string ManyEntries(const std::string& member, int n, const std::function<std::string(int)>& entry) {
    std::string t = "\"" + member + "\":";
    // buyFishCount is a JSON object and the other lists are arrays, so for it the entry function
    // must give a "key":value pair.
    const bool object = member == "buyFishCount";
    t += object ? "{" : "[";
    for (int i = 0; i < n; ++i) t += (i ? "," : "") + entry(i);
    return t + (object ? "}" : "]");
}
const std::string& MillionEntryLists() {
    // Three lists of 100000: distinct tank ids from 1, one chest id repeated, and distinct fish
    // ids from 1, so both unknown and repeated entries press against the limits.
    static const std::string text =
        "{\"Coin\":80," + ManyEntries("SceneIDs", 100000, [](int i) { return std::to_string(i + 1); }) + "," +
        ManyEntries("LevelBoxIDs", 100000, [](int) { return std::string("1"); }) + "," +
        ManyEntries("buyFishCount", 100000, [](int i) { return "\"" + std::to_string(i + 1) + "\":1"; }) +
        "}";
    return text;
}
const std::string& CrowdedTank() {
    static const std::string text = [] {
        // Fifty fish in tank 1 under the keys 1000 to 1049, then 9000 with sceneID -1, which does
        // not count towards a tank.
        std::string t = "{";
        for (int i = 0; i < 50; ++i)
            t += (i ? "," : "") + std::string("\"") + std::to_string(1000 + i) + R"(":{"uid":")" +
                 std::to_string(1000 + i) + R"(","id":3,"sceneID":1})";
        return t + R"(,"9000":{"uid":"9000","id":3,"sceneID":-1}})";
    }();
    return text;
}
// 30 copies of decoration 101 and one of a decoration the table lacks.
const std::string& ManyDecorations() {
    static const std::string text = [] {
        std::string t = R"({"999":{"uid":"999","id":999,"sceneID":1})";
        for (int i = 0; i < 30; ++i)
            t += ",\"" + std::to_string(1000 + i) + R"(":{"uid":")" + std::to_string(1000 + i) +
                 R"(","id":101,"sceneID":1})";
        return t + "}";
    }();
    return text;
}
// The shipped levels grant each level chest once.
int DecorationGrants() {
    // Counts the decoration prizes over the level chests; the sum is the most decorations a save
    // may hold.
    int n = 0;
    for (const LevelBoxInfo* chest : DataManager::Instance()->GetLevelBoxAllInfo())
        for (int type : chest->prizeTypes) n += type == eItemType_building;
    return n;
}
int LevelChestGrants() {
    int n = 0;
    for (const LevelInfo* level : DataManager::Instance()->GetLevelAllInfo())
        for (int type : level->prizeTypes) n += type == eItemType_levelBox;
    return n;
}

// Apart from the level saved as text, the shipped tables decide what is refused here. The rows
// need 999 to stay out of the fish and decoration tables, 99 out of the tanks and 777 out of the
// chests.
INSTANTIATE_TEST_SUITE_P(
    AgainstTheTables, SavedRecordDamage,
    ::testing::Values(
        Damage{"fish not in the fish table", "FishData",
               R"({"a":{"uid":"1","id":3,"sceneID":1},"b":{"uid":"2","id":999,"sceneID":1}})", true,
               [] {
                   const auto& fish = ClientManager::Instance()->FishDataDict();
                   ASSERT_EQ(fish.size(), 1u);
                   EXPECT_EQ(fish.count("a"), 1u);
               }},
        Damage{"more fish in a tank than it holds", "FishData", CrowdedTank().c_str(), true,
               [] {
                   const auto& fish = ClientManager::Instance()->FishDataDict();
                   // The tank keeps as many as it holds and the put-away fish comes on top.
                   // fishCount of tank 1 must stay below 50, or nothing would be refused.
                   EXPECT_EQ(fish.size(), DataManager::Instance()->GetSceneInfo(1)->fishCount + 1u);
                   EXPECT_EQ(fish.count("9000"), 1u) << "a fish put away is in no tank";
               }},
        Damage{"a decoration not in the table and more than the chests give", "ArchitectureData",
               ManyDecorations().c_str(), true,
               [] {
                   const auto& decorations = ClientManager::Instance()->ArchitectureDataDict();
                   // The limit is on the total, not per id: copies of 101 may fill the whole
                   // allowance. Equality needs at least as many copies as grants; at five grants
                   // per tank, 30 copies serve six tanks and a seventh would need more.
                   EXPECT_EQ(decorations.size(), static_cast<size_t>(DecorationGrants()));
                   EXPECT_EQ(decorations.count("999"), 0u);
               }},
        Damage{"a shown tank the player does not own", "UserData",
               R"({"Coin":80,"SceneIDs":[2],"CurSceneID":3})", true,
               [] {
                   EXPECT_EQ(User().CurSceneID, 1);
                   EXPECT_EQ(User().SceneIDs, (std::vector<int>{1, 2}));
               }},
        Damage{
            "a tank or chest the tables do not hold", "UserData",
            R"({"Coin":80,"SceneIDs":[2,99],"CurSceneID":99,"LevelBoxIDs":[1,777],"buyFishCount":{"3":1,"999":2}})",
            true,
            [] {
                EXPECT_EQ(User().SceneIDs, (std::vector<int>{1, 2}));
                EXPECT_EQ(User().CurSceneID, 1);
                EXPECT_EQ(User().LevelBoxIDs, (std::vector<int>{1}));
                EXPECT_EQ(User().buyFishCount, (std::map<int, int>{{3, 1}}));
            }},
        Damage{"a level saved as text", "UserData", R"({"Coin":80,"Level":"7"})", true,
               [] { EXPECT_EQ(User().Level, 7) << "the number it spells still loads"; }},
        Damage{"lists longer than the tables can fill", "UserData", MillionEntryLists().c_str(), true,
               [] {
                   // Ids 1 to 100000 take in the table's tanks, so exactly the table's number
                   // remains. The other two lists are checked against an upper limit only.
                   EXPECT_EQ(User().SceneIDs.size(), DataManager::Instance()->GetSceneAllInfo().size());
                   EXPECT_LE(User().LevelBoxIDs.size(), static_cast<size_t>(LevelChestGrants()));
                   EXPECT_LE(User().buyFishCount.size(), DataManager::Instance()->GetFishAllInfo().size());
                   EXPECT_EQ(User().Coin, 80);
               }}),
    CaseName());

// Adding and loading accept one range: a balance earned past the top stops there and still
// loads at the next start.
TEST_F(DataTest, AmountsAndCountsStopAtTheTopOfTheRangeALoadAccepts) {
    engine::ManualWallClock clock(kNoon, 0);
    // Both the coins and the food load as valid but sit close to the top: 999999990 + 100 and
    // 99999999 + 5 would pass it.
    engine::PlayerPrefs::SetString("UserData", R"({"Coin":999999990.0,"Level":3,"FishFoodNum":99999999})");
    Boot();
    Client().AddCoin(100);
    Client().AddStar(2000000000);
    Client().AddFishFood(5);
    EXPECT_EQ(User().Coin, SaveDamage::kMaxAmount);
    EXPECT_EQ(User().FishFoodNum, SaveDamage::kMaxCount);
    Restart();
    LogCapture log;
    Boot();
    EXPECT_EQ(User().Coin, SaveDamage::kMaxAmount);
    EXPECT_EQ(User().Star, SaveDamage::kMaxAmount);
    EXPECT_EQ(User().FishFoodNum, SaveDamage::kMaxCount);
    // The top itself must be accepted by the load; a limit that shut it out would log damage and
    // throw away the balance.
    EXPECT_FALSE(log.Has("saved record 'UserData'"));
}

TEST_F(DataTest, CountersAtTheTopOfTheirRangeStopThereInsteadOfWrapping) {
    engine::ManualWallClock clock(kNoon, 0);
    const std::string top = std::to_string(SaveDamage::kMaxCount);
    // The saved day is the one before the clock's, so Init() counts a new day on a counter already
    // at the top.
    engine::PlayerPrefs::SetString("AdsMethodsData",
                                   R"({"date":"05/09/2026 00:00:00","dayNum":)" + top + "}");
    engine::PlayerPrefs::SetString("DataStatistics", R"({"roundOrder":)" + top + R"(,"playtimes":)" + top +
                                                         R"(,"firstLoginTimestamp":5})");
    ASSERT_TRUE(Run(Client().Init()));
    EXPECT_EQ(Client().AdsMethodsData().dayNum, SaveDamage::kMaxCount);  // the next day is counted
    auto* stats = DataStatistics::Instance();
    for (int level = 1; level <= 3; ++level) stats->StartGame(level, KelvaraGame::Define::NORMAL);
    EXPECT_EQ(stats->roundOrder(), SaveDamage::kMaxCount);
    EXPECT_EQ(stats->playTimes(), SaveDamage::kMaxCount);
    // The plain sum would overflow an int, and the starting value is itself past the top; the
    // answer is still the top.
    EXPECT_EQ(AddToCount(std::numeric_limits<int>::max(), 1), SaveDamage::kMaxCount);
    // A huge negative amount stops at 0, the lower end of a count.
    EXPECT_EQ(AddToCount(0, std::numeric_limits<int>::min()), 0);
}

}  // namespace
