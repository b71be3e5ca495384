// Gestures made while cards are still in the air, or just after a resume, and a deal started
// while a saved table is coming back: the table must stay the one the rules hold.
#include "tests/solitaire/TableSceneSupport.h"

namespace tabletest {
namespace {

using test::C;
using test::Down;
using namespace KelvaraGame::Define;

class FaultTest : public TableTest {
protected:
    // The named piles, every other card of the pack face down in the stock.
    static TableModel Full(std::initializer_list<std::pair<int, std::vector<CardModel>>> piles) {
        TableModel t;
        bool named[52] = {};
        for (const auto& [p, cards] : piles) {
            t.piles[p] = cards;
            for (const CardModel& c : cards) named[DeckIndexOf(c.suit, c.rank)] = true;
        }
        for (const CardModel& c : CanonicalDeck())
            if (!named[DeckIndexOf(c.suit, c.rank)]) t.piles[deckIndex].push_back(c);
        return t;
    }
    static CardBase* Card(int suit, int rank) {
        for (CardBase* c : GamePlayControl::instance->deck)
            if (c->suit == suit && c->rank == rank) return c;
        return nullptr;
    }
};

// A card sent home flies for about 0.24 s; meanwhile the foundation shows the card below it.
TEST_F(FaultTest, TheCardBelowOneFlyingHomeStaysOnItsFoundation) {
    for (bool drag : {false, true}) {
        TearScene();
        Build();
        ArrangeTable(Full({{0, {C(SPADE, 1)}}, {10, {Down(DIAMOND, 13), C(SPADE, 2)}}, {8, {C(HEART, 2)}}}));
        TapCard(Card(SPADE, 2));
        if (drag)
            DragTo(Card(SPADE, 1), 8);
        else
            TapCard(Card(SPADE, 1));
        Frames(30);
        EXPECT_EQ(Pile(0)->Count(), 2) << (drag ? "drag" : "tap");
        EXPECT_EQ(Pile(8)->Count(), 1) << (drag ? "drag" : "tap");
    }
}

// A drawn card flies for about 0.22 s; the waste card it covers is no longer the top.
TEST_F(FaultTest, TheWasteCardADrawCoversCannotBeDraggedAway) {
    Build();
    ArrangeTable(Full({{5, {C(HEART, 7)}}, {8, {C(SPADE, 8)}}}));
    TapStock();
    DragTo(Card(HEART, 7), 8);
    Frames(30);
    EXPECT_EQ(Pile(drawIndex)->Count(), 2);
    EXPECT_EQ(Pile(8)->Count(), 1);
}

// The eight leaves the nine; tapped again on its way to the other nine, nothing takes it.
TEST_F(FaultTest, ARefusedTapOnAFlyingCardLeavesItOnThePileItFliesTo) {
    Build();
    ArrangeTable(Full({{7, {Down(DIAMOND, 9), C(HEART, 8)}}, {8, {C(SPADE, 9)}}, {9, {C(SPADE, 10)}}}));
    TapCard(Card(HEART, 8));
    TapCard(Card(HEART, 8));
    Frames(30);
    EXPECT_EQ(Pile(8)->GetTopCard(), Card(HEART, 8));
    // The nine of diamonds is what the first column shows on top, and what a drag takes.
    DragTo(Card(DIAMOND, 9), 9);
    Frames(30);
    EXPECT_EQ(Pile(9)->GetTopCard(), Card(DIAMOND, 9));
    EXPECT_EQ(Pile(8)->GetTopCard(), Card(HEART, 8));
}

TEST_F(FaultTest, AFoundationCardUncoveredAfterAResumeCanBePlayed) {
    for (bool drag : {false, true}) {
        TearScene();
        Build();
        ArrangeTable(
            Full({{0, {C(SPADE, 1), C(SPADE, 2), C(SPADE, 3)}}, {7, {C(HEART, 4)}}, {8, {C(DIAMOND, 3)}}}));
        TapCard(Card(SPADE, 3));
        Frames(30);
        ASSERT_EQ(Pile(7)->GetTopCard(), Card(SPADE, 3));
        if (drag)
            DragTo(Card(SPADE, 2), 8);
        else
            TapCard(Card(SPADE, 2));
        Frames(30);
        EXPECT_EQ(Pile(8)->GetTopCard(), Card(SPADE, 2)) << (drag ? "drag" : "tap");
    }
}

TEST_F(FaultTest, ADealStartedWhileASavedTableLoadsLeavesATableThatSavesAndUndoes) {
    for (bool replay : {false, true}) {
        TearScene();
        Build();
        Deal(3);
        Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
        Restart();
        ctrl->ResumeGame();
        if (replay)
            ctrl->RestartGame();
        else
            ctrl->StartNewGame();
        for (int i = 0; i < 300 && ctrl->IsDealing(); ++i) Frames(1);
        Frames(20);
        EXPECT_TRUE(ctrl->IsSettled()) << (replay ? "replay" : "new deal");
        TapStock();
        Frames(30);
        ctrl->UndoMove();
        Frames(30);
        EXPECT_EQ(Pile(drawIndex)->Count(), 0) << (replay ? "replay" : "new deal");
        store.Save("SaveHistory_CardDeck", "");
        Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
        EXPECT_NE(store.Load("SaveHistory_CardDeck").value_or(""), "") << (replay ? "replay" : "new deal");
    }
}

// The undo history lives in memory only: a wand that struck while the player was away
// changed the table after it was saved, and the resumed table could not take it back.
TEST_F(FaultTest, AWandStillWaitingWhenThePlayerLeavesLeavesTheSavedTableAndItsUndoAlone) {
    Build();
    ArrangeTable(Full({{7, {C(SPADE, 13)}}, {8, {Down(HEART, 10), Down(DIAMOND, 11), C(SPADE, 2)}}}));
    const TableModel before = ctrl->model;
    ctrl->ShowMagicWandEffect();
    Frames(10);
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
    Frames(100);
    ctrl->ResumeGame();
    Frames(30);
    EXPECT_EQ(ctrl->model.piles, before.piles);
    ctrl->UndoMove();
    Frames(30);
    EXPECT_EQ(ctrl->model.piles, before.piles);
    EXPECT_FALSE(Logged("undo refused"));
}

}  // namespace
}  // namespace tabletest
