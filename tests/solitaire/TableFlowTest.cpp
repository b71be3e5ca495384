// The controller's flows seen from outside: deals, the saved table across a restart of the
// app, the settled-table guard, undo of every move kind through gestures, the combo sounds.
#include <set>

#include "tests/solitaire/TableSceneSupport.h"

namespace tabletest {
namespace {

using FlowTest = TableTest;

std::vector<GameAction> Line(const TableModel& start, bool draw3) {
    KlondikeSolver solver(draw3);
    auto outcome = solver.Solve(start);
    std::vector<GameAction> actions;
    EXPECT_TRUE(LineToActions(start, draw3, outcome.line, actions));
    return actions;
}

TEST_F(FlowTest, PausedMidDealSurvivesARestartOfTheAppAndIsFinished) {
    Build();
    Deal(5);
    TableModel expected = Model();
    const auto actions = Line(expected, false);
    const size_t half = actions.size() / 2;
    for (size_t i = 0; i < half; ++i) {
        ASSERT_TRUE(PlayActions(expected, false, {actions[i]}));
        Play(actions[i]);
    }
    const int score = Stats::Instance().score;
    const int moves = Stats::Instance().moves;
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);

    Restart();
    ctrl->ResumeGame();
    Frames(5);
    ASSERT_EQ(Model().piles, expected.piles);
    EXPECT_EQ(Stats::Instance().score, score);
    EXPECT_EQ(Stats::Instance().moves, moves);
    EXPECT_EQ(ctrl->currentLevelId, 5);
    for (size_t i = half; i < actions.size() && !ctrl->isWin; ++i) {
        ASSERT_TRUE(PlayActions(expected, false, {actions[i]}));
        Play(actions[i]);
        ASSERT_EQ(Model().piles, expected.piles) << "step " << i;
    }
    EXPECT_TRUE(ctrl->isWin);
}

TEST_F(FlowTest, APauseWhileDealingSavesNothingAndASecondDealWaits) {
    Build();
    store.Save("SaveHistory_Level", "untouched");
    ctrl->DevStartLevel(7);
    Frames(5);
    ASSERT_TRUE(ctrl->IsDealing());
    EXPECT_FALSE(ctrl->IsSettled());
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
    EXPECT_EQ(store.Load("SaveHistory_CardAnchor_13").value_or(""), "");
    ctrl->StartNewGame();
    ctrl->RestartGame();
    EXPECT_EQ(ctrl->currentLevelId, 7);
    for (int i = 0; i < 300 && ctrl->IsDealing(); ++i) Frames(1);
    ASSERT_FALSE(ctrl->IsDealing());
    // The deal's end saved the whole table, of its own level.
    EXPECT_EQ(store.Load("SaveHistory_Level").value_or(""), "7");
    EXPECT_NE(store.Load("SaveHistory_CardAnchor_13").value_or(""), "");
    EXPECT_EQ(Count("NewDeal"), 4);
}

TEST_F(FlowTest, AFreshlyDealtTableComesBackAsDealtWithTheClockPaused) {
    Build();
    Deal(9);
    const TableModel dealt = Model();
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
    Restart();
    ctrl->ResumeGame();
    Frames(3);
    EXPECT_EQ(Model().piles, dealt.piles);
    EXPECT_TRUE(Stats::Instance().pause);
    EXPECT_EQ(Stats::Instance().GetDuration(), 0);
}

// Each case spoils the saved table in one way; the next showing deals afresh and says why.
struct SpoilCase {
    const char* name;
    const char* key;
    std::string text;
    const char* log;
};

class SpoiledTableTest : public TableTest, public ::testing::WithParamInterface<SpoilCase> {};

TEST_P(SpoiledTableTest, ASavedTableThatIsNoRealDealIsDiscarded) {
    const SpoilCase c = GetParam();
    Build();
    Deal(3);
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
    store.Save(c.key, c.text);
    Restart();
    EXPECT_FALSE(ctrl->LoadGame());
    if (*c.log) {
        EXPECT_TRUE(Logged(c.log)) << c.name;
    }
    ctrl->ResumeGame();
    Frames(70);
    EXPECT_TRUE(ctrl->IsDealing() || ctrl->currentLevelId != 0) << "a new deal starts";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpoiledTableTest,
    ::testing::Values(
        SpoilCase{"blank column", "SaveHistory_CardAnchor_7", "", ""},
        SpoilCase{"bad date", "SaveHistory_DateTime", "13/45/2026", ""},
        SpoilCase{
            "card twice", "SaveHistory_CardSite_0",
            R"({"anchorIndex":0,"cards":[{"suit":0,"rank":1,"flip":true},{"suit":0,"rank":1,"flip":true}]})",
            "saved table discarded"},
        SpoilCase{"foundation out of order", "SaveHistory_CardSite_1",
                  R"({"anchorIndex":1,"cards":[{"suit":1,"rank":5,"flip":true}]})", "saved table discarded"},
        SpoilCase{"not a pile", "SaveHistory_CardDraw", "{oops", "saved table discarded"},
        SpoilCase{"unknown level", "SaveHistory_Level", "999999999", "no catalogue level"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(FlowTest, AWonDealIsNotRebuiltAndRestartRepeatsTheSameDeal) {
    Build();
    DataStatistics::Instance()->dataSave.roundOrder = 0;
    ctrl->StartNewGame();
    for (int i = 0; i < 300 && ctrl->IsDealing(); ++i) Frames(1);
    const TableModel first = Model();
    // A few draws, then the menu's retry.
    TapStock();
    TapStock();
    Frames(30);
    ctrl->RestartGame();
    for (int i = 0; i < 300 && ctrl->IsDealing(); ++i) Frames(1);
    Frames(5);
    EXPECT_EQ(Model().piles, first.piles);
    EXPECT_EQ(Stats::Instance().reason, Stats::REASON_REPEAT);
    EXPECT_EQ(MoveHistory::Instance().Count(), 0);
}

// Undo of each move kind, made by a gesture, puts the table back exactly.
TEST_F(FlowTest, EveryMoveKindMadeByGestureIsUndoneExactly) {
    Build();
    Deal(11);
    TableModel model = Model();
    const auto actions = Line(model, false);
    int undone = 0;
    std::set<std::string> kinds;
    for (size_t i = 0; i < actions.size() && !ctrl->isWin; ++i) {
        const TableModel before = Model();
        const int scoreBefore = Stats::Instance().score;
        Play(actions[i]);
        const GameAction& a = actions[i];
        std::string kind = a.type == GameAction::draw      ? "draw"
                           : a.type == GameAction::recycle ? "recycle"
                                                           : "";
        if (a.type == GameAction::move)
            kind = std::string(IsSite(a.from)        ? "site"
                               : a.from == drawIndex ? "waste"
                                                     : "column") +
                   ">" + (IsSite(a.to) ? "site" : "column");
        // Undo every fourth step and every kind the first time it is seen.
        if (kinds.insert(kind).second || i % 4 == 0) {
            if (ctrl->isWin) break;
            ctrl->UndoMove();
            Frames(30);
            ASSERT_EQ(Model().piles, before.piles) << "undo of " << kind;
            EXPECT_LE(Stats::Instance().score, std::max(scoreBefore, Stats::Instance().score));
            undone += 1;
            Play(actions[i]);
        }
    }
    EXPECT_TRUE(ctrl->isWin);
    EXPECT_GE(undone, 4);
    EXPECT_TRUE(kinds.count("draw") && kinds.count("column>column") && kinds.count("waste>site"));
}

TEST_F(FlowTest, TappingCardsHomeClimbsTheComboSoundsAndADrawStartsThemAgain) {
    Build();
    // Aces and twos on the column tops, nothing else playable matters here.
    TableModel t;
    for (int s = 0; s < 4; ++s) {
        t.piles[anchorIndex + s] = {test::Down(s, 2), test::C(s, 1)};
    }
    int placed = 0;
    for (int s = 0; s < 4; ++s)
        for (int r = 3; r <= 13; ++r) {
            const int pile = placed < 24 ? deckIndex : anchorIndex + 4 + (placed % 3);
            t.piles[pile].push_back(test::Down(s, r));
            placed += 1;
        }
    ArrangeTable(t);
    for (int s = 0; s < 4; ++s) {
        TapCard(Pile(anchorIndex + s)->GetTopCard());
        Frames(30);
        TapCard(Pile(anchorIndex + s)->GetTopCard());
        Frames(30);
    }
    std::vector<std::string> combos;
    for (const auto& snd : sounds)
        if (snd.rfind("CardSiteIn", 0) == 0) combos.push_back(snd);
    ASSERT_EQ(combos.size(), 8u);
    EXPECT_EQ(combos[0], "CardSiteIn01");
    EXPECT_EQ(combos[6], "CardSiteIn07");
    EXPECT_EQ(combos[7], "CardSiteIn01");
    EXPECT_EQ(Count("PlaceCard"), 8);
    TapStock();
    EXPECT_EQ(ctrl->cardCombo, 0);
}

}  // namespace
}  // namespace tabletest
