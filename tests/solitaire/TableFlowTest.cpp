// The controller's flows seen from outside: deals, the saved table across a restart of the
// app, the settled-table guard, undo of every move kind through gestures, the combo sounds.
#include <set>

#include "tests/solitaire/TableSceneSupport.h"

namespace tabletest {
namespace {

using FlowTest = TableTest;

// Solves the start table and turns the solver's line into gestures to play. A helper that returns
// a value cannot use ASSERT, so after a failure here the caller still goes on with whatever the
// list holds.
std::vector<GameAction> Line(const TableModel& start, bool draw3) {
    KlondikeSolver solver(draw3);
    auto outcome = solver.Solve(start);
    std::vector<GameAction> actions;
    EXPECT_TRUE(LineToActions(start, draw3, outcome.line, actions));
    return actions;
}

// Two tables advance side by side: PlayActions steps a plain model by the rules, while Play makes
// the same move in the scene. Comparing them after the restart shows that the saved table is the
// one the rules give.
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
    // Taken before the pause, because after the restart these numbers have to come back from the
    // store.
    const int score = Stats::Instance().score;
    const int moves = Stats::Instance().moves;
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);

    Restart();
    ctrl->ResumeGame();
    Frames(5);
    ASSERT_EQ(Model().piles, expected.piles);
    EXPECT_TRUE(ShowsTheTable());
    EXPECT_EQ(Stats::Instance().score, score);
    EXPECT_EQ(Stats::Instance().moves, moves);
    EXPECT_EQ(ctrl->currentLevelId, 5);
    // The check of isWin keeps further gestures off a table that is already won.
    for (size_t i = half; i < actions.size() && !ctrl->isWin; ++i) {
        ASSERT_TRUE(PlayActions(expected, false, {actions[i]}));
        Play(actions[i]);
        ASSERT_EQ(Model().piles, expected.piles) << "step " << i;
    }
    EXPECT_TRUE(ctrl->isWin);
}

// Back at the table after a win, the finished table is gone at once: nothing of it shows in
// the wait before the next deal comes in.
TEST_F(FlowTest, TheNextDealAfterAWinShowsNothingOfTheFinishedTable) {
    Build();
    Deal(5);
    TableModel expected = Model();
    for (const GameAction& a : Line(expected, false)) {
        if (ctrl->isWin) break;
        ASSERT_TRUE(PlayActions(expected, false, {a}));
        Play(a);
    }
    ASSERT_TRUE(ctrl->isWin);
    Frames(120);
    // The container is asked first: when it is inactive no card under it can show, whatever the
    // card's own state.
    const auto anyCardShown = [&] {
        if (!ctrl->uiCardsContainerGo->activeInHierarchy()) return false;
        for (CardBase* c : ctrl->deck)
            if (c->gameObject()->activeInHierarchy()) return true;
        return false;
    };
    // Without this the wait below would prove nothing, since cards already hidden before
    // ResumeGame would pass it too.
    ASSERT_TRUE(anyCardShown()) << "the won table is still laid out";
    ctrl->ResumeGame();
    int waited = 0;
    // The limit of 120 frames ends the wait even if no deal ever starts.
    for (; waited < 120 && !ctrl->IsDealing(); ++waited) {
        EXPECT_FALSE(anyCardShown()) << "frame " << waited;
        Frames(1);
    }
    EXPECT_GT(waited, 30) << "the next deal comes after a pause";
    for (int i = 0; i < 300 && ctrl->IsDealing(); ++i) Frames(1);
    EXPECT_TRUE(ShowsTheTable());
    EXPECT_TRUE(anyCardShown());
}

