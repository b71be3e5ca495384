// Each table's loader: what it derives, and every fault that must stop the start-up with
// the table, line and column named.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/TableLoaders.h"
#include "tests/data/CaseNames.h"

namespace {

using Parser = std::function<void(const std::string& text)>;

struct LoadFault {
    // Printed by PrintTo when the case fails.
    const char* name;
    // Already carries the table name "csv/T", because P binds it, so a case gives only the text.
    Parser parse;
    std::string text;
    // For a table of only a header this is 2, the line after the last one present, as with "levels
    // of only a header".
    int line;
    // Zero when no single cell is at fault, such as a missing column or too few prices; otherwise
    // the cell's place in the header, so a bad needExp in the level table is 2.
    int column;
    // Only a piece of the message, so the rest of its wording can change without breaking the
    // case.
    const char* says;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LoadFault. Without it a failed case would be printed as a dump of the object's bytes.
void PrintTo(const LoadFault& f, std::ostream* os) {
    *os << f.name;
}

// Holds no state of its own. Both the KeyedTables and the NamedTables cases run through the one
// test below, so a change to its checks affects both groups.
class LoaderFaults : public ::testing::TestWithParam<LoadFault> {};

// Catches CsvError alone: an exception of another type leaves the body and GoogleTest reports it
// as a failure, so a loader cannot pass by throwing something else.
TEST_P(LoaderFaults, FailNamingTheTableLineAndColumn) {
    const auto& f = GetParam();
    try {
        f.parse(f.text);
        // Reached only when the loader accepted the faulty text. FAIL records the failure and
        // returns without throwing, so the catch below does not run for it.
        FAIL() << "expected a load error";
    } catch (const CsvError& e) {
        // The same name that P hands to each loader; it shows that the error carries the caller's
        // table name and not one fixed in the loader.
        EXPECT_EQ(e.source(), "csv/T");
        EXPECT_EQ(e.line(), f.line) << e.what();
        EXPECT_EQ(e.column(), f.column) << e.what();
        EXPECT_NE(std::string(e.what()).find(f.says), std::string::npos) << e.what();
    }
}

// Turns a loader into a Parser. The loaders return rows of different types, so the lambda drops
// the result to give them one common signature; only the exception matters to the fault cases.
template <class F>
Parser P(F f) {
    // Captures the loader by value, because the Parser is stored in a LoadFault and runs long
    // after P has returned.
    return [f](const std::string& t) { f(t, "csv/T"); };
}

// The expected columns are counted along this header: needExp is 2, the prize group 3 to 5, the
// unlock pairs 6 to 7 and 8 to 9. In "1,10,,,,9,2,9,2" the second tank id is cell 9, hence the
// expected column 9. A row may stop early, as "1,10" does.
const std::string kLevelHead =
    "level,needExp,prizeType1,prizeID1,prizeNum1,unlockType1,unlockID1,unlockType2,unlockID2\n";
// Has six price columns, 4 to 9, though five prices are enough. That leaves room for a row with
// one empty price that still passes, and for a row that stops before the sixth.
const std::string kShopHead =
    "key,id,fishID,coinPrice1,coinPrice2,coinPrice3,coinPrice4,coinPrice5,coinPrice6\n";
// Shared by the star chest, level chest and gift bag cases, with prize groups in columns 3 to 5
// and 6 to 8. Level chest and gift bag rows leave needStar empty, hence their "1,,". The case of
// four decorations needs more groups and so writes its own header.
const std::string kBoxHead = "id,needStar,prizeType1,prizeID1,prizeNum1,prizeType2,prizeID2,prizeNum2\n";
// presentGuide is column 4 and holds a comma itself, so rows put it in quotes; unquoted, its
// second number would slide into priority. Cases that need more than one content column write
// their own header.
const std::string kBehHead = "id,type,startTime,presentGuide,priority,isOnce,fishCount,content1\n";
// initPos is column 2 and uiView column 7. Both hold commas and are quoted in the rows, so each
// still counts as one cell when a fault's column is worked out.
const std::string kArchHead = "id,initPos,cost,sell,view,isCross,uiView,sceneID,unlockLevel\n";
// platformID is column 9, the cell reported when two packs share a product id.
const std::string kCoinHead = "id,name,index,coinNum,cashPrice,tag,tagValue,iconName,platformID\n";

std::string StarRows(int skip, int last = 20) {
    // Each row fills only the first prize group and stops there, which the loader accepts; the
    // second group's cells are simply absent.
    std::string t = kBoxHead;
    for (int id = 1; id <= last; ++id)
        if (id != skip) t += std::to_string(id) + ",5,0,0,100\n";
    return t;
}

// Keyed tables (reader B).
INSTANTIATE_TEST_SUITE_P(
    KeyedTables, LoaderFaults,
    ::testing::Values(
        LoadFault{"level without needExp", P(tables::ParseLevelConfig), "level\n1\n", 2, 0, "needExp"},
        LoadFault{"level with a word for needExp", P(tables::ParseLevelConfig), kLevelHead + "1,ten\n", 2, 2,
                  "whole number"},
        LoadFault{"prize type without id and amount", P(tables::ParseLevelConfig), kLevelHead + "1,10,7\n", 2,
                  0, "partly filled"},
        LoadFault{"prize amount missing", P(tables::ParseLevelConfig), kLevelHead + "1,10,7,2,,3,4\n", 2, 5,
                  "prizeNum1"},
        LoadFault{"unlock id without type", P(tables::ParseLevelConfig), kLevelHead + "1,10,,,,,5\n", 2, 6,
                  "unlockType1"},
        LoadFault{"a fish unlocked twice", P(tables::ParseLevelConfig),
                  kLevelHead + "1,10,,,,3,4\n2,10,,,,3,4\n", 3, 7, "already used on line 2"},
        LoadFault{"a tank unlocked twice", P(tables::ParseLevelConfig), kLevelHead + "1,10,,,,9,2,9,2\n", 2,
                  9, "already used"},
        LoadFault{"a repeated level", P(tables::ParseLevelConfig), kLevelHead + "1,10\n1,20\n", 3, 1,
                  "already used"},
        LoadFault{"fewer than five prices", P(tables::ParseFishShopConfig), kShopHead + "1,1,1,10,20,30,40\n",
                  2, 0, "at least 5"},
        LoadFault{"an empty price does not count", P(tables::ParseFishShopConfig),
                  kShopHead + "1,1,1,10,,30,40,50\n", 2, 0, "4 prices"},
        LoadFault{"a word for a price", P(tables::ParseFishShopConfig), kShopHead + "1,1,1,10,20,x,40,50\n",
                  2, 6, "whole number"},
        LoadFault{"shop row without fishID", P(tables::ParseFishShopConfig), "key,id\n1,1\n", 2, 0, "fishID"},
        LoadFault{"two shop rows with one id", P(tables::ParseFishShopConfig),
                  kShopHead + "1,4,4,1,2,3,4,5\n2,4,4,1,2,3,4,5\n", 3, 2, "already used"},
        LoadFault{"star chest without needStar", P(tables::ParseStarBoxConfig), "id,prizeType1\n1,0\n", 2, 0,
                  "needStar"},
        LoadFault{"star chest 13 missing", P(tables::ParseStarBoxConfig), StarRows(13), 14, 1,
                  "star chest 13 is missing"},
        LoadFault{"star chests ending at 12", P(tables::ParseStarBoxConfig), StarRows(0, 12), 14, 1,
                  "ends at star chest 12"},
        LoadFault{"star chests of only a header", P(tables::ParseStarBoxConfig), kBoxHead, 2, 1,
                  "no star chest row"},
        LoadFault{"star chests not starting at 1", P(tables::ParseStarBoxConfig), StarRows(1), 2, 1,
                  "star chest 2 is the lowest"},
        LoadFault{"levels of only a header", P(tables::ParseLevelConfig), kLevelHead, 2, 1, "no level row"},
        LoadFault{"level 3 lost", P(tables::ParseLevelConfig), kLevelHead + "1,10\n2,20\n4,40\n5,50\n", 4, 1,
                  "level 3 is missing"},
        LoadFault{"levels out of order with one lost", P(tables::ParseLevelConfig),
                  kLevelHead + "4,40\n1,10\n2,20\n", 2, 1, "level 3 is missing"},
        LoadFault{"a fish shop of only a header", P(tables::ParseFishShopConfig), kShopHead, 2, 1,
                  "no fish to sell"},
        LoadFault{"half a chest prize", P(tables::ParseLevelBoxConfig), kBoxHead + "1,,0,,100\n", 2, 4,
                  "prizeID1"},
        LoadFault{"a star chest holding a decoration", P(tables::ParseStarBoxConfig),
                  kBoxHead + "1,5,0,0,80,8,101,1\n", 2, 6, "cannot pay"},
        LoadFault{"a star chest without a prize", P(tables::ParseStarBoxConfig), kBoxHead + "1,5,,,,,,\n", 2,
                  3, "no prize"},
        LoadFault{"a level chest of coins and a decoration", P(tables::ParseLevelBoxConfig),
                  kBoxHead + "1,,0,0,70,8,101,1\n", 2, 6, "mixes"},
        LoadFault{"a level chest of two coin amounts", P(tables::ParseLevelBoxConfig),
                  kBoxHead + "1,,0,0,70,0,0,5\n", 2, 6, "more than one coin"},
        LoadFault{"a level chest holding a fish", P(tables::ParseLevelBoxConfig), kBoxHead + "1,,3,4,1\n", 2,
                  3, "cannot pay"},
        LoadFault{
            "a level chest of four decorations", P(tables::ParseLevelBoxConfig),
            "id,prizeType1,prizeID1,prizeNum1,prizeType2,prizeID2,prizeNum2,prizeType3,prizeID3,prizeNum3,"
            "prizeType4,prizeID4,prizeNum4\n1,8,101,1,8,102,1,8,103,1,8,104,1\n",
            2, 11, "one to three"},
        LoadFault{"a chest prize of nothing", P(tables::ParseLevelBoxConfig), kBoxHead + "1,,0,0,0\n", 2, 5,
                  "pays nothing"},
        LoadFault{"a word for a chest amount", P(tables::ParseGiftBagConfig), kBoxHead + "1,,0,0,lots\n", 2,
                  5, "decimal"},
        LoadFault{"a gift bag holding a tank", P(tables::ParseGiftBagConfig), kBoxHead + "1,,0,0,200,9,2,1\n",
                  2, 6, "cannot pay"},
        LoadFault{"behaviour without priority", P(tables::ParseBehaviorConfig),
                  "id,type,startTime,presentGuide\n1,0,1,0\n", 2, 0, "priority"},
        LoadFault{"empty guide range", P(tables::ParseBehaviorConfig), kBehHead + "1,0,1,,1,0,1,hi\n", 2, 4,
                  "presentGuide"},
        LoadFault{"empty piece in the guide range", P(tables::ParseBehaviorConfig),
                  kBehHead + "1,0,1,\"0,\",1,0,1,hi\n", 2, 4, "presentGuide"},
        LoadFault{"a chat place of two numbers", P(tables::ParseBehaviorConfig),
                  "id,type,startTime,presentGuide,priority,isOnce,fishCount,content1,content2,pos1\n"
                  "1,1,1,\"0,9\",1,0,2,a,b,\"0.5,0.5\"\n",
                  2, 10, "pos1"}),
    CaseName());

// Header-named tables (reader A).
INSTANTIATE_TEST_SUITE_P(
    NamedTables, LoaderFaults,
    ::testing::Values(
        LoadFault{"a position of two numbers", P(tables::ParseArchitectureConfig),
                  kArchHead + "101,\"1.5,-2\",0,0,v,0,\"UI8,a\",1,1\n", 2, 2, "three numbers"},
        LoadFault{"a word in the position", P(tables::ParseArchitectureConfig),
                  kArchHead + "101,\"1.5,x,0\",0,0,v,0,\"UI8,a\",1,1\n", 2, 2, "three numbers"},
        LoadFault{"a decoration without an icon", P(tables::ParseArchitectureConfig),
                  "id,initPos\n101,\"1,2,3\"\n", 1, 0, "uiView"},
        LoadFault{"an icon without a sprite", P(tables::ParseArchitectureConfig),
                  kArchHead + "101,\"1,2,3\",0,0,v,0,UI8,1,1\n", 2, 7, "atlas,sprite"},
        LoadFault{"two decorations with one id", P(tables::ParseArchitectureConfig),
                  kArchHead + "101,\"1,2,3\",0,0,v,0,\"UI8,a\",1,1\n101,\"1,2,3\",0,0,v,0,\"UI8,a\",1,1\n", 3,
                  1, "already used on line 2"},
        LoadFault{"a column named after a worked-out field", P(tables::ParseArchitectureConfig),
                  "id,initPos,uiView,targetPos\n101,\"1,2,3\",\"UI8,a\",\"1,2,3\"\n", 2, 4, "worked out"},
        LoadFault{"an empty piece in the tank's decorations", P(tables::ParseSceneConfig),
                  "id,initResIDs\n1,\"101,,102\"\n", 2, 2, "initResIDs"},
        LoadFault{"a coin pack without its tag", P(tables::ParseCoinShopConfig),
                  "id,coinNum,cashPrice,tagValue,iconName,platformID\n1,5,1,\"a,b\",\"a,b\",p\n", 1, 0,
                  "\"tag\""},
        LoadFault{"two coin packs with one product id", P(tables::ParseCoinShopConfig),
                  kCoinHead + "1,n,0,5,1,\"a,b\",\"a,b\",\"a,b\",p\n2,n,0,5,1,\"a,b\",\"a,b\",\"a,b\",p\n", 3,
                  9, "already used"},
        LoadFault{"a coin shop of only a header", P(tables::ParseCoinShopConfig), kCoinHead, 2, 1,
                  "no pack to sell"},
        LoadFault{"a misc table without a row", P(tables::ParseMiscConfig),
                  "watchADInLobby,winAddExp,winAddCoin,fishFoodPrice,sellFishRate,starLimitNum,StartCoins\n",
                  2, 0, "no data row"},
        LoadFault{
            "a misc row without StartCoins", P(tables::ParseMiscConfig),
            "watchADInLobby,winAddExp,winAddCoin,fishFoodPrice,sellFishRate,starLimitNum\n1,1,1,1,0.5,3\n", 1,
            0, "StartCoins"},
        LoadFault{"a free-coin table without a row", P(tables::ParseFreeCoinConfig), "day,coinNum\n", 2, 0,
                  "no row"},
        LoadFault{"two fish with one id", P(tables::ParseFishConfig), "id,view\n3,a\n3,b\n", 3, 1,
                  "already used"},
        LoadFault{"two celebrations with one id", P(tables::ParseResultAnimationConfig),
                  "id,view\n1,a\n1,b\n", 3, 1, "already used"}),
    CaseName());

// One row fills every column of the header, so a mix-up between neighbouring cells shows up as a
// wrong value in one of the vectors.
TEST(LevelTable, ReadsPrizesUnlocksAndNumbersWithWhiteSpace) {
    // The spaces around 1 and 10 must not count as part of the number; a real word in the same
    // cell is the "whole number" fault.
    auto rows = tables::ParseLevelConfig(kLevelHead + " 1 , 10 ,7,2,1.5,8,301,9,4\n", "csv/T");
    ASSERT_EQ(rows.size(), 1u);
    const LevelInfo& row = rows[0].info;
    EXPECT_EQ(rows[0].key, 1);
    EXPECT_EQ(row.level, 1);
    EXPECT_EQ(row.needExp, 10.0);
    // The cell holds 7, which must come out as the value of eItemType_levelBox. If that enumerator
    // were renumbered, the tables would have to change with it.
    EXPECT_EQ(row.prizeTypes, std::vector<int>{eItemType_levelBox});
    EXPECT_EQ(row.prizeIDs, std::vector<int>{2});
    EXPECT_EQ(row.prizeNums, std::vector<double>{1.5});
    // Types and ids are parallel vectors: entry 0 is the pair 8 and 301, entry 1 the pair 9 and 4.
    EXPECT_EQ(row.unlockTypes, (std::vector<int>{8, 9}));
    EXPECT_EQ(row.unlockIDs, (std::vector<int>{301, 4}));
    // A first column other than "level" is still the key the row is found by.
    auto keyed = tables::ParseLevelConfig("key,level,needExp\n1,7,10\n", "csv/T");
    // The key comes from the first column by position and the level from the column by name, so
    // here they differ: 1 and 7.
    EXPECT_EQ(keyed[0].key, 1);
    EXPECT_EQ(keyed[0].info.level, 7);
}

// Empty price cells are dropped before the count is checked. The first row has six price cells,
// one of them empty, and the five that remain meet the minimum; with only four left it would be
// refused, as the fault cases show.
TEST(FishShopTable, SkipsEmptyPriceCellsAndMovesLaterPricesUp) {
    auto rows =
        tables::ParseFishShopConfig(kShopHead + "1,7,7,100,,300,400,500,600\n2,8,8,1,2,3,4,5\n", "csv/T");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 7);
    // After the gap closes, index 1 holds 300, which stood in coinPrice3, so an index into
    // coinPrices is not a column number.
    EXPECT_EQ(rows[0].coinPrices, (std::vector<int>{100, 300, 400, 500, 600}));
    EXPECT_EQ(rows[1].coinPrices.size(), 5u);  // a row that ends after coinPrice5
}

// Row 21 is appended to a full run of chests because the loader refuses a table that starts late
// or has a gap; the row could not be tested alone.
TEST(ChestTables, ReadOnlyWholePrizeGroupsAndKeepDecimals) {
    auto rows = tables::ParseStarBoxConfig(StarRows(0) + "21,9,4,0,2.5,,,\n", "csv/T");
    // Relies on the loader returning rows in file order, which puts the appended row last.
    const auto& last = rows.back();
    EXPECT_EQ(last.id, 21);
    EXPECT_EQ(last.needStar, 9);
    // The three trailing empty cells form a whole empty group and are passed over. A group with
    // only some cells filled is a fault instead, as in "half a chest prize".
    EXPECT_EQ(last.prizeNums, std::vector<double>{2.5});  // an all-empty group adds nothing
}

// Three numbers are needed and a fourth is ignored, while two numbers are a load error. The second
// row also shows that an unlockLevel of -1 is accepted.
TEST(DecorationTable, ReadsThePositionAndTheIcon) {
    auto rows = tables::ParseArchitectureConfig(kArchHead +
                                                    "101,\"1.5,-2,0.5\",0,0,v,0,\"UI8,a\",1,3\n"
                                                    "102,\"1.5,-2,0.5,9\",0,0,v,0,\"UI8,b\",1,-1\n",
                                                "csv/T");
    ASSERT_EQ(rows.size(), 2u);
    // These numbers have exact float values, so comparing them for equality is sound.
    EXPECT_EQ(rows[0].targetPos, engine::Vec3(1.5f, -2.0f, 0.5f));
    EXPECT_EQ(rows[1].targetPos, engine::Vec3(1.5f, -2.0f, 0.5f));  // extra numbers are ignored
    // The cell is split at its comma into atlas and sprite; a cell with only one of them is
    // refused in the fault cases.
    EXPECT_EQ(rows[0].uiViewPath, (std::vector<std::string>{"UI8", "a"}));
}

// An empty initResIDs cell means a tank without decorations, while an empty piece inside a list,
// as in "101,,102", is a load error.
TEST(TankTable, SplitsDecorationIdsAndUsesTheSharedIcon) {
    auto rows = tables::ParseSceneConfig("id,initResIDs,uiRes\n1,\"101,102\",\"UI9,other\"\n2,,\n", "csv/T");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].initArchitectureIDs, (std::vector<int>{101, 102}));
    EXPECT_TRUE(rows[1].initArchitectureIDs.empty());
    for (const auto& r : rows) {
        // The loader puts the same icon on every tank whatever the cell says: the first row names
        // "UI9,other" and the second leaves it empty, yet both get this text and its split form.
        EXPECT_EQ(r.uiRes, "UI5,s01_fishtank");
        EXPECT_EQ(r.uiResPath, (std::vector<std::string>{"UI5", "s01_fishtank"}));
    }
}

