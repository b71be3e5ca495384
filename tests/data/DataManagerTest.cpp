// The table manager: the load sequence and what fails it, the level-up rule, free coins
// by day of play, the behaviour lists by guide step and the video-offer gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Paths.h"
#include "framework/GameSaveData.h"
#include "tests/data/CaseNames.h"
#include "tests/data/DataTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Resource names carry no extension; the folder decides it, so csv/json/VideoMethods becomes a
// .json file and csv/FishConfig a .csv file. The text comes from the source tree, not from the
// current assets folder, so it stays whole while a test spoils its copy. A file that cannot be
// opened gives an empty string, not an error.
std::string Shipped(const std::string& resource) {
    const std::string ext = resource.rfind("csv/json/", 0) == 0 ? ".json" : ".csv";
    std::ifstream in(fs::path(TIDEMOOR_SOURCE_ASSETS) / (resource + ext));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Tests reach the tables in two ways. UseCopiedTables and Write change real files, which
// Data().Init() then reads from the switched assets folder; LoadWith passes texts straight to
// LoadFromTexts and touches no file. Use the first way to test Init itself or a missing file, the
// second for the rules applied to the rows.
class DataManagerTest : public DataTest {
protected:
    void TearDown() override {
        // A non-empty mTemp marks that UseCopiedTables ran. The assets folder is set back before
        // the copy is deleted, so the path never points to a removed folder, and the error_code
        // form keeps a failed removal from throwing.
        if (!mTemp.empty()) {
            engine::Paths::SetAssetsDir(mOldAssets);
            std::error_code ec;
            fs::remove_all(mTemp, ec);
        }
        DataTest::TearDown();
    }

    // A copy of the shipped tables to spoil, used as the assets folder.
    void UseCopiedTables() {
        // Must be read before the switch below, both as the source of the copy and as the path
        // TearDown puts back.
        mOldAssets = engine::Paths::AssetsDir();
        // The process id keeps test programs running at the same time out of each other's copy.
        // Ids are reused, so a folder left by an earlier run is removed first.
        mTemp = fs::temp_directory_path() / ("tidemoor-tables-" + std::to_string(::getpid()));
        fs::remove_all(mTemp);
        fs::create_directories(mTemp);
        // The recursive option is needed for the json folder inside csv.
        fs::copy(fs::path(mOldAssets) / "csv", mTemp / "csv", fs::copy_options::recursive);
        engine::Paths::SetAssetsDir(mTemp.string());
    }
    // Call UseCopiedTables first: with mTemp empty the path would be relative to the working
    // directory. The file name needs its extension here, unlike a resource name. The stream is a
    // temporary, so the file is closed and complete when the call returns.
    void Write(const std::string& file, const std::string& text) { std::ofstream(mTemp / file) << text; }

    // Every shipped table, with some replaced.
    void LoadWith(std::map<std::string, std::string> replaced) {
        // The keys of replaced are resource names without extension; a key that matches no
        // requested path has no effect. The answer is never nullopt, so this way cannot play a
        // missing table.
        Data().LoadFromTexts([&](const std::string& path) -> std::optional<std::string> {
            auto it = replaced.find(path);
            return it != replaced.end() ? it->second : Shipped(path);
        });
    }

    std::string mOldAssets;
    fs::path mTemp;
};

// The misc case matters apart: the free-coin load waits for the misc row and must not be
// left waiting when that table fails.
TEST_F(DataManagerTest, InitFailsWithTheBrokenTableNamedWithLineAndColumn) {
    struct Case {
        const char* resource;
        const char* text;
        int line, column;
    };
    UseCopiedTables();
    for (const Case& c :
         {Case{"csv/FishConfig", "id,view,fishType\n1,a,0\n2,b,zero\n", 3, 3},
          Case{"csv/MiscConfig", "watchADInLobby,winAddExp\n1,many\n", 2, 2},
          // A tank prize naming a decoration: the check against the tank table.
          Case{"csv/LevelBoxConfig", "id,prizeType1,prizeID1,prizeNum1\n1,0,0,60\n2,9,201,1\n", 3, 3}}) {
        SCOPED_TRACE(c.resource);
        Restart();
        const std::string file = std::string(c.resource) + ".csv";
        Write(file, c.text);
        ASSERT_TRUE(Run(Client().Init()));
        try {
            Run(Data().Init());
            ADD_FAILURE() << "Init answered instead of failing";
        } catch (const CsvError& e) {
            // The error carries the resource name, not the file name with .csv.
            EXPECT_EQ(e.source(), c.resource);
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
        }
        EXPECT_FALSE(Data().IsLoaded());
        // Puts the good table back, so that the next round has one broken table and its error
        // cannot come from this one.
        Write(file, Shipped(c.resource));
    }
}

TEST_F(DataManagerTest, InitFailsForARepeatedFishIdAndAMissingTableNothingReads) {
    UseCopiedTables();
    // Two faults are set at once: id 4 twice, and a table file that does not exist. Init reports
    // one error, so the second shows only after the first is mended.
    Write("csv/FishConfig.csv", "id,view\n4,a\n4,b\n");
    fs::remove(mTemp / "csv/GiftBagConfig.csv");
    ASSERT_TRUE(Run(Client().Init()));
    try {
        Run(Data().Init());
        FAIL();
    } catch (const CsvError& e) {
        // The fish table comes first among the failures, whatever order they ended in.
        EXPECT_EQ(e.source(), "csv/FishConfig");
        EXPECT_NE(std::string(e.what()).find("already used on line 2"), std::string::npos) << e.what();
    }
    Restart();
    // Only the fish table is mended. The gift bag file is still gone, and now its absence is the
    // error that comes out.
    Write("csv/FishConfig.csv", Shipped("csv/FishConfig"));
    ASSERT_TRUE(Run(Client().Init()));
    try {
        Run(Data().Init());
        FAIL();
    } catch (const CsvError& e) {
        EXPECT_EQ(e.source(), "csv/GiftBagConfig");
        EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos);
    }
}