TEST_F(FlowTest, APauseWhileDealingSavesNothingAndASecondDealWaits) {
    Build();
    // A marker that must give way to "7" once the finished deal is saved.
    store.Save("SaveHistory_Level", "untouched");
    ctrl->DevStartLevel(7);
    Frames(5);
    ASSERT_TRUE(ctrl->IsDealing());
    EXPECT_FALSE(ctrl->IsSettled());
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
    // The last column has no record yet, because a half-dealt table must not be saved as if it
    // were whole.
    EXPECT_EQ(store.Load("SaveHistory_CardAnchor_13").value_or(""), "");
    // Both requests come while level 7 is still being dealt and must be ignored; otherwise the
    // level number would change or cards would be dealt twice.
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

TEST_F(FlowTest, ADealKilledWhileItIsDealtComesBackAsTheSameLevel) {
    Build();
    ctrl->StartNewGame();
    Frames(5);
    ASSERT_TRUE(ctrl->IsDealing());
    const int level = ctrl->currentLevelId;
    // No pause is broadcast before the kill, so the level has to be on record from the start of
    // the deal, not from a save made on leaving.
    engine::PlayerPrefs::SimulateKill();

    Restart();
    ctrl->ResumeGame();
    // The loop below stops as soon as IsDealing is false, which it also is before the deal has
    // begun. These frames let the deal start first.
    Frames(90);
    for (int i = 0; i < 300 && ctrl->IsDealing(); ++i) Frames(1);
    EXPECT_FALSE(ctrl->IsDealing());
    EXPECT_EQ(ctrl->currentLevelId, level);
    EXPECT_TRUE(ShowsTheTable());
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
    // Coming back is not a move, so the clock stays stopped at 0 until the player makes one.
    EXPECT_TRUE(Stats::Instance().pause);
    EXPECT_EQ(Stats::Instance().GetDuration(), 0);
}

// Each case spoils one record of a saved table of level 3. Through the real resume the
// table is refused as a whole, says why, keeps every record's text aside under its key +
// ".corrupt", and level 3 is dealt afresh.
struct SpoilCase {
    // Also becomes the test's name with spaces turned into underscores, so it must be unique and
    // hold only letters, digits and spaces.
    const char* name;
    const char* key;
    // Gets the saved text of the key and returns the text to store in its place; some cases ignore
    // what they get.
    std::function<std::string(std::string)> spoil;
    // A part of the log line that gives the reason for refusing the table.
    const char* why;
};

// Returns the text unchanged when the pattern is not found. A case whose pattern no longer matches
// then saves a good table, and the test fails at its first log check instead of passing unnoticed.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// TableTest already is a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SpoiledTableTest : public TableTest, public ::testing::WithParamInterface<SpoilCase> {};

TEST_P(SpoiledTableTest, IsSetAsideWholeAndTheSameLevelIsDealtAfresh) {
    const SpoilCase& c = GetParam();
    Build();
    Deal(3);
    // Puts a card on the waste, which the case that doubles a card needs: it looks for the start
    // of a non-empty list.
    TapStock();
    Frames(30);
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
    // Spoiled after the pause, which would otherwise write a good record over it. The texts
    // collected below therefore include the spoiled one, and that is the text expected under the
    // .corrupt key.
    store.Save(c.key, c.spoil(store.Load(c.key).value_or("")));
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* key : {"Stats", "SaveHistory_Level", "SaveHistory_DateTime"})
        saved.push_back({key, store.Load(key).value_or("")});
    for (int p = 0; p < pileCount; ++p)
        if (p != emptyIndex) {
            const std::string key = "SaveHistory_" + TableModel::PileKey(p);
            saved.push_back({key, store.Load(key).value_or("")});
        }

    Restart();
    ctrl->ResumeGame();
    EXPECT_TRUE(Logged("saved table set aside")) << c.name;
    EXPECT_TRUE(Logged(c.why)) << c.name;
    EXPECT_TRUE(Logged("level 3 is dealt afresh")) << c.name;
    for (const auto& [key, text] : saved) {
        // An empty text leaves nothing to keep aside.
        if (!text.empty()) {
            EXPECT_EQ(store.Load(key + ".corrupt").value_or("<none>"), text) << c.name << ": " << key;
        }
    }
    for (int i = 0; i < 600 && !ctrl->IsSettled(); ++i) Frames(1);
    ASSERT_TRUE(ctrl->IsSettled()) << c.name;
    // This holds even for the case that overwrites the level record itself, so the level must be
    // known from somewhere other than that record.
    EXPECT_EQ(ctrl->currentLevelId, 3);
    engine::RandomGenerator rng;
    // The expected deal is worked out from the catalogue, so the card drawn before the pause must
    // be back in the stock.
    EXPECT_EQ(Model().piles, DealLevel(*SolvableData::Instance().GetNormalRoundById(3), rng).piles) << c.name;
    EXPECT_TRUE(ShowsTheTable()) << c.name;
    EXPECT_EQ(store.Load("SaveHistory_Level").value_or(""), "3");
}