// A range runs from its first number up to, but not including, its last: "1,3" gives steps 1 and
// 2. A single number or a reversed pair loads without error and gives no steps. With "0,2,9" the
// middle number is ignored, leaving 0 to 8, which is nine steps.
TEST(BehaviourTable, GuideRangesCoverFirstUpToLast) {
    struct Case {
        const char* range;
        // first is checked only when count is not zero, so the zeros given for "3" and "5,2" are
        // mere fillers.
        int first, count;
    };
    for (const Case& c : {Case{"0,1000", 0, 1000}, Case{"1,3", 1, 2}, Case{"3", 0, 0}, Case{"5,2", 0, 0},
                          Case{"0,2,9", 0, 9}}) {
        // The range is wrapped in quotes so that its commas stay inside the presentGuide cell.
        auto rows = tables::ParseBehaviorConfig(kBehHead + "1,0,1,\"" + c.range + "\",1,0,1,hi\n", "csv/T");
        const auto steps = tables::GuideStepsOf(rows[0]);
        // Has to be an ASSERT: if the size were wrong, front and back below could be called on an
        // empty list.
        ASSERT_EQ(static_cast<int>(steps.size()), c.count) << c.range;
        if (c.count) {
            EXPECT_EQ(steps.front(), c.first) << c.range;
            // The last step is one below the end of the range: for "0,1000" it is 0 + 1000 - 1 =
            // 999.
            EXPECT_EQ(steps.back(), c.first + c.count - 1) << c.range;
        }
    }
}

