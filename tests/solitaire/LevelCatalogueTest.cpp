// The shipped catalogue: every level deals, every recorded winning line wins on the game's
// own table in both draw modes, and the order lists ramp as promised.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "solitaire/DealShuffle.h"
#include "solitaire/DealText.h"
#include "solitaire/KlondikeSolver.h"
#include "solitaire/SolvableData.h"

using namespace SolitaireReefholm;

namespace {

// Nothing here reports a file that cannot be opened: the stream copy then adds nothing and the
// result is an empty string, so callers notice only when they use the text. Binary mode keeps line
// endings as they are on disk.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One catalogue is loaded before the first test and shared by the whole suite through a static
// pointer. A test that changed it would change what the later ones see.
class LevelCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        data = new SolvableData;
        ASSERT_TRUE(data->InitFromTexts(ReadText(TIDEMOOR_SOURCE_ASSETS "/Data/levels.json"),
                                        ReadText(TIDEMOOR_SOURCE_ASSETS "/Data/levelOrderA.json")));
    }
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }
    static SolvableData* data;
};
SolvableData* LevelCatalogue::data = nullptr;

// The levels text is an empty JSON object because just the order is wanted. The check is an
// EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
std::vector<int> ReadOrder(const char* name) {
    SolvableData d;
    EXPECT_TRUE(d.InitFromTexts("{}", ReadText(std::string(TIDEMOOR_SOURCE_ASSETS "/Data/") + name)));
    return d.levelOrder;
}

TEST_F(LevelCatalogue, HoldsAtLeast3000DenseWellFormedLevels) {
    ASSERT_GE(data->levelList.size(), 3000u);
    int expected = 1;
    for (const auto& [id, entry] : data->levelList) {
        // Ids have to come out as 1, 2, 3 and so on, so a gap stops the test as surely as a wrong
        // start. The solver sample below counts on this when it steps through ids by arithmetic.
        ASSERT_EQ(id, expected++);
        auto round = CardSolvableRound::Create(entry.data, id, KelvaraGame::Define::NORMAL);
        ASSERT_TRUE(round && round->IsWellFormed()) << id;
        EXPECT_GT(entry.lv, 0) << id;
    }
}

TEST_F(LevelCatalogue, OrderListsRampWithoutRepeatsAndLeaveLevelsOut) {
    for (const char* name : {"levelOrderA.json", "levelOrder.json"}) {
        std::vector<int> order = ReadOrder(name);
        ASSERT_GE(order.size(), 1000u) << name;
        // The set drops duplicates, so its size is the number of different levels in the list. A
        // level may come back later in the order; only two equal neighbours are refused.
        std::set<int> ids(order.begin(), order.end());
        for (size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]) << name << " at " << i;
        for (int id : order) EXPECT_TRUE(data->levelList.count(id)) << name << " id " << id;
        EXPECT_GT(data->levelList.size() - ids.size(), 20u) << name;
        // Difficulty rises: the last tenth is harder on average than the first tenth.
        size_t tenth = order.size() / 10;
        double first = 0, last = 0;
        // Both sums take the same number of levels, so comparing them compares the averages. With
        // 1000 entries, indices 0 to 99 stand against 999 down to 900.
        for (size_t i = 0; i < tenth; ++i) {
            first += data->levelList[order[i]].lv;
            last += data->levelList[order[order.size() - 1 - i]].lv;
        }
        EXPECT_GT(last, first) << name;
    }
}

TEST_F(LevelCatalogue, GoldenStockOrdersPinTheShuffle) {
    struct Golden {
        int id;
        const char* stock;
    } goldens[] = {
        {1,
         "stock 3-3 1-3 3-2 2-1 2-12 1-4 3-4 1-5 3-7 1-6 0-9 3-8 0-8 3-10 0-1 1-12 0-10 1-13 3-13 0-13 3-11 "
         "2-5 "
         "3-12 2-2"},
        {2,
         "stock 1-6 1-4 0-4 2-5 2-3 0-3 1-5 3-9 3-10 0-10 1-8 0-12 3-1 0-1 3-8 1-7 0-8 0-9 1-2 3-4 3-11 2-8 "
         "2-12 "
         "0-2"},
        {1000,
         "stock 1-10 0-7 3-9 3-7 3-12 2-6 2-11 1-7 0-11 2-2 0-2 2-9 3-13 3-4 1-9 1-13 3-5 3-2 3-10 2-5 0-1 "
         "1-8 0-8 1-3"},
    };
    // The generator is not reseeded between deals, so the text for level 1000 must hold in
    // whatever state the deals of 1 and 2 leave it.
    engine::RandomGenerator rng(0);
    for (const Golden& g : goldens) {
        auto round = data->GetNormalRoundById(g.id);
        ASSERT_TRUE(round);
        std::string text = DealToText(DealLevel(*round, rng), g.id);
        // The added newline pins the end of the stock line too: a stock with the same start and
        // extra cards after it would not match.
        EXPECT_NE(text.find(std::string(g.stock) + "\n"), std::string::npos) << g.id << "\n" << text;
    }
}

