/*
 * Checks how moves are scored and counted, and that taking them back restores the piles.
 * MoveHistory writes to the Stats it is built on, so the tests read the score, move count and
 * clock from there after each Add or Pop. The table side is separate: MoveRun, Draw, Recycle and
 * MoveCardToWaste each give a Move, and ReverseMove uses that record to put the cards back. Moves
 * have to be reversed newest first, because each one describes the piles as they stood right after
 * it.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "solitaire/Move.h"
#include "solitaire/Stats.h"
#include "solitaire/TableModel.h"
#include "tests/solitaire/TableTestUtil.h"

using namespace SolitaireReefholm;
using namespace SolitaireReefholm::test;
using namespace KelvaraGame::Define;

namespace {

// Piles go by number: 0 to 3 are foundations, 5 is the waste, 6 the stock and 7 to 13 the columns.
// Turning a card adds 5, so a column card sent to a foundation scores 10, or 15 if it uncovers
// one.
struct ScoreCase {
    const char* name;
    int from, to;
    bool flip;
    int score;
};

TEST(MoveHistory, ScoresEachKindOfMove) {
    const ScoreCase cases[] = {
        {"column to foundation", 7, 0, false, 10},
        {"column to foundation turning a card", 8, 1, true, 15},
        {"waste to foundation", 5, 2, false, 15},
        {"waste to column", 5, 9, false, 5},
        {"column to column", 7, 8, false, 0},
        {"column to column turning a card", 7, 8, true, 5},
        {"foundation to column", 0, 7, false, -10},
        {"foundation to foundation", 0, 1, false, 0},
        {"stock draw", 6, 5, false, 0},
        {"recycle", 5, 6, false, 0},
    };
    for (const ScoreCase& c : cases) {
        Stats stats;
        // Starting at 100 keeps the floor at zero out of the way: the move that costs 10 has to
        // leave exactly 90.
        stats.score = 100;
        MoveHistory history(stats);
        history.Add(Move::CreateMove(c.from, c.to, 1, c.flip, 0, false, -1, true));
        ASSERT_EQ(history.Count(), 1) << c.name;
        EXPECT_EQ(history.Get().back().score, c.score) << c.name;
        EXPECT_EQ(stats.score, 100 + c.score) << c.name;
        EXPECT_EQ(stats.moves, 1) << c.name;
    }
}

TEST(MoveHistory, LeavingAFoundationNeverTakesTheScoreBelowZero) {
    Stats stats;
    stats.score = 5;
    MoveHistory history(stats);
    history.Add(Move::CreateMove(0, 7, 1, false, 0, false, -1, true));
    EXPECT_EQ(stats.score, 0);
    // The move keeps its full -10 although the total could only fall by 5, from 5 to 0.
    EXPECT_EQ(history.Get().back().score, -10);
}

TEST(MoveHistory, PopCountsAMoveAndAnEmptyPopCountsNothing) {
    // The clock is never handed to the history, yet startTime below must read its value, so it has
    // to exist before the first Add.
    engine::ManualWallClock clock(1000000);
    Stats stats;
    MoveHistory history(stats);
    Move m;
    EXPECT_FALSE(history.Pop(m));
    EXPECT_EQ(stats.moves, 0);
    EXPECT_TRUE(stats.pause);
    history.Add(Move::CreateMove(7, 8, 1, false, 0, false, -1, true));
    EXPECT_FALSE(stats.pause);  // the first move starts the clock
    EXPECT_EQ(stats.startTime, 1000000);
    ASSERT_TRUE(history.Pop(m));
    EXPECT_EQ(m.from, 7);
    // Taking a move back is itself a move: one for the Add and one for the Pop.
    EXPECT_EQ(stats.moves, 2);
    EXPECT_EQ(history.Count(), 0);
}

// A table where each kind of move can be made and taken back.
TableModel UndoTable() {
    TableModel t;
    // The two of hearts can go onto this ace and then back onto the three of clubs in pile 8,
    // which gives the undo test a move in each direction.
    t.piles[0] = {C(HEART, 1)};
    t.piles[7] = {Down(SPADE, 9), Down(CLUB, 4), C(HEART, 2)};
    t.piles[8] = {C(CLUB, 3)};
    t.piles[9] = {C(SPADE, 3)};
    t.piles[6] = {C(SPADE, 1), C(DIAMOND, 5), C(SPADE, 5), C(DIAMOND, 7), C(CLUB, 12)};
    // C makes face-up cards, but cards in the stock lie face down. Undoing a draw would otherwise
    // not match the starting piles.
    for (auto& c : t.piles[6]) c.flip = false;
    return t;
}

TEST(MoveHistory, UndoRestoresTheTableForEveryKindOfMove) {
    for (bool draw3 : {false, true}) {
        TableModel t = UndoTable();
        std::vector<TableModel> before;
        std::vector<Move> moves;
        // Plays one move, keeping the table as it was before it.
        auto step = [&](auto&& play) {
            TableModel snapshot = t;
            Move m;
            // A refused move records nothing, which keeps before[i] and moves[i] paired.
            if (!play(m)) return false;
            before.push_back(snapshot);
            moves.push_back(m);
            return true;
        };
        // To a foundation turning the four of clubs, then back off it onto a column.
        step([&](Move& m) { return (m = t.MoveRun(7, 1, 0)), true; });
        step([&](Move& m) { return (m = t.MoveRun(0, 1, 8)), true; });
        // Empties the five-card stock, as Recycle requires: five draws of one, or a draw of three
        // and then one of two.
        while (step([&](Move& m) { return t.Draw(draw3, m); })) {
        }
        ASSERT_TRUE(step([&](Move& m) { return t.Recycle(m); }));
        ASSERT_TRUE(step([&](Move& m) { return t.Draw(draw3, m); }));
        // Taking every move back, newest first, walks through the same tables.
        for (size_t i = moves.size(); i-- > 0;) {
            ASSERT_TRUE(t.ReverseMove(moves[i])) << i;
            EXPECT_EQ(t.piles, before[i].piles) << "draw3 " << draw3 << " move " << i;
        }
        EXPECT_EQ(t.piles, UndoTable().piles);
    }
}

TEST(MoveHistory, UndoOfAMoveThatTurnedACardTurnsItDownAgain) {
    TableModel t;
    t.piles[7] = {Down(SPADE, 9), C(HEART, 8)};
    t.piles[8] = {C(CLUB, 9)};
    Move m = t.MoveRun(7, 1, 8);
    ASSERT_TRUE(t.piles[7][0].flip);
    ASSERT_TRUE(t.ReverseMove(m));
    // The move's flip flag tells undo to turn the nine face down again before the eight covers it.
    EXPECT_FALSE(t.piles[7][0].flip);
    EXPECT_EQ(t.piles[7].back(), C(HEART, 8));
}

TEST(MoveHistory, UndoOfAWandMoveReturnsTheCardToItsIndexAndFace) {
    TableModel t;
    t.piles[9] = {Down(SPADE, 9), Down(HEART, 4), C(CLUB, 2)};
    // The wand takes the face-down four out of the column onto the waste, face up.
    const Move wand = t.MoveCardToWaste(9, 1);
    // Ordinary moves end in -1 and true. This one ends in 1, the index the card came from, and
    // false, as it lay face down there.
    EXPECT_EQ(wand, Move::CreateMove(9, 5, 1, false, 0, false, 1, false));
    EXPECT_EQ(t.piles[5], (std::vector<CardModel>{C(HEART, 4)}));
    ASSERT_EQ(t.Count(9), 2);
    ASSERT_TRUE(t.ReverseMove(wand));
    ASSERT_EQ(t.Count(9), 3);
    EXPECT_EQ(t.piles[9][1], Down(HEART, 4));
    EXPECT_TRUE(t.piles[5].empty());
}

TEST(MoveHistory, UndoRefusesAMoveThePilesDoNotHold) {
    TableModel t;
    t.piles[8] = {C(CLUB, 9)};
    TableModel copy = t;
    // The move claims two cards reached pile 8, which holds one. The refusal must come before any
    // card is shifted.
    EXPECT_FALSE(t.ReverseMove(Move::CreateMove(7, 8, 2, false, 0, false, -1, true)));
    EXPECT_EQ(t.piles, copy.piles);
}

}  // namespace
