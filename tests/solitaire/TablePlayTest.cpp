// Whole deals played through the pointer: the solver's winning line is the script, every
// move is a drag onto its pile and every draw or recycle a tap on the stock, and after each
// step the table must equal the rules playing the same step and the scene must show it.
#include <ostream>

#include "tests/solitaire/TableSceneSupport.h"

namespace tabletest {
namespace {

struct PlayCase {
    bool draw3;
    bool leftHand;
    int level;
};

void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << (c.draw3 ? "draw-3" : "draw-1") << (c.leftHand ? ", left hand" : ", right hand") << ", level "
        << c.level;
}

class TablePlayTest : public TableTest, public ::testing::WithParamInterface<PlayCase> {};

std::vector<GameAction> WinningLine(const TableModel& start, bool draw3) {
    KlondikeSolver solver(draw3);
    auto outcome = solver.Solve(start);
    EXPECT_EQ(outcome.result, KlondikeSolver::Result::solved);
    std::vector<GameAction> actions;
    EXPECT_TRUE(LineToActions(start, draw3, outcome.line, actions));
    return actions;
}

TEST_P(TablePlayTest, CatalogueLevelIsPlayedFromDealToWinByPointer) {
    const PlayCase c = GetParam();
    Build(c.draw3, c.leftHand);
    Deal(c.level);

    // The dealt table is the level's table as the game derives it.
    auto round = SolvableData::Instance().GetNormalRoundById(c.level);
    ASSERT_TRUE(round);
    engine::RandomGenerator rng;
    TableModel expected = DealLevel(*round, rng);
    ASSERT_EQ(Model().piles, expected.piles);
    EXPECT_TRUE(ShowsTheTable());
    EXPECT_EQ(Count("NewDeal"), 4);

    const auto actions = WinningLine(expected, c.draw3);
    ASSERT_FALSE(actions.empty());
    for (size_t i = 0; i < actions.size() && !ctrl->isWin; ++i) {
        ASSERT_TRUE(PlayActions(expected, c.draw3, {actions[i]}));
        Play(actions[i]);
        ASSERT_EQ(Model().piles, expected.piles) << "after step " << i << " of " << ActionsToText(actions);
        ASSERT_TRUE(ShowsTheTable()) << "after step " << i;
    }
    EXPECT_TRUE(ctrl->isWin);
    EXPECT_TRUE(expected.IsWon());
    Frames(60);
    EXPECT_EQ(celebrations, 1);
    // A won deal leaves no saved table behind.
    EXPECT_EQ(store.Load("SaveHistory_CardDeck").value_or(""), "");
    EXPECT_EQ(TotalStats::Instance().GetTotalStats().gameWon >= 1, true);
}

INSTANTIATE_TEST_SUITE_P(Modes, TablePlayTest,
                         ::testing::Values(PlayCase{false, false, 1}, PlayCase{true, false, 2},
                                           PlayCase{false, true, 3}, PlayCase{true, true, 4}),
                         [](const auto& info) {
                             return std::string(info.param.draw3 ? "Draw3" : "Draw1") +
                                    (info.param.leftHand ? "LeftHand" : "RightHand");
                         });

}  // namespace
}  // namespace tabletest