TEST_F(DataManagerTest, AnUnreadableScheduleFailsInitEvenWithARemoteOneSet) {
    UseCopiedTables();
    // A day of 1.5 is not a whole number. The remote schedule set below is good and would be the
    // one used, but it does not excuse the local file from being readable.
    Write("csv/json/VideoMethods.json", "{\"FreeCoin\":[{\"day\":1.5}]}");
    ASSERT_TRUE(Run(Client().Init()));
    ASSERT_TRUE(Data().SetAdsMethodsDataFromRemote("{\"FreeCoin\":[{\"day\":1,\"frq\":0,\"limit\":9}]}"));
    EXPECT_THROW(Run(Data().Init()), CsvError);
}

TEST_F(DataManagerTest, ARemoteScheduleWinsOverTheLocalOneAndABadRemoteTextChangesNothing) {
    ASSERT_TRUE(Run(Client().Init()));
    ASSERT_TRUE(
        Data().SetAdsMethodsDataFromRemote("{\"FreeCoin\":[{\"day\":1,\"frq\":0,\"limit\":9}],\"x\":true}"));
    ASSERT_TRUE(Run(Data().Init()));
    auto schedule = Data().GetAdsMethodsData();
    // The remote text was set before Init, so this one entry with limit 9 shows that loading the
    // local file did not replace it.
    ASSERT_EQ(schedule->FreeCoin.size(), 1u);
    EXPECT_EQ(schedule->FreeCoin[0].limit, 9);
    EXPECT_TRUE(schedule->LevelDouble.empty());  // an absent list is an empty one

    LogCapture log;
    // With the filter at Error a milder message would be lost, so the count below also checks the
    // level at which a refusal is logged.
    engine::Log::SetFilter(engine::LogLevel::Error);  // what the boot keeps in the log
    // The seven texts fail at different depths: no JSON, a root that is no object, a list that is
    // no list, a number given as text, a fraction, and an entry that is no object.
    for (const char* bad : {"", "not json", "[]", "{\"FreeCoin\":{}}", "{\"LevelDouble\":[{\"frq\":\"2\"}]}",
                            "{\"StarBoxDouble\":[{\"limit\":2.5}]}", "{\"FreeCoin\":[7]}"}) {
        EXPECT_FALSE(Data().SetAdsMethodsDataFromRemote(bad)) << bad;
        // Compares with the schedule taken before the loop: a refused text must leave that very
        // one in place.
        EXPECT_EQ(Data().GetAdsMethodsData(), schedule) << bad;
    }
    // One message for each of the seven texts; adding a text to the loop changes this number.
    EXPECT_EQ(log.Count("tw_video_method"), 7);
    ASSERT_TRUE(Data().SetAdsMethodsDataFromRemote("{\"LevelDouble\":[{\"day\":2,\"frq\":1,\"limit\":3}]}"));
    EXPECT_EQ(Data().GetAdsMethodsData()->LevelDouble[0].day, 2);
    EXPECT_EQ(schedule->FreeCoin[0].limit, 9);  // a holder of the old schedule keeps it whole
}

