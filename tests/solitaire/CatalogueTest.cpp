/*
 * Follows a level from its text in the catalogue to the cards on the table. Deal texts are parsed
 * into rounds, and SolvableData loads them by id and picks one by its place in the order, or at
 * random once the order is used up. A seed derived from the level shuffles a full pack, the column
 * cards are taken out of it to leave the stock, and DealTable lays out both. Most cases share one
 * well-formed deal, and the shuffle cases depend on a seed giving the same order each time.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"
#include "solitaire/DealShuffle.h"
#include "solitaire/SolvableData.h"

using namespace SolitaireReefholm;
using namespace KelvaraGame::Define;

namespace {

// Columns are separated by bars and cards by spaces, each card a suit number and a rank: 0 is
// spades, 1 hearts, 2 clubs, 3 diamonds. The seven columns hold 1 to 7 cards, 28 in all, and the
// last card of a column is its open one.
const char* kDeal =
    "3-9|1-7 0-5|2-7 1-8 3-6|0-11 1-10 1-9 2-10|0-2 2-8 0-12 0-4 1-11|"
    "2-13 2-4 2-3 1-1 0-6 2-9|3-5 2-6 2-11 3-1 0-3 1-2 0-7";

TEST(Catalogue, ColumnTextsAreTrimmedAndSplitAtSpaces) {
    // The double space and the spaces at both ends must not produce empty cards, so the first
    // column has two cards, not more.
    auto round = CardSolvableRound::Create(" 0-13  2-12 |1-1", 7, NORMAL);
    ASSERT_TRUE(round);
    ASSERT_EQ(round->cardList.size(), 2u);
    ASSERT_EQ(round->cardList[0].size(), 2u);
    EXPECT_EQ(round->cardList[0][0], (CardSolvableItem{SPADE, 13}));
    EXPECT_EQ(round->cardList[0][1], (CardSolvableItem{CLUB, 12}));
    // The id is a letter for the kind of round and the number padded to six digits; a longer
    // number such as 1234567 is kept whole.
    EXPECT_EQ(round->roundId, "n000007");
    EXPECT_EQ(MakeRoundId(1234567, NORMAL), "n1234567");
    EXPECT_EQ(MakeRoundId(5, DAILY), "d000005");
}

TEST(Catalogue, UnknownSuitsBecomeAllAndBadCardsStopTheRound) {
    // Suits 4 and 9 are numbers, so the text parses and a round comes back; it is IsWellFormed
    // that turns it down. Callers need both checks.
    auto round = CardSolvableRound::Create("4-5 9-1", 1, NORMAL);
    ASSERT_TRUE(round);
    EXPECT_EQ(round->cardList[0][0].suit, ALL);
    EXPECT_EQ(round->cardList[0][1].suit, ALL);
    EXPECT_FALSE(round->IsWellFormed());
    // Here the card itself cannot be read: a half is missing or not a number, there is no dash, or
    // there is one too many. No round is made at all.
    for (const char* bad : {"0-x", "05", "0-", "-3", "a-b", "1-2-"}) {
        EXPECT_FALSE(CardSolvableRound::Create(bad, 1, NORMAL)) << bad;
    }
}

TEST(Catalogue, WellFormedMeansSevenColumnsOf28DistinctCards) {
    auto good = CardSolvableRound::Create(kDeal, 1, NORMAL);
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->IsWellFormed());
    EXPECT_EQ(good->ToDealText(), kDeal);
    std::string twice = kDeal;
    // Swaps the first column's only card for one of the same length, so the layout still has 28
    // cards and only the repetition is wrong.
    twice.replace(0, 3, "1-7");  // the seven of hearts is also in column 2
    EXPECT_FALSE(CardSolvableRound::Create(twice, 1, NORMAL)->IsWellFormed());
    EXPECT_FALSE(CardSolvableRound::Create("3-9|1-7 0-5", 1, NORMAL)->IsWellFormed());
    std::string badRank = kDeal;
    // Ranks end at 13, so 14 fails although the column sizes are right.
    badRank.replace(0, 3, "3-14");
    EXPECT_FALSE(CardSolvableRound::Create(badRank, 1, NORMAL)->IsWellFormed());
}

TEST(Catalogue, LoadingRejectsBrokenRecordsAndKeepsTheLaterOfTwoIds) {
    // Record "a" gives way to "b", which has the same id; "c" is refused for the empty column
    // after its bar; "d" has no lv and is loaded all the same. That leaves ids 1 and 3.
    std::string levels = std::string("{\"a\":{\"id\":1,\"data\":\"0-1\",\"lv\":3},") +
                         "\"b\":{\"id\":1,\"data\":\"" + kDeal + "\",\"lv\":4}," +
                         "\"c\":{\"id\":2,\"data\":\"0-1|\",\"lv\":1}," + "\"d\":{\"id\":3,\"data\":\"" +
                         kDeal + "\"}}";
    SolvableData data;
    ASSERT_TRUE(data.InitFromTexts(levels, "[3,1]"));
    ASSERT_EQ(data.levelList.size(), 2u);
    EXPECT_EQ(data.levelList[1].lv, 4);
    EXPECT_FALSE(data.GetNormalRoundById(2));
    EXPECT_TRUE(data.GetNormalRoundById(3));
    EXPECT_EQ(data.levelOrder, (std::vector<int>{3, 1}));
    EXPECT_FALSE(data.InitFromTexts("not json", "[]"));
}

// The reader keeps the parsed form of an ordered JSON object: members in the order their
// names first appear, a name given twice with its last value in its first place.
TEST(Catalogue, ANameGivenTwiceKeepsItsFirstPlaceAndItsLastValue) {
    // Builds one named level record; extra is put in as raw text after lv, so a case can add
    // nested members.
    auto entry = [](const char* name, int id, int lv, const std::string& extra = "") {
        return std::string("\"") + name + "\":{\"id\":" + std::to_string(id) + ",\"data\":\"" + kDeal +
               "\",\"lv\":" + std::to_string(lv) + extra + "}";
    };
    SolvableData data;
    // The second "a" replaces the first but keeps its place ahead of "b", so "b" is still the
    // later record for id 1 and wins. The ids inside "more" and inside the array "d" are nested
    // data and must not become levels, which is why only two remain.
    ASSERT_TRUE(data.InitFromTexts("{" + entry("a", 1, 1) + "," + entry("b", 1, 2) + "," +
                                       entry("a", 1, 3, ",\"more\":{\"lv\":9,\"x\":[{\"id\":4}]}") + "," +
                                       entry("c", 2, 5) + ",\"d\":[1,{\"id\":3}]}",
                                   "[]"));
    ASSERT_EQ(data.levelList.size(), 2u);
    EXPECT_EQ(data.levelList[1].lv, 2);  // "a" (lv 3) is read first, then "b"
    EXPECT_EQ(data.levelList[2].lv, 5);
    for (const char* notAnObject : {"[]", "[{\"id\":1}]", "7", "\"levels\"", "null", "{\"a\":1", "{} {}"})
        EXPECT_FALSE(data.InitFromTexts(notAnObject, "[]")) << notAnObject;
    // An empty object is a valid catalogue, and loading it replaces the two levels from before
    // instead of adding to them.
    EXPECT_TRUE(data.InitFromTexts("{}", "[]"));
    EXPECT_TRUE(data.levelList.empty());
}

TEST(Catalogue, OrderResourceFollowsTheRemoteSwitch) {
    std::vector<std::string> asked;
    // Stands in for the resource loader and notes each path, so the second entry of asked is the
    // order file.
    auto load = [&](const std::string& path) -> std::optional<std::string> {
        asked.push_back(path);
        return path == "Data/levels" ? "{}" : "[]";
    };
    SolvableData data;
    // The 2 is there to show that only an index of exactly 1 selects the other order; all other
    // values fall to the same file as 0.
    for (int index : {0, 2, 1}) {
        asked.clear();
        ASSERT_TRUE(data.Init(load, index));
        EXPECT_EQ(asked[1], index == 1 ? "Data/levelOrder" : "Data/levelOrderA");
    }
    auto missing = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    EXPECT_FALSE(data.Init(missing, 0));
}

TEST(Catalogue, PastTheOrderARandomLevelOutsideTheOrderAndTheLast20) {
    SolvableData data;
    std::string levels = "{";
    for (int id = 1; id <= 40; ++id)
        levels += std::string(id > 1 ? "," : "") + "\"" + std::to_string(id) +
                  "\":{\"id\":" + std::to_string(id) + ",\"data\":\"" + kDeal + "\",\"lv\":1}";
    levels += "}";
    // Forty levels, of which the order uses the first ten at places 0 to 9, so every request from
    // place 10 on has to be a random draw.
    ASSERT_TRUE(data.InitFromTexts(levels, "[1,2,3,4,5,6,7,8,9,10]"));
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        auto round = data.GetNormalRoundByOrder(10 + i);
        ASSERT_TRUE(round);
        int id = round->levelId;
        EXPECT_GT(id, 10);
        EXPECT_LT(id, 40);  // the id equal to the number of entries is never drawn
        // Ids 11 to 39 can be drawn, 29 in all. With at most 20 of them held back as recent, at
        // least 9 are left for each draw, so the pick cannot run dry.
        ASSERT_LE(data.last20RoundId.size(), 20u);
        // An id drawn again must not be listed twice, or the memory would cover fewer than 20
        // different levels.
        EXPECT_EQ(std::count(data.last20RoundId.begin(), data.last20RoundId.end(), id), 1);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 29u);
    // Places count from zero, so place 3 is the fourth id of the order.
    EXPECT_EQ(data.GetNormalRoundByOrder(3)->levelId, 4);
}

TEST(Catalogue, RandomPickFallsBackWhenNothingQualifies) {
    SolvableData data;
    std::string levels = std::string("{\"1\":{\"id\":1,\"data\":\"") + kDeal +
                         "\"},\"2\":{\"id\":2,\"data\":\"" + kDeal + "\"}}";
    ASSERT_TRUE(data.InitFromTexts(levels, "[1,2]"));
    // Both levels are in the order, so no id qualifies as a random one; the pick still has to end
    // and return a level that exists.
    for (int i = 0; i < 5; ++i) {
        int id = data.PickRandomLevelId();
        EXPECT_TRUE(id == 1 || id == 2);
    }
}

TEST(Shuffle, SameSeedSameOrderAndTheRetryIsBounded) {
    engine::RandomGenerator rng(0);
    std::vector<int> a(52), b(52);
    for (int i = 0; i < 52; ++i) a[i] = b[i] = i;
    ShuffleWith(rng, 77, a);
    // The same generator is used again without a reset, so equal results show that the shuffle
    // seeds it anew and ignores where it stood.
    ShuffleWith(rng, 77, b);
    EXPECT_EQ(a, b);
    std::vector<int> one{5};
    ShuffleBySeed(3, one);
    EXPECT_EQ(one, std::vector<int>{5});

    int tries = 0;
    std::vector<CardModel> first = ShuffledDeckForLevel(1, rng, &tries);
    EXPECT_GE(tries, 1);
    EXPECT_LE(tries, maxShuffleTries);
    EXPECT_EQ(first, ShuffledDeckForLevel(1, rng));
    // A pack is normally one that passes the plausibility check, but when the tries run out the
    // last one is used even if it fails; callers cannot rely on the check having passed.
    EXPECT_TRUE(tries == maxShuffleTries || CheckAble2Win(first));
}

TEST(Shuffle, TheGameShuffleUsesTheSharedGeneratorAndMovesItOn) {
    std::vector<int> a(20), b(20);
    for (int i = 0; i < 20; ++i) a[i] = b[i] = i;
    ShuffleBySeed(9, a);
    engine::RandomGenerator rng(0);
    ShuffleWith(rng, 9, b);
    EXPECT_EQ(a, b);
    engine::Random::InitState(9);
    // The first draw after seeding with 9, kept to compare with the draw after the shuffle.
    int drawnAfterSeed = engine::Random::Range(0, 1000000);
    ShuffleBySeed(9, a);
    // Later draws do not follow the level's seed.
    EXPECT_NE(engine::Random::Range(0, 1000000), drawnAfterSeed);
}

// A pack whose provisional split shows no sign at all: every ace buried, seven black tops
// that fit nowhere, and no rest card that fits a top.
std::vector<CardModel> HopelessPack() {
    // The 21 face-down cards. The red cards from 9 to 12 are all here because they alone could go
    // on the tops below: a red 12 on a black 13, and so on down to a red 9 on the black 10.
    std::vector<CardModel> buried = {
        {HEART, 1},    {DIAMOND, 1}, {SPADE, 1},    {CLUB, 1},  {HEART, 12},  {DIAMOND, 12}, {HEART, 11},
        {DIAMOND, 11}, {HEART, 10},  {DIAMOND, 10}, {HEART, 9}, {DIAMOND, 9}, {SPADE, 2},    {SPADE, 3},
        {SPADE, 4},    {SPADE, 5},   {SPADE, 6},    {SPADE, 7}, {SPADE, 8},   {SPADE, 9},    {CLUB, 2}};
    std::vector<CardModel> tops = {{SPADE, 13}, {CLUB, 13}, {SPADE, 12}, {CLUB, 12},
                                   {SPADE, 11}, {CLUB, 11}, {SPADE, 10}};
    std::vector<CardModel> pack;
    size_t b = 0;
    for (int col = 0; col < 7; ++col) {
        // Column col takes col buried cards and then its top, so the tops land at 0, 2, 5, 9, 14,
        // 20 and 27 of the pack.
        for (int k = 0; k < col; ++k) pack.push_back(buried[b++]);
        pack.push_back(tops[col]);
    }
    // The 24 cards not yet placed follow in canonical order, which completes the pack to 52
    // without repeats.
    for (const CardModel& c : CanonicalDeck()) {
        bool used = false;
        for (const CardModel& p : pack) used = used || p.SameCard(c);
        if (!used) pack.push_back(c);
    }
    return pack;
}

TEST(Shuffle, PlausibilityNeedsTwoOfThreeSigns) {
    std::vector<CardModel> pack = HopelessPack();
    ASSERT_EQ(pack.size(), 52u);
    EXPECT_FALSE(CheckAble2Win(pack));
    // An ace on top of the last column is one sign: still not enough.
    std::swap(pack[27], pack[21]);
    EXPECT_FALSE(CheckAble2Win(pack));
    // The canonical order has aces in the rest and many rest cards that fit.
    EXPECT_TRUE(CheckAble2Win(CanonicalDeck()));
}

TEST(Deal, StockIsThePackWithoutTheColumnCardsInPackOrder) {
    auto round = CardSolvableRound::Create(kDeal, 1, NORMAL);
    engine::RandomGenerator rng(0);
    std::vector<CardModel> pack = ShuffledDeckForLevel(1, rng);
    std::vector<CardModel> stock = DeriveStock(pack, *round);
    // 52 cards less the 28 in the columns.
    ASSERT_EQ(stock.size(), 24u);
    TableModel t = DealTable(*round, stock);
    // The stock's top card is the first card of the shuffled pack that is not dealt.
    for (const CardModel& c : pack) {
        bool dealt = false;
        for (const auto& col : round->cardList)
            for (const auto& item : col) dealt = dealt || (item.suit == c.suit && item.rank == c.rank);
        if (!dealt) {
            EXPECT_TRUE(t.GetTopCard(deckIndex)->SameCard(c));
            break;
        }
    }
    for (int col = 0; col < 7; ++col) {
        const auto& cards = t.piles[anchorIndex + col];
        ASSERT_EQ(cards.size(), static_cast<size_t>(col + 1));
        // Only the last card of a column is face up; the ones beneath it wait to be turned.
        for (size_t k = 0; k < cards.size(); ++k) EXPECT_EQ(cards[k].flip, k + 1 == cards.size());
    }
    for (const CardModel& c : t.piles[deckIndex]) EXPECT_FALSE(c.flip);
}

}  // namespace
