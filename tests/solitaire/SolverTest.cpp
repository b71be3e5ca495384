#include <gtest/gtest.h>

#include <array>

#include "solitaire/DealShuffle.h"
#include "solitaire/DealText.h"
#include "solitaire/KlondikeSolver.h"
#include "tests/solitaire/TableTestUtil.h"

using namespace SolitaireReefholm;
using namespace SolitaireReefholm::test;
using namespace KelvaraGame::Define;

namespace {

// Four kings wait in the columns, the last queen under one of them.
TableModel NearlyWon() {
    TableModel t;
    FillSites(t, 12, 12, 12, 11);
    t.piles[7] = {Down(DIAMOND, 12), C(SPADE, 13)};
    t.piles[8] = {C(HEART, 13)};
    t.piles[9] = {C(CLUB, 13)};
    t.piles[6] = {Down(DIAMOND, 13)};
    return t;
}

TEST(Solver, WinsADealWithAKnownLine) {
    // The known line: the king of spades home, which turns the queen of diamonds up, that
    // queen, the kings of hearts and clubs, then the drawn king of diamonds.
    std::vector<GameAction> known;
    ASSERT_TRUE(
        ActionsFromText("haa"
                        "hda"
                        "iba"
                        "jca"
                        "1fda",
                        known));
    TableModel byHand = NearlyWon();
    ASSERT_TRUE(PlayActions(byHand, false, known));
    EXPECT_TRUE(byHand.IsWon());

    for (bool draw3 : {false, true}) {
        KlondikeSolver solver(draw3);
        KlondikeSolver::Outcome o = solver.Solve(NearlyWon());
        ASSERT_EQ(o.result, KlondikeSolver::Result::solved);
        std::vector<GameAction> actions;
        ASSERT_TRUE(LineToActions(NearlyWon(), draw3, o.line, actions));
        TableModel t = NearlyWon();
        ASSERT_TRUE(PlayActions(t, draw3, actions));
        EXPECT_TRUE(t.IsWon());
        std::vector<GameAction> back;
        ASSERT_TRUE(ActionsFromText(ActionsToText(actions), back));
        EXPECT_EQ(back, actions);
    }
}

TEST(Solver, ProvesAPlainlyLostDealLost) {
    // Seven red tops that fit nowhere, no stock, no ace in sight: nothing can ever move.
    TableModel t;
    int tops[7][2] = {{HEART, 5},  {DIAMOND, 5},  {HEART, 9}, {DIAMOND, 9},
                      {HEART, 11}, {DIAMOND, 11}, {HEART, 3}};
    bool used[52] = {};
    for (int c = 0; c < 7; ++c) used[DeckIndexOf(tops[c][0], tops[c][1])] = true;
    int next = 51;  // bury everything else face down, kings first
    for (int c = 0; c < 7; ++c) {
        for (int k = 0; k < 6; ++k) {
            while (next >= 0 && used[next]) --next;
            if (next < 0) break;
            used[next] = true;
            t.piles[anchorIndex + c].push_back(Down(next / 13, next % 13 + 1));
        }
    }
    for (int i = 0; i < 52; ++i)
        if (!used[i])
            t.piles[anchorIndex + 6].insert(t.piles[anchorIndex + 6].begin(), Down(i / 13, i % 13 + 1));
    for (int c = 0; c < 7; ++c) t.piles[anchorIndex + c].push_back(C(tops[c][0], tops[c][1]));
    for (bool draw3 : {false, true}) {
        KlondikeSolver solver(draw3);
        EXPECT_EQ(solver.Solve(t).result, KlondikeSolver::Result::unsolvable);
    }
}

TEST(Solver, GivesUpAtItsBudget) {
    std::string error;
    auto deal = DealFromText(
        "col1 3-9\ncol2 1-7 0-5\ncol3 2-7 1-8 3-6\ncol4 0-11 1-10 1-9 2-10\ncol5 0-2 2-8 0-12 0-4 1-11\n"
        "col6 2-13 2-4 2-3 1-1 0-6 2-9\ncol7 3-5 2-6 2-11 3-1 0-3 1-2 0-7\n"
        "stock 3-3 1-3 3-2 2-1 2-12 1-4 3-4 1-5 3-7 1-6 0-9 3-8 0-8 3-10 0-1 1-12 0-10 1-13 3-13 0-13 3-11 "
        "2-5 3-12 2-2\n",
        error);
    ASSERT_TRUE(deal) << error;
    KlondikeSolver tiny(true, 3);
    EXPECT_EQ(tiny.Solve(*deal).result, KlondikeSolver::Result::gaveUp);
    KlondikeSolver enough(true);
    EXPECT_EQ(enough.Solve(*deal).result, KlondikeSolver::Result::solved);
}

TEST(Solver, LaterSearchesWinWhatTheFirstOneMisses) {
    // Random deals in draw one that the first depth-first search does not win early: 119
    // falls to the best-first search after 100000 positions, 499 to the first restart after
    // the best-first one's 100000 too. Their lines have to win on the game's
    // own table with the safe moves in between written out.
    struct Case {
        int deal;
        int64_t budget;
        int64_t after;
    } cases[] = {{119, 300000, 100000}, {499, 210000, 200000}};
    for (const Case& c : cases) {
        const TableModel deal = RandomDeal(c.deal);
        KlondikeSolver::Outcome o = KlondikeSolver(false, c.budget).Solve(deal);
        ASSERT_EQ(o.result, KlondikeSolver::Result::solved) << c.deal;
        EXPECT_GT(o.states, c.after) << c.deal;
        std::vector<GameAction> actions;
        ASSERT_TRUE(LineToActions(deal, false, o.line, actions)) << c.deal;
        TableModel t = deal;
        ASSERT_TRUE(PlayActions(t, false, actions)) << c.deal;
        EXPECT_TRUE(t.IsWon()) << c.deal;
    }
}

// Clubs and the red aces and twos home (or the sites given), columns 0 and 4 as given, three
// kings in columns 1 to 3 with what does not fit in the stock face down under them, the
// other columns empty.
TableModel BuriedAce(std::vector<CardModel> column0, std::array<int, 4> sites = {0, 2, 13, 2},
                     std::vector<CardModel> column4 = {}) {
    TableModel t;
    FillSites(t, sites[0], sites[1], sites[2], sites[3]);
    t.piles[anchorIndex + 0] = std::move(column0);
    t.piles[anchorIndex + 4] = std::move(column4);
    t.piles[anchorIndex + 1] = {C(SPADE, 13)};
    t.piles[anchorIndex + 2] = {C(HEART, 13)};
    t.piles[anchorIndex + 3] = {C(DIAMOND, 13)};
    bool placed[52] = {};
    for (const auto& pile : t.piles)
        for (const CardModel& c : pile) placed[DeckIndexOf(c.suit, c.rank)] = true;
    for (int i = 0, under = 0; i < 52; ++i) {
        if (placed[i]) continue;
        auto& pile =
            t.piles[deckIndex].size() < 24 ? t.piles[deckIndex] : t.piles[anchorIndex + 1 + under++ % 3];
        pile.insert(pile.begin(), Down(i / 13, i % 13 + 1));
    }
    return t;
}

TEST(Solver, SeesCardsThatCanNeverGoHome) {
    struct Case {
        const char* name;
        TableModel table;
        bool cannotWin;
        bool draw3 = false;
    } cases[] = {
        // The two of spades can only leave onto a red three or after its ace: all three are
        // under it, so the ace never comes out.
        {"ace under the only ways out",
         BuriedAce({Down(HEART, 3), Down(DIAMOND, 3), Down(SPADE, 1), C(SPADE, 2)}), true},
        {"one red three elsewhere", BuriedAce({Down(HEART, 3), Down(SPADE, 1), C(SPADE, 2)}), false},
        {"face-up run above the ace", BuriedAce({Down(SPADE, 1), C(DIAMOND, 3), C(SPADE, 2)}), false},
        {"nearly won", NearlyWon(), false},
        // The two of clubs over the ace of spades can only go onto a red three: the three of
        // diamonds is under it, the three of hearts under the two of spades, which needs that
        // ace to go home. Moving the four of spades carries both threes' cover along.
        {"run carried whole",
         BuriedAce({Down(CLUB, 1), Down(DIAMOND, 3), Down(SPADE, 1), C(CLUB, 2)}, {0, 2, 0, 2},
                   {C(SPADE, 4), C(HEART, 3), C(SPADE, 2)}),
         true},
        {"three of hearts free",
         BuriedAce({Down(CLUB, 1), Down(DIAMOND, 3), Down(SPADE, 1), C(CLUB, 2)}, {0, 2, 0, 2},
                   {C(SPADE, 4), C(HEART, 3)}),
         false},
        // bench_solver's deal 133: both red sixes have lower cards of their suits under
        // them, so each has to be put onto a black seven first; the seven of clubs is under
        // the six of diamonds, and whichever six takes the seven of spades keeps it.
        {"two sixes for one seven", RandomDeal(133), true},
        // Deal 11: drawing three at a time reaches every third talon card, and none of those
        // can be put anywhere before some card the draws do not reach is, so the ace of
        // spades (sixteenth in the talon) never comes up. Drawing one, every card does.
        {"talon order, draw one", RandomDeal(11), false},
        {"talon order, draw three", RandomDeal(11), true, true},
    };
    for (const Case& c : cases) {
        solver::Position p;
        ASSERT_TRUE(p.FromTable(c.table)) << c.name;
        EXPECT_EQ(solver::CannotWin(p, c.draw3), c.cannotWin) << c.name;
    }
    // So a deal like the first is proven lost without a search.
    KlondikeSolver::Outcome o = KlondikeSolver(false).Solve(cases[0].table);
    EXPECT_EQ(o.result, KlondikeSolver::Result::unsolvable);
    EXPECT_EQ(o.states, 1);
}

TEST(DealText, RoundTripsAndRefusesBadDeals) {
    TableModel t = NearlyWon();
    std::string error;
    EXPECT_FALSE(DealFromText(DealToText(t, 1), error));  // only 6 cards outside the foundations
    EXPECT_FALSE(DealFromText("col9 0-1\n", error));
    EXPECT_FALSE(DealFromText("col1 0-1 0-1\n", error));
    EXPECT_FALSE(DealFromText("col1 0-14\n", error));
}

TEST(ActionText, RefusesGarbage) {
    std::vector<GameAction> actions;
    EXPECT_FALSE(ActionsFromText("zz", actions));
    EXPECT_FALSE(ActionsFromText("ab", actions));
    EXPECT_FALSE(ActionsFromText("aaz", actions));
    EXPECT_TRUE(ActionsFromText("12R", actions));
    EXPECT_EQ(actions.size(), 13u);
}

}  // namespace