// Spreadsheet programs save UTF-8 with a byte-order mark in front of the header.
TEST_F(DataManagerTest, EveryTableLoadsTheSameWithAByteOrderMarkInFront) {
    ASSERT_TRUE(Run(Client().Init()));
    // The unmarked tables give the sizes to compare with.
    LoadWith({});
    const size_t levels = Data().GetLevelAllInfo().size(), fish = Data().GetFishAllInfo().size(),
                 shop = Data().GetCoinShopAllInfo().size();
    const double startCoins = Data().GetMiscInfo().StartCoins;
    std::map<std::string, std::string> marked;
    for (const std::string& path : DataManager::ResourcePaths())
        marked[path] = "\xEF\xBB\xBF" + Shipped(path);
    // If the three bytes stayed on the first header name, that column would no longer match its
    // field. The sizes alone might not show this, so the test ends with a lookup by id.
    ASSERT_NO_THROW(LoadWith(marked));
    EXPECT_EQ(Data().GetLevelAllInfo().size(), levels);
    EXPECT_EQ(Data().GetFishAllInfo().size(), fish);
    EXPECT_EQ(Data().GetCoinShopAllInfo().size(), shop);
    EXPECT_EQ(Data().GetMiscInfo().StartCoins, startCoins);
    EXPECT_NE(Data().GetFishShopInfo(1), nullptr);
}

TEST_F(DataManagerTest, AFishShopThatLostTheRowOfAnUnlockedFishIsRefused) {
    ASSERT_TRUE(Run(Client().Init()));
    std::string shop = Shipped("csv/FishShopConfig");
    // The leading line break ties the match to the start of a row. The erase below runs from that
    // break up to the next one, so the row goes whole and no empty line is left behind.
    const size_t row = shop.find("\n5,5,5,");
    ASSERT_NE(row, std::string::npos);
    shop.erase(row, shop.find('\n', row + 1) - row);
    try {
        LoadWith({{"csv/FishShopConfig", shop}});
        FAIL() << "the load went on";
    } catch (const CsvError& e) {
        EXPECT_EQ(e.source(), "csv/FishShopConfig");
        EXPECT_EQ(e.line(), static_cast<int>(std::count(shop.begin(), shop.end(), '\n')) + 1);
        EXPECT_EQ(e.column(), 1);
        EXPECT_NE(std::string(e.what()).find("fish 5"), std::string::npos) << e.what();
    }
}

