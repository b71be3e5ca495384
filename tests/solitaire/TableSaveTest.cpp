// The saved table in the real preference store: each logical change is one store transaction
// (as the store counts them), and a kill of the app right after a save finds the whole table.
#include <cstdint>
#include <functional>

#include "tests/solitaire/TableSceneSupport.h"

namespace tabletest {
namespace {

// Transactions the store commits while fn runs.
int CommitsDuring(const std::function<void()>& fn) {
    engine::PlayerPrefs::Save();
    const int64_t before = engine::PlayerPrefs::SavedTransactions();
    fn();
    return static_cast<int>(engine::PlayerPrefs::SavedTransactions() - before);
}

using SaveTest = TableTest;

TEST_F(SaveTest, EachSaveOfTheTableIsOneTransaction) {
    Build();
    // The level's start saves its play statistics and blanks the last table.
    EXPECT_EQ(CommitsDuring([&] { ctrl->DevStartLevel(4); }), 2);
    EXPECT_EQ(CommitsDuring([&] {
                  while (ctrl->IsDealing()) Frames(1);
              }),
              1)
        << "the dealt table";
    TapStock();
    TapCard(Pile(anchorIndex + 6)->GetTopCard());
    Frames(30);
    EXPECT_EQ(CommitsDuring([] { Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME); }), 1);
    EXPECT_EQ(CommitsDuring([&] { ctrl->SetEmptyHistory(); }), 1);
}

TEST_F(SaveTest, AWonDealBlanksItsTableAndCountsTheWinInOneTransaction) {
    Build();
    TableModel t;
    for (int s = 0; s < 4; ++s)
        for (int r = 1; r <= 13; ++r) t.piles[s].push_back(test::C(s, r));
    t.piles[siteIndex + 3].pop_back();
    t.piles[anchorIndex].push_back(test::C(3, 13));
    ArrangeTable(t);
    const int won = TotalStats::Instance().GetDraw1Stats().gameWon;
    EXPECT_EQ(CommitsDuring([&] {
                  TapCard(Pile(anchorIndex)->GetTopCard());
                  Frames(30);
              }),
              1);
    ASSERT_TRUE(ctrl->isWin);
    engine::PlayerPrefs::SimulateKill();
    EXPECT_EQ(store.Load("SaveHistory_CardSite_0").value_or("<none>"), "");
    TotalStats::Instance().Load();
    EXPECT_EQ(TotalStats::Instance().GetDraw1Stats().gameWon, won + 1);
}

TEST_F(SaveTest, AKillRightAfterASaveFindsTheWholeTable) {
    Build();
    Deal(5);
    for (int i = 0; i < 5; ++i) TapStock();
    TapCard(Pile(anchorIndex + 3)->GetTopCard());
    Frames(30);
    const TableModel played = Model();
    const int moves = Stats::Instance().moves;
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
    engine::PlayerPrefs::SimulateKill();

    Restart();
    ASSERT_TRUE(ctrl->LoadGame());
    Frames(3);
    EXPECT_EQ(Model().piles, played.piles);
    EXPECT_TRUE(ShowsTheTable());
    EXPECT_EQ(Stats::Instance().moves, moves);
    EXPECT_EQ(ctrl->currentLevelId, 5);
}

}  // namespace
}  // namespace tabletest
