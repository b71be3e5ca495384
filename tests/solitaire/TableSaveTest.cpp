// The saved table in the real preference store: each logical change is one store transaction
// (counted as commits in the store's write-ahead log), and a kill of the app right after a
// save finds the whole table.
#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <vector>

#include "tests/solitaire/TableSceneSupport.h"

namespace tabletest {
namespace {

uint32_t BigEndian(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Transactions the store commits while fn runs: the log is checkpointed away first, then its
// commit frames (those that end a transaction, of the log's current generation) are counted.
int CommitsDuring(const std::function<void()>& fn) {
    engine::PlayerPrefs::Save();
    const std::string path = engine::PlayerPrefs::FilePath();
    EXPECT_FALSE(path.empty());
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A connection learns the file is in WAL mode on its first read.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    EXPECT_EQ(sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    fn();
    std::ifstream in(path + "-wal", std::ios::binary);
    std::vector<unsigned char> wal((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (wal.size() < 32) return 0;
    const uint32_t pageSize = BigEndian(&wal[8]);
    int commits = 0;
    for (size_t at = 32; at + 24 + pageSize <= wal.size(); at += 24 + pageSize) {
        const bool sameGeneration = std::equal(&wal[at + 8], &wal[at + 16], &wal[16]);
        if (!sameGeneration) break;
        if (BigEndian(&wal[at + 4]) != 0) commits += 1;
    }
    return commits;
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