// The tank list draws five slots per tank from rows t x 100 + 1 to + 5; a table that lost
// one, or gave it to another tank, is refused at load rather than drawing a hole.
TEST_F(DataManagerTest, ATankWhoseDecorationSlotRowIsMissingOrAnotherTanksIsRefused) {
    ASSERT_TRUE(Run(Client().Init()));
    const std::string shipped = Shipped("csv/ArchitectureConfig");
    struct Case {
        const char* what;
        std::string table;
        const char* message;
    };
    std::string lost = shipped;
    // Row 203 is 2 x 100 + 3, slot 3 of tank 2, and is cut out together with its leading line
    // break.
    const size_t row = lost.find("\n203,");
    ASSERT_NE(row, std::string::npos);
    lost.erase(row, lost.find('\n', row + 1) - row);
    std::string moved = shipped;
    const size_t at = moved.find("\n304,");
    ASSERT_NE(at, std::string::npos);
    // Searches backwards from the end of row 304 for the last cell holding 3, which is the tank
    // the row names. The replacement has the same length, so the table keeps its lines and only
    // the owner changes from 3 to 4.
    const size_t sceneCell = moved.rfind(",3,", moved.find('\n', at + 1));
    ASSERT_NE(sceneCell, std::string::npos);
    moved.replace(sceneCell, 3, ",4,");
    for (const Case& c : {Case{"lost", lost, "no decoration row 203 for slot 3 of tank 2"},
                          Case{"moved", moved, "decoration 304 is slot 4 of tank 3 but names tank 4"}}) {
        try {
            LoadWith({{"csv/ArchitectureConfig", c.table}});
            ADD_FAILURE() << c.what << ": the load went on";
        } catch (const CsvError& e) {
            EXPECT_EQ(e.source(), "csv/ArchitectureConfig") << c.what;
            // Both cases expect the line after the end of the table, even the moved one, whose row
            // does exist.
            EXPECT_EQ(e.line(), static_cast<int>(std::count(c.table.begin(), c.table.end(), '\n')) + 1)
                << c.what;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(DataManagerTest, LookupsOfMissingIdsAnswerNullAndWholeTablesAreNewLists) {
    ASSERT_TRUE(Run(Client().Init()));
    ASSERT_TRUE(Run(Data().Init()));
    EXPECT_EQ(Data().GetFishInfo(9999), nullptr);
    EXPECT_EQ(Data().GetLevelInfo(0), nullptr);
    EXPECT_EQ(Data().GetCoinShopInfo("nope"), nullptr);
    EXPECT_EQ(Data().GetStarBoxInfo(21), nullptr);
    auto shop = Data().GetFishShopAllInfo();
    const size_t n = shop.size();
    // Takes a row out of the returned list only; the manager must still answer with the full
    // number.
    shop.erase(shop.begin());
    EXPECT_EQ(Data().GetFishShopAllInfo().size(), n);
    // The level rows are shared by the level and unlock indexes.
    EXPECT_EQ(Data().GetLevelInfoByFishID(3), Data().GetLevelInfo(Data().GetFishInfo(3)->unlockLevel));
}

// needExp is what it takes to leave a level, so the table covers 10 + 20 + 30 = 60 experience and
// ends with a player on level 4, which has no row.
const std::string kThreeLevels = "level,needExp\n1,10\n2,20\n3,30\n";

TEST_F(DataManagerTest, OneExperienceGainCanRaiseSeveralLevels) {
    ASSERT_TRUE(Run(Client().Init()));
    LoadWith({{"csv/LevelConfig", kThreeLevels}});
    int levelEvents = 0, expEvents = 0;
    double expSeenAtLevelUp = -1;
    auto a = Client().levelChangeEvent.Add([&] {
        ++levelEvents;
        expSeenAtLevelUp = Client().UserData().Exp;
        EXPECT_EQ(expEvents, 0) << "the experience event comes after the level-ups";
    });
    auto b = Client().expChangeEvent.Add([&] { ++expEvents; });
    // Level 1 takes 10 of the 35 and level 2 takes 20 of the remaining 25; the 5 left are short of
    // the 30 for level 3. That makes two level events, then one experience event.
    Client().AddExp(35);
    EXPECT_EQ(Client().UserData().Level, 3);
    EXPECT_EQ(Client().UserData().Exp, 5);
    EXPECT_EQ(levelEvents, 2);
    EXPECT_EQ(expEvents, 1);
    EXPECT_EQ(expSeenAtLevelUp, 35);  // the remainder is stored once, at the end

    // Nothing is saved explicitly here, so the values read back after the restart show that AddExp
    // stored them.
    Restart();
    ASSERT_TRUE(Run(Client().Init()));
    EXPECT_EQ(Client().UserData().Level, 3);
    EXPECT_EQ(Client().UserData().Exp, 5);
}

TEST_F(DataManagerTest, ExperienceStopsRaisingOnePastTheLastRow) {
    ASSERT_TRUE(Run(Client().Init()));
    LoadWith({{"csv/LevelConfig", kThreeLevels}});
    Client().AddExp(9);
    EXPECT_EQ(Client().UserData().Level, 1);
    // 9 + 1 meets the need of 10 exactly: reaching the number is enough, and nothing is left over.
    Client().AddExp(1);
    EXPECT_EQ(Client().UserData().Level, 2);
    EXPECT_EQ(Client().UserData().Exp, 0);
    // Exactly 20 + 30, which passes both remaining rows and leaves the player on level 4.
    Client().AddExp(50);
    EXPECT_EQ(Client().UserData().Level, 4);
    EXPECT_EQ(Client().UserData().Exp, 0);
    // Past the last row experience is capped where it is added, and saved so: no display has
    // to reset it.
    LogCapture log;
    Client().AddExp(7.5);
    EXPECT_EQ(Client().UserData().Level, 4);
    EXPECT_EQ(Client().UserData().Exp, 0);
    // The message quotes the 7.5 as it stood before the cap, although the stored experience is
    // already 0.
    EXPECT_TRUE(log.Has("等级表出错！ level: 4 exp: 7.5"));
    Restart();
    ASSERT_TRUE(Run(Client().Init()));
    EXPECT_EQ(Client().UserData().Exp, 0);
}

TEST_F(DataManagerTest, FreeCoinsByDayOfPlayFallBackToTheLastRow) {
    ASSERT_TRUE(Run(Client().Init()));
    LoadWith({{"csv/FreeCoinConfig", "day,coinNum\n1,50\n2,60\n3,70\n4,80\n5,90\n6,100\n7,110\n"}});
    // Day 3 has its own row. Days 8 and 400 lie past the table and get the 110 of day 7.
    EXPECT_EQ(Data().GetFreeCoinNum(3), 70);
    EXPECT_EQ(Data().GetFreeCoinNum(8), 110);
    EXPECT_EQ(Data().GetFreeCoinNum(400), 110);
    EXPECT_EQ(Data().GetMiscInfo().watchADInLobby, 50);  // day 1 of play
    LoadWith({{"csv/FreeCoinConfig", "day,coinNum\n2,60\n3,70\n"}});
    // A day before the first row also falls back to the last one: 70 from day 3, not the 60 of the
    // nearer day 2. The lobby reward follows the same rule.
    EXPECT_EQ(Data().GetFreeCoinNum(1), 70);
    EXPECT_EQ(Data().GetMiscInfo().watchADInLobby, 70);
}

TEST_F(DataManagerTest, ANewPlayerGetsTheStartingCoinsAndAReturningPlayerKeepsTheirs) {
    ASSERT_TRUE(Run(Client().Init()));
    ASSERT_TRUE(Run(Data().Init()));
    EXPECT_EQ(Client().UserData().Coin, Data().GetMiscInfo().StartCoins);
    Restart();
    ASSERT_TRUE(Run(Client().Init()));
    EXPECT_EQ(Client().UserData().isNewPlayer, 1) << "nothing saved the record, so the player is new again";
    // Adding coins saves the record, which ends the new-player state for the next start.
    Client().AddCoin(50);
    Restart();
    ASSERT_TRUE(Run(Client().Init()));
    ASSERT_TRUE(Run(Data().Init()));
    EXPECT_EQ(Client().UserData().isNewPlayer, 0);
    // Loading the tables in this third run must not set the starting coins again: the saved 20 +
    // 50 stays 70.
    EXPECT_EQ(Client().UserData().Coin, 20.0 + 50);
}

TEST_F(DataManagerTest, BehavioursOfAStepComeHighestPriorityFirst) {
    ASSERT_TRUE(Run(Client().Init()));
    // Step 0 is named by rows 1 and 2 with priorities 1 and 5, so row 2 comes first although it
    // stands later in the table. The guide lists are quoted because their commas would otherwise
    // cut the cell.
    LoadWith({{"csv/BehaviorConfig",
               "id,type,startTime,presentGuide,priority,isOnce,fishCount,content1\n"
               "1,0,1,\"0,1\",1,0,1,a\n2,0,1,\"0,2\",5,0,1,b\n3,0,1,\"3\",9,0,1,c\n"}});
    const auto* step0 = Data().GetBehviorInfoByGuideStep(0);
    ASSERT_NE(step0, nullptr);
    ASSERT_EQ(step0->size(), 2u);
    EXPECT_EQ((*step0)[0]->id, 2);
    EXPECT_EQ((*step0)[1]->id, 1);
    EXPECT_EQ(Data().GetBehviorInfoByGuideStep(1)->size(), 1u);
    // Row 3 names step 3 and nothing else, yet the answer for that step is null, not an empty
    // list; a caller must test the pointer.
    EXPECT_EQ(Data().GetBehviorInfoByGuideStep(3), nullptr);
    // The result is positive when the first argument belongs after the second, here priority 1
    // against priority 5.
    EXPECT_GT(DataManager::SortBehviorInfoList(*(*step0)[1], *(*step0)[0]), 0);
}

TEST_F(DataManagerTest, LevelSearchesLookAtTheFirstEntryOnly) {
    ASSERT_TRUE(Run(Client().Init()));
    LoadWith({{"csv/LevelConfig",
               "level,needExp,prizeType1,prizeID1,prizeNum1,unlockType1,unlockID1,unlockType2,unlockID2\n"
               "1,10,,,,8,101,3,1\n2,10,0,0,50,,,,\n3,10,7,1,1,9,2,,\n"}});
    // Level 2 has a prize too, of type 0, but the search goes past it to level 3, whose first
    // prize is of type 7.
    EXPECT_EQ(Data().GetLevelInfoByReachLevel(1)->level, 3);
    // The other search stops at level 2, although its unlock cells are empty.
    EXPECT_EQ(Data().GetLevelInfoByReachLevelToUnlock(1)->level, 2);
    EXPECT_EQ(Data().GetLevelInfoByReachLevel(4), nullptr);
    // Level 1 names fish 1 in its second unlock entry, after 8,101, so this lookup is not bound to
    // the first entry as the searches above are.
    EXPECT_EQ(Data().GetLevelInfoByFishID(1)->level, 1);
    // The level asked about comes from the shipped scene table, as only the level table is
    // replaced. The two must keep agreeing about scene 2.
    EXPECT_TRUE(Data().CheckIsUnLockSceneByLevel(Data().GetSceneInfo(2)->unlockLevel));
    EXPECT_FALSE(Data().CheckIsUnLockSceneByLevel(3));  // a level that unlocks only fish
}

// Tiers and counters differ only in numbers: one table.
struct GateCase {
    const char* name;
    // The three numbers of a tier are the first day it applies, the chances needed before an
    // offer, and the limit of offers.
    std::vector<TwAdData> tiers;
    // The state before the call: the day of play, the offers already used and the chances counted
    // so far.
    int day, num, frq;
    bool answer;
    int frqAfter;
    bool saved;
};
void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

// DataTest already is a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class VideoOfferGate : public DataTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(VideoOfferGate, WalksTheTiersFromTheLast) {
    const auto& c = GetParam();
    ASSERT_TRUE(Run(Client().Init()));
    Client().AdsMethodsData().dayNum = c.day;
    AdsMethodData::TwAdData& counter = Client().AdsMethodsData().LevelDouble;
    counter.num = c.num;
    counter.frq = c.frq;
    // Whatever was stored earlier is removed, so a key found after the call can only have been
    // written by the gate.
    engine::PlayerPrefs::DeleteKey(SaveDataDefine::AdsMethodsData);
    EXPECT_EQ(Data().GetTodayAdsMethods(c.tiers, counter), c.answer);
    EXPECT_EQ(counter.frq, c.frqAfter);
    EXPECT_EQ(engine::PlayerPrefs::HasKey(SaveDataDefine::AdsMethodsData), c.saved);
}

// The first tier from the end whose day and frequency are met decides. Its frequency count is
// reset and saved before the limit is checked, so a used-up limit refuses and still leaves 0. In
// the first case tier {3, 2, 5} needs 2 chances and has 1, so {1, 0, 3} decides and accepts, as 0
// of 3 are used. On day 6 with 2 used, {5, 0, 4} accepts where {1, 0, 1} would have refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoOfferGate,
    ::testing::Values(
        GateCase{"later_tier_fails_frequency_earlier_passes", {{1, 0, 3}, {3, 2, 5}}, 4, 0, 1, true, 0, true},
        GateCase{"later_tier_not_yet_earlier_limit_used", {{1, 0, 3}, {3, 2, 5}}, 2, 3, 0, false, 0, true},
        GateCase{"no_tier_applies_yet", {{2, 0, 1}}, 1, 0, 0, false, 0, false},
        GateCase{"frequency_not_reached", {{1, 3, 2}}, 1, 0, 2, false, 2, false},
        GateCase{"frequency_reached", {{1, 3, 2}}, 1, 0, 3, true, 0, true},
        GateCase{"limit_used_still_resets_frequency", {{1, 3, 2}}, 1, 2, 5, false, 0, true},
        GateCase{"latest_tier_first", {{1, 0, 1}, {5, 0, 4}}, 6, 2, 7, true, 0, true},
        GateCase{"no_tiers", {}, 1, 0, 0, false, 0, false}),
    CaseName());

TEST_F(DataTest, TheResultScreenOfferShowsOnTheThirdChance) {
    ASSERT_TRUE(Run(Client().Init()));
    const std::vector<TwAdData> tiers{{1, 3, 2}};
    auto& counter = Client().AdsMethodsData().LevelDouble;
    std::vector<bool> answers;
    for (int visit = 0; visit < 3; ++visit) {
        // The caller counts the chance before asking. The gate then sees 1, 2 and 3 against a
        // needed 3; counting afterwards would move the offer to the fourth visit.
        counter.frq += 1;
        answers.push_back(Data().GetTodayAdsMethods(tiers, counter));
        // The gate saves nothing when the frequency is not reached, so the caller has to store the
        // raised count.
        Client().SaveAdsMethodsData();
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(counter.frq, 0);
}

}  // namespace