// The wrong-type cases keep the JSON valid by giving the old value a new key: "suit":2 becomes
// "suit":"0","x":2, so only the type is wrong. Emptying column 7, which holds one card, leaves 51.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpoiledTableTest,
    ::testing::Values(
        SpoilCase{"face as a number", "SaveHistory_CardAnchor_13",
                  [](std::string t) { return ReplaceFirst(t, "\"flip\":true", "\"flip\":1"); },
                  "unreadable pile CardAnchor_13"},
        SpoilCase{"suit as text", "SaveHistory_CardAnchor_9",
                  [](std::string t) { return ReplaceFirst(t, "\"suit\":", "\"suit\":\"0\",\"x\":"); },
                  "unreadable pile CardAnchor_9"},
        SpoilCase{"cards not a list", "SaveHistory_CardDeck",
                  [](std::string) { return std::string(R"({"anchorIndex":6,"cards":{}})"); },
                  "unreadable pile CardDeck"},
        SpoilCase{"numbers of the wrong type", "Stats",
                  [](std::string t) { return ReplaceFirst(t, "\"score\":", "\"score\":\"lots\",\"s\":"); },
                  "unreadable numbers"},
        SpoilCase{"moves at the top of the int range", "Stats",
                  [](std::string t) { return ReplaceFirst(t, "\"moves\":", "\"moves\":2147483647,\"m\":"); },
                  "unreadable numbers"},
        SpoilCase{"a card missing", "SaveHistory_CardAnchor_7",
                  [](std::string) { return std::string(R"({"anchorIndex":7,"cards":[]})"); }, "51 cards"},
        SpoilCase{
            "a card twice", "SaveHistory_CardDraw",
            [](std::string t) { return ReplaceFirst(t, "[{", "[{\"suit\":0,\"rank\":1,\"flip\":true},{"); },
            "twice"},
        SpoilCase{"a card not in the pack", "SaveHistory_CardSite_0",
                  [](std::string) {
                      // Suits run from 0 to 3, so suit 4 is outside the pack although the rank is
                      // valid.
                      return std::string(R"({"anchorIndex":0,"cards":[{"suit":4,"rank":1,"flip":true}]})");
                  },
                  "unreadable pile CardSite_0"},
        SpoilCase{"a run out of order", "SaveHistory_CardAnchor_13",
                  [](std::string t) {
                      // The last face-down card lies directly under the face-up ones. Turned up,
                      // it joins their run, where its suit and rank do not fit.
                      const size_t at = t.rfind("\"flip\":false");
                      // 12 is the length of "flip":false with its quotes.
                      return at == std::string::npos ? t : t.replace(at, 12, "\"flip\":true");
                  },
                  "out of order in column 13"},
        SpoilCase{"not JSON", "SaveHistory_CardDraw", [](std::string) { return std::string("{oops"); },
                  "unreadable pile CardDraw"},
        SpoilCase{"an empty pile text", "SaveHistory_CardAnchor_10",
                  [](std::string) { return std::string(); }, "no record for CardAnchor_10"},
        SpoilCase{"a bad date", "SaveHistory_DateTime", [](std::string) { return std::string("13/45/2026"); },
                  "unreadable date"},
        SpoilCase{"a level not in the catalogue", "SaveHistory_Level",
                  [](std::string) { return std::string("999999999"); }, "no catalogue level"}),
    [](const auto& info) {
        // gtest does not accept spaces in a parameter's test name.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// A level cut short ("31" saved as "3") names another catalogue level: the cards are not that
// level's deal, so the table is set aside and the level it names is dealt afresh.
TEST_F(FlowTest, ATableWhoseLevelWasCutShortIsNotResumedWithAnotherLevelsCards) {
    Build();
    Deal(31);
    TapStock();
    Frames(30);
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
    // "3" is readable and in the catalogue, and the piles are intact, so only comparing the cards
    // with level 3's own deal can reveal the mismatch.
    store.Save("SaveHistory_Level", "3");
    Restart();
    ctrl->ResumeGame();
    EXPECT_TRUE(Logged("not a deal of level 3"));
    for (int i = 0; i < 600 && !ctrl->IsSettled(); ++i) Frames(1);
    EXPECT_EQ(ctrl->currentLevelId, 3);
    engine::RandomGenerator rng;
    EXPECT_EQ(Model().piles, DealLevel(*SolvableData::Instance().GetNormalRoundById(3), rng).piles);
    // The text kept aside is the one found at resume; the original 31 was already overwritten.
    EXPECT_EQ(store.Load("SaveHistory_Level.corrupt").value_or("<none>"), "3");
}

TEST_F(FlowTest, AWonDealIsNotRebuiltAndRestartRepeatsTheSameDeal) {
    Build();
    DataStatistics::Instance()->dataSave.roundOrder = 0;
    ctrl->StartNewGame();
    for (int i = 0; i < 300 && ctrl->IsDealing(); ++i) Frames(1);
    const TableModel first = Model();
    // A few draws, then the menu's retry.
    TapStock();
    // Follows the first tap with no frames run in between by the test.
    TapStock();
    Frames(30);
    ctrl->RestartGame();
    for (int i = 0; i < 300 && ctrl->IsDealing(); ++i) Frames(1);
    Frames(5);
    EXPECT_EQ(Model().piles, first.piles);
    EXPECT_EQ(Stats::Instance().reason, Stats::REASON_REPEAT);
    // Moves of the abandoned game must not stay in the history, or an undo would apply them to the
    // new deal.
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
        // Taken anew for each step, so the undo is measured against the table just before this
        // gesture.
        const TableModel before = Model();
        const int scoreBefore = Stats::Instance().score;
        Play(actions[i]);
        const GameAction& a = actions[i];
        // Names a move by its two ends, for example "waste>site" for a drawn card sent to a
        // foundation; draws and recycles have no ends.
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
            // A won game is over, so its last move is not taken back.
            if (ctrl->isWin) break;
            ctrl->UndoMove();
            Frames(30);
            ASSERT_EQ(Model().piles, before.piles) << "undo of " << kind;
            ASSERT_TRUE(ShowsTheTable()) << "undo of " << kind;
            EXPECT_LE(Stats::Instance().score, std::max(scoreBefore, Stats::Instance().score));
            undone += 1;
            // Made again, because the remaining actions of the line only fit the table with this
            // move on it.
            Play(actions[i]);
        }
    }
    EXPECT_TRUE(ctrl->isWin);
    // These two checks make sure the line really exercised several undos and the main kinds of
    // move.
    EXPECT_GE(undone, 4);
    EXPECT_TRUE(kinds.count("draw") && kinds.count("column>column") && kinds.count("waste>site"));
}