// The generator's side file: each level's winning line in draw one and in draw three.
struct RecordedLines {
    int id = 0;
    std::string draw1, draw3;
};

std::vector<RecordedLines> ReadRecordedLines() {
    std::istringstream text(ReadText(TIDEMOOR_SOURCE_ASSETS "/../tools/levelgen/solutions.txt"));
    std::vector<RecordedLines> all;
    std::string line;
    while (std::getline(text, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        RecordedLines r;
        // Extraction fails if one of the three fields is missing. The message shows the first 40
        // characters only, as a line holds two whole games.
        EXPECT_TRUE(fields >> r.id >> r.draw1 >> r.draw3) << line.substr(0, 40);
        all.push_back(std::move(r));
    }
    return all;
}

TEST_F(LevelCatalogue, EveryWinningLineWinsOnTheGamesOwnTable) {
    std::set<int> replayed;
    engine::RandomGenerator rng(0);
    for (const RecordedLines& r : ReadRecordedLines()) {
        auto round = data->GetNormalRoundById(r.id);
        ASSERT_TRUE(round) << r.id;
        TableModel dealt = DealLevel(*round, rng);
        for (bool three : {false, true}) {
            std::vector<GameAction> actions;
            ASSERT_TRUE(ActionsFromText(three ? r.draw3 : r.draw1, actions)) << r.id;
            // PlayActions changes the table it is given, so each draw mode plays on its own copy
            // of the one deal.
            TableModel table = dealt;
            ASSERT_TRUE(PlayActions(table, three, actions)) << "level " << r.id << " draw3 " << three;
            ASSERT_EQ(table.SiteCardCount(), 52) << "level " << r.id << " draw3 " << three;
            ASSERT_TRUE(table.IsWon());
        }
        replayed.insert(r.id);
    }
    // A missing side file would run the loop zero times and pass every check inside it; this count
    // catches that. It also fails when a level has no recorded line, and since ids are kept in a
    // set, a level listed twice counts once.
    EXPECT_EQ(replayed.size(), data->levelList.size());
}

// The solver leaves out positions it calls dead; one on a line that wins would make it call
// won deals lost. Every seventh level's lines, each position after each action.
TEST_F(LevelCatalogue, NoPositionOnAWinningLineIsCalledDead) {
    engine::RandomGenerator rng(0);
    int checked = 0;
    for (const RecordedLines& r : ReadRecordedLines()) {
        if (r.id % 7 != 0) continue;
        TableModel dealt = DealLevel(*data->GetNormalRoundById(r.id), rng);
        for (bool three : {false, true}) {
            std::vector<GameAction> actions;
            ASSERT_TRUE(ActionsFromText(three ? r.draw3 : r.draw1, actions));
            TableModel table = dealt;
            // The bound is inclusive because n actions pass through n + 1 positions: the fresh
            // deal and the won table are checked as well.
            for (size_t i = 0; i <= actions.size(); ++i) {
                solver::Position p;
                ASSERT_TRUE(p.FromTable(table));
                ASSERT_FALSE(solver::CannotWin(p, three))
                    << "level " << r.id << " draw3 " << three << " action " << i;
                ++checked;
                if (i < actions.size()) {
                    ASSERT_TRUE(PlayActions(table, three, {actions[i]}));
                }
            }
        }
    }
    // Guards against passing on too little work. With 3000 levels, 428 ids divide by seven, giving
    // 856 lines, so the lines must average about 117 positions each.
    EXPECT_GT(checked, 100000);
}

TEST_F(LevelCatalogue, ASampleIsWonAgainByTheSolverInBothModes) {
    engine::RandomGenerator rng(0);
    for (int id = 1; id <= static_cast<int>(data->levelList.size()); id += 300) {
        TableModel dealt = DealLevel(*data->GetNormalRoundById(id), rng);
        for (bool three : {false, true}) {
            // The second argument is the search budget. Running out of it gives gaveUp, which
            // fails the next check just as unsolvable would.
            KlondikeSolver solver(three, 200000);
            KlondikeSolver::Outcome o = solver.Solve(dealt);
            ASSERT_EQ(o.result, KlondikeSolver::Result::solved) << id << " draw3 " << three;
            std::vector<GameAction> actions;
            // The solver's line is turned into game actions from the same starting deal and played
            // on a fresh copy, so the win is shown by the table and not taken from the solver's
            // result.
            ASSERT_TRUE(LineToActions(dealt, three, o.line, actions));
            TableModel table = dealt;
            ASSERT_TRUE(PlayActions(table, three, actions));
            EXPECT_TRUE(table.IsWon());
        }
    }
}

}  // namespace
