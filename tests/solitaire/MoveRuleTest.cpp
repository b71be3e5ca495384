/*
 * Checks which moves the table allows and what playing them does to the piles. Each test fills a
 * few piles by hand: 0 to 3 are foundations, 5 the waste, 6 the stock and 7 to 13 the columns. The
 * top card is the last in its vector, except in the stock, where it is the first. CanDropCard
 * judges the target, CanLift the source, CanMoveRun the whole move, and TestSmartMove looks for a
 * target for a tapped card. MoveRun, Draw and Recycle then change the piles and describe the
 * change in a Move.
 */
#include <gtest/gtest.h>

#include "solitaire/TableModel.h"
#include "tests/solitaire/TableTestUtil.h"

using namespace SolitaireReefholm;
using namespace SolitaireReefholm::test;
using namespace KelvaraGame::Define;

namespace {

struct DropCase {
    const char* name;
    int pile;
    std::vector<CardModel> pileCards;
    CardModel card;
    bool accepted;
};

TEST(MoveRule, DropRulesFollowThePileKind) {
    const DropCase cases[] = {
        {"ace on empty foundation", 0, {}, C(HEART, 1), true},
        {"two on empty foundation", 0, {}, C(HEART, 2), false},
        {"next rank same suit on foundation", 1, {C(CLUB, 1)}, C(CLUB, 2), true},
        {"next rank other suit on foundation", 1, {C(CLUB, 1)}, C(SPADE, 2), false},
        {"same rank on foundation", 1, {C(CLUB, 1)}, C(CLUB, 1), false},
        {"king on empty column", 7, {}, C(DIAMOND, 13), true},
        {"queen on empty column", 7, {}, C(DIAMOND, 12), false},
        {"red queen on black king", 8, {C(SPADE, 13)}, C(HEART, 12), true},
        {"black queen on black king", 8, {C(SPADE, 13)}, C(CLUB, 12), false},
        {"red jack on black king", 8, {C(SPADE, 13)}, C(HEART, 11), false},
        {"face of the top card is not looked at", 9, {Down(CLUB, 5)}, C(DIAMOND, 4), true},
        {"nothing on the waste", 5, {}, C(SPADE, 1), false},
        {"nothing on the stock", 6, {}, C(SPADE, 13), false},
        {"nothing on the placeholder", 4, {}, C(SPADE, 1), false},
    };
    // Every case gets a fresh table with one pile filled, so the answer can depend only on that
    // pile and the card.
    for (const DropCase& c : cases) {
        TableModel t;
        t.piles[c.pile] = c.pileCards;
        EXPECT_EQ(t.CanDropCard(c.pile, c.card), c.accepted) << c.name;
    }
}

// Red suits share one parity and black suits the other, so a mixed pair has an odd sum: suits 0
// and 3 give 3, while 1 and 3 give 4.
TEST(MoveRule, OppositeColourIsAnOddSuitSum) {
    EXPECT_TRUE(IsOppositeColour(SPADE, HEART));
    EXPECT_TRUE(IsOppositeColour(CLUB, DIAMOND));
    EXPECT_FALSE(IsOppositeColour(HEART, DIAMOND));
    EXPECT_FALSE(IsOppositeColour(SPADE, CLUB));
}

TEST(MoveRule, LoneAceOnAFoundationTapsToTheNextEmptyFoundation) {
    TableModel t;
    t.piles[2].push_back(C(HEART, 1));
    int target = -1;
    ASSERT_TRUE(t.TestSmartMove(2, 0, target));
    EXPECT_EQ(target, 0);
    // With the ace already on foundation 0 the search must skip its own pile, or the tap would
    // move the card nowhere.
    TableModel u;
    u.piles[0].push_back(C(HEART, 1));
    ASSERT_TRUE(u.TestSmartMove(0, 0, target));
    EXPECT_EQ(target, 1);
}

TEST(MoveRule, ARunNeverGoesToAFoundation) {
    TableModel t;
    t.piles[0] = {C(SPADE, 1), C(SPADE, 2)};
    // The three of spades would fit foundation 0 by itself. Only the two of hearts lying on it
    // makes this a run of two and rules the foundation out.
    t.piles[7] = {C(SPADE, 3), C(HEART, 2)};
    t.piles[8] = {C(HEART, 4)};
    EXPECT_FALSE(t.CanMoveRun(7, 2, 0));
    int target = -1;
    // Tapping the three takes the two along, so it goes to a column instead.
    ASSERT_TRUE(t.TestSmartMove(7, 0, target));
    EXPECT_EQ(target, 8);
    EXPECT_TRUE(t.CanMoveRun(7, 2, 8));
}

TEST(MoveRule, ATapSendsOnlyARunThatMayBeLifted) {
    TableModel t;
    t.piles[0] = {C(SPADE, 1), C(SPADE, 2)};
    t.piles[5] = {C(HEART, 7), C(CLUB, 3)};
    t.piles[7] = {C(HEART, 2)};    // would take the ace of spades
    t.piles[8] = {C(SPADE, 8)};    // would take the seven of hearts
    t.piles[9] = {C(DIAMOND, 4)};  // takes the three of clubs
    // TestSmartMove takes an index into the pile, and the run reaches from there to the top. The
    // refused taps below each have a column that would accept the card, so it is the lift that
    // fails.
    int target = -1;
    EXPECT_FALSE(t.TestSmartMove(0, 0, target)) << "the ace under the two";
    EXPECT_FALSE(t.TestSmartMove(5, 0, target)) << "the waste card under the top";
    ASSERT_TRUE(t.TestSmartMove(5, 1, target));
    EXPECT_EQ(target, 9);
    // The second argument of CanLift is a count: a foundation gives up its top card but not two at
    // once.
    EXPECT_TRUE(t.CanLift(0, 1));
    EXPECT_FALSE(t.CanLift(0, 2));
    EXPECT_FALSE(t.CanLift(6, 1));
}

TEST(MoveRule, KingTapsToTheFirstOtherEmptyColumn) {
    TableModel t;
    // Fills the seven columns with the ace to seven of clubs, one each, so that just the columns
    // cleared next are empty.
    for (int c = 7; c < 14; ++c) t.piles[c].push_back(C(CLUB, c - 6));
    t.piles[9].clear();
    t.piles[11].clear();
    t.piles[10] = {C(HEART, 13)};  // a king that already lies alone in its column
    int target = -1;
    ASSERT_TRUE(t.TestSmartMove(10, 0, target));
    EXPECT_EQ(target, 9);
    t.piles[9] = {C(SPADE, 13)};
    ASSERT_TRUE(t.TestSmartMove(9, 0, target));
    // Column 9 now holds the tapped king and column 10 the other one, so 11 is the first empty
    // column left.
    EXPECT_EQ(target, 11);
}

TEST(MoveRule, OnlyFaceUpRunsFromColumnsWasteAndFoundationsMove) {
    TableModel t;
    t.piles[7] = {Down(SPADE, 9), C(HEART, 8), C(CLUB, 7)};
    t.piles[8] = {C(CLUB, 9)};
    t.piles[9] = {C(DIAMOND, 10)};
    t.piles[5] = {C(HEART, 5), C(SPADE, 12)};
    t.piles[6] = {Down(DIAMOND, 13)};
    t.piles[0] = {C(HEART, 1)};
    EXPECT_TRUE(t.CanMoveRun(7, 2, 8));
    // A black nine would fit the red ten in column 9, so its face alone stops this move.
    EXPECT_FALSE(t.CanMoveRun(7, 3, 9));   // the face-down nine cannot be lifted
    EXPECT_FALSE(t.CanMoveRun(5, 2, 9));   // only the waste's top card
    EXPECT_FALSE(t.CanMoveRun(6, 1, 10));  // the stock is drawn, never dragged
    EXPECT_FALSE(t.CanMoveRun(0, 1, 0));
    t.piles[10].clear();
    // The ace may leave its foundation, but an empty column takes nothing except a king.
    EXPECT_FALSE(t.CanMoveRun(0, 1, 10));
}

TEST(MoveRule, MovingTurnsTheColumnsNewTopUp) {
    TableModel t;
    t.piles[7] = {Down(SPADE, 9), C(HEART, 8)};
    t.piles[8] = {C(CLUB, 9)};
    Move m = t.MoveRun(7, 1, 8);
    // The flag records that a face-down card was turned up, which undo needs in order to turn it
    // back.
    EXPECT_TRUE(m.flip);
    EXPECT_TRUE(t.piles[7].back().flip);
    EXPECT_EQ(m, Move::CreateMove(7, 8, 1, true, 0, false, -1, true));
    EXPECT_EQ(m.ToString(), "Move from = 7, to = 8, flip = True");
}

TEST(MoveRule, DrawTakesTheStockTopFirstAndRecycleKeepsTheOrder) {
    TableModel t;
    // The front of the vector is the stock's top, so drawing three takes ranks 1, 2 and 3 in that
    // order and leaves the 3 on top of the waste.
    t.piles[6] = {C(SPADE, 1), C(SPADE, 2), C(SPADE, 3), C(SPADE, 4)};
    Move m;
    ASSERT_TRUE(t.Draw(true, m));
    EXPECT_EQ(m, Move::CreateMove(6, 5, 3, false, 0, true, -1, true));
    ASSERT_EQ(t.Count(5), 3);
    EXPECT_EQ(t.GetTopCard(5)->rank, 3);  // the third card from the stock's top is playable
    EXPECT_TRUE(t.GetTopCard(5)->flip);
    ASSERT_TRUE(t.Draw(true, m));
    EXPECT_EQ(m.count, 1);  // only one card was left
    EXPECT_FALSE(t.Draw(true, m));
    ASSERT_TRUE(t.Recycle(m));
    // All four waste cards go back in one move, in the order they were drawn, so the next pass
    // through the stock shows the same sequence.
    EXPECT_EQ(m, Move::CreateMove(5, 6, 4, false, 0, false, -1, true));
    EXPECT_EQ(t.GetTopCard(6)->rank, 1);  // the waste's oldest card is drawn next
    EXPECT_FALSE(t.GetTopCard(6)->flip);
}

TEST(MoveRule, RecycleNeedsAnEmptyStockAndTwoWasteCards) {
    TableModel t;
    Move m;
    // Each refusal breaks one condition: first the stock is empty but the waste has a single card,
    // then the waste has two but the stock is not empty.
    t.piles[5] = {C(SPADE, 1)};
    EXPECT_FALSE(t.Recycle(m));
    t.piles[5].push_back(C(SPADE, 2));
    t.piles[6] = {C(SPADE, 3)};
    EXPECT_FALSE(t.Recycle(m));
}

TEST(MoveRule, WinNeedsAKingOnEveryFoundation) {
    TableModel t;
    // The numbers are the cards on each foundation: 51 in all, with only the king of diamonds
    // missing.
    FillSites(t, 13, 13, 13, 12);
    EXPECT_FALSE(t.IsWon());
    t.piles[3].push_back(C(DIAMOND, 13));
    EXPECT_TRUE(t.IsWon());
    EXPECT_EQ(t.SiteCardCount(), 52);
}

}  // namespace