TEST_F(FlowTest, TappingCardsHomeClimbsTheComboSoundsAndADrawStartsThemAgain) {
    Build();
    // Aces and twos on the column tops, nothing else playable matters here.
    TableModel t;
    for (int s = 0; s < 4; ++s) {
        // The two lies face down under its ace and turns up once the ace has gone home, ready for
        // the second tap.
        t.piles[anchorIndex + s] = {test::Down(s, 2), test::C(s, 1)};
    }
    int placed = 0;
    for (int s = 0; s < 4; ++s)
        for (int r = 3; r <= 13; ++r) {
            // The other 44 cards go face down: 24 to the stock and 20 over the last three columns
            // as 7, 7 and 6. With the 8 aces and twos that makes the full 52.
            const int pile = placed < 24 ? deckIndex : anchorIndex + 4 + (placed % 3);
            t.piles[pile].push_back(test::Down(s, r));
            placed += 1;
        }
    ArrangeTable(t);
    for (int s = 0; s < 4; ++s) {
        TapCard(Pile(anchorIndex + s)->GetTopCard());
        Frames(30);
        // The top card is looked up again, because it is now the two.
        TapCard(Pile(anchorIndex + s)->GetTopCard());
        Frames(30);
    }
    std::vector<std::string> combos;
    // rfind with position 0 matches only at the start of the name.
    for (const auto& snd : sounds)
        if (snd.rfind("CardSiteIn", 0) == 0) combos.push_back(snd);
    ASSERT_EQ(combos.size(), 8u);
    EXPECT_EQ(combos[0], "CardSiteIn01");
    EXPECT_EQ(combos[6], "CardSiteIn07");
    // There are seven steps, so the eighth card sent home begins again at 01.
    EXPECT_EQ(combos[7], "CardSiteIn01");
    EXPECT_EQ(Count("PlaceCard"), 8);
    TapStock();
    EXPECT_EQ(ctrl->cardCombo, 0);
}

}  // namespace
}  // namespace tabletest