// Unlike fish prices, an empty speech cell keeps its place, so content3 stays at index 2. Cells
// past the end of a short row add nothing, which is why the second row has one entry rather than
// three.
TEST(BehaviourTable, KeepsEmptySpeechCellsThatArePresent) {
    auto rows = tables::ParseBehaviorConfig(
        "id,type,startTime,presentGuide,priority,isOnce,fishCount,content1,content2,content3\n"
        "1,1,2.5,\"0,3\",5,0,2,hi,,bye\n2,0,1,\"0,3\",1,0,1,once\n",
        "csv/T");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].contents, (std::vector<std::string>{"hi", "", "bye"}));
    EXPECT_FLOAT_EQ(rows[0].startTime, 2.5f);
    EXPECT_EQ(rows[1].contents, std::vector<std::string>{"once"});
}

// A row that lacks the texts its type needs still loads and is marked not playable; it does not
// stop the start-up. By the rows below, type 0 needs one line, type 1 two, type 2 three, and type
// 4 none.
TEST(BehaviourTable, ChatAndEventRowsGetTheirPlacesAndRowsWithoutTheirTextsNeverStart) {
    const std::string head =
        "id,type,startTime,presentGuide,priority,isOnce,fishCount,content1,content2,content3,pos1,pos2\n";
    struct Case {
        const char* what;
        std::string row;
        // Places are taken from the row only when both are given. A chat with one place gets the
        // full default pair, not its own place plus one default.
        std::vector<engine::Vec3> places;
        bool playable;
    };
    // The expected defaults are asked from BehaviorInfo rather than written out, so moving a
    // default place does not break this test.
    const auto chat = BehaviorInfo::DefaultPlaces(BehaviorInfo::BehaviorType::Chat);
    const auto event = BehaviorInfo::DefaultPlaces(BehaviorInfo::BehaviorType::EventName1);
    const Case cases[] = {
        {"a chat with its places",
         "1,1,8,\"0,9\",1,0,2,a,b,,\"0.2,0.4,0\",\"0.8,0.6,1.5\"",
         {{0.2f, 0.4f, 0}, {0.8f, 0.6f, 1.5f}},
         true},
        {"a chat without places", "1,1,8,\"0,9\",1,0,2,a,b,,,", chat, true},
        {"a chat with one place", "1,1,8,\"0,9\",1,0,2,a,b,,\"0.2,0.4,0\",", chat, true},
        {"a chat with one line", "1,1,8,\"0,9\",1,0,2,a,,,,", chat, false},
        {"an event with three lines", "1,2,8,\"0,9\",1,0,1,a,b,c,,", event, true},
        {"an event with two lines", "1,2,8,\"0,9\",1,0,1,a,b,,,", event, false},
        {"a talk without its line", "1,0,8,\"0,9\",1,0,1,,,,,", {}, false},
        {"a new-decoration row says nothing", "1,4,1,\"0,9\",1,1,1,,,,,", {}, true},
    };
    for (const Case& c : cases) {
        const auto rows = tables::ParseBehaviorConfig(head + c.row + "\n", "csv/T");
        ASSERT_EQ(rows.size(), 1u) << c.what;
        // Checked for unplayable rows too: the chat with one line still receives its default
        // places.
        EXPECT_EQ(rows[0].pos, c.places) << c.what;
        EXPECT_EQ(rows[0].playable, c.playable) << c.what;
    }
}

}  // namespace
