/*
 * Checks the numbers of one game (clock, moves, score and their saved text) and the lifetime
 * records kept apart for draw one and draw three. The clock tests create a ManualWallClock and
 * move it by hand, so elapsed seconds are exact. The record tests go through engine::PlayerPrefs:
 * a TotalStats reads its records when it is constructed, so a test that needs a stored text writes
 * it first. The fixture empties that store before each test.
 */
#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "framework/GameSaveData.h"
#include "solitaire/Stats.h"

namespace {

TEST(Stats, ClockCountsFromTheFirstMoveAndOnlyWhileRunning) {
    engine::ManualWallClock clock(5000);
    Stats stats;
    EXPECT_EQ(stats.time(), "00:00");
    clock.Advance(30);
    EXPECT_EQ(stats.time(), "00:00");  // no move yet
    stats.AddMoves();
    clock.Advance(65);
    EXPECT_EQ(stats.time(), "01:05");
    stats.Pause();
    EXPECT_EQ(stats.timeElapse, 65);
    clock.Advance(600);
    // A move sets a paused clock going again. The 600 seconds spent paused are not counted, so the
    // total is 65 + 10 = 75.
    stats.AddMoves();
    clock.Advance(10);
    stats.Pause();
    EXPECT_EQ(stats.timeElapse, 75);
}

// The second can turn between the last clock drawn and the win: the paused clock shows what
// was banked, the same number the best time keeps.
TEST(Stats, APausedClockShowsTheSecondsItBanked) {
    engine::ManualWallClock clock(5000);
    Stats stats;
    stats.AddMoves();
    clock.Advance(41);
    EXPECT_EQ(stats.time(), "00:41");
    clock.Advance(1);
    stats.Pause();
    EXPECT_EQ(stats.timeElapse, 42);
    EXPECT_EQ(stats.time(), "00:42");
    TotalStats::Stats best;
    best.bestTime = stats.timeElapse;
    EXPECT_EQ(best.BestTime(), stats.time());
}

TEST(Stats, ClockTextHasHoursFromOneHourOnAlsoAfterAResume) {
    // 3599 is the last second shown without hours; 3725 = 3600 + 2 * 60 + 5.
    EXPECT_EQ(Stats::FormatClock(3599), "59:59");
    EXPECT_EQ(Stats::FormatClock(3725), "01:02:05");
    Stats stats;
    stats.timeElapse = 3725;
    std::string saved = stats.ToJsonString();
    Stats resumed;
    ASSERT_TRUE(resumed.FromJsonString(saved));
    EXPECT_EQ(resumed.time(), "01:02:05");
}

TEST(Stats, SavedFormHasTheEightValuesInOrder) {
    Stats stats;
    stats.score = 12;
    stats.moves = 3;
    stats.reason = Stats::REASON_MENU;
    EXPECT_EQ(stats.ToJsonString(),
              "{\"score\":12,\"moves\":3,\"timeElapse\":0,\"wands\":0,\"undo\":0,\"hints\":0,"
              "\"reason\":\"menu\",\"deadTimes\":0}");
    Stats other;
    // A refused text leaves the object as it was, so score is still 0 after both failures.
    EXPECT_FALSE(other.FromJsonString("{\"score\":\"many\"}"));
    EXPECT_FALSE(other.FromJsonString("not json"));
    EXPECT_EQ(other.score, 0);
}

TEST(Stats, SavedNumbersBeyondPlayAreRefusedAndMovesStopAtTheTop) {
    Stats other;
    // The first value is the top of a 32-bit int, where one more move would overflow; the last
    // does not fit an int at all.
    for (const char* bad : {R"({"moves":2147483647})", R"({"score":-5})", R"({"timeElapse":3000000000})"})
        EXPECT_FALSE(other.FromJsonString(bad)) << bad;
    EXPECT_EQ(other.moves, 0);
    other.moves = SaveDamage::kMaxCount;
    other.AddMoves();
    EXPECT_EQ(other.moves, SaveDamage::kMaxCount);
}

TEST(Stats, WinBonusRewardsFastShortGames) {
    struct Case {
        int time, moves, bonus;
    } cases[] = {{90, 50, 540}, {301, 50, 300}, {90, 53, 240}, {0, 50, 0}, {90, 0, 0}};
    // The bonus adds a time part and a moves part: 90 s gives 240 and 50 moves give 300, together
    // 540. 301 s loses the first part, 53 moves lose the second, and a zero in either gives
    // nothing.
    for (const Case& c : cases) {
        Stats stats;
        stats.timeElapse = c.time;
        stats.moves = c.moves;
        stats.SetWin();
        EXPECT_EQ(stats.score, c.bonus) << c.time << " s " << c.moves << " moves";
    }
}

TEST(Stats, ScoreNeverGoesBelowZero) {
    Stats stats;
    stats.score = 5;
    stats.MinusScore(10);
    EXPECT_EQ(stats.score, 0);
    stats.score = 5;
    // The returned change is the full -10, although the score could only fall from 5 to 0.
    EXPECT_EQ(stats.MoveOutSite(), -10);
    EXPECT_EQ(stats.score, 0);
}

class TotalStatsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::PlayerPrefs::DeleteAll(); }
    // The fallback text tells a missing key from a stored one.
    static std::string Saved(const char* key) { return engine::PlayerPrefs::GetString(key, "<none>"); }
};

TEST_F(TotalStatsTest, StreakCountsOnlyWinsThatFollowAWin) {
    TotalStats total;
    total.SetGameStats(0, true, 100, 90, 300);
    total.SetGameStats(0, false, 0, 0, 0);
    total.SetGameStats(0, true, 80, 120, 200);
    total.SetGameStats(0, true, 120, 100, 250);
    const TotalStats::Stats& r = total.GetDraw1Stats();
    EXPECT_EQ(r.winningStreak, 2);
    EXPECT_EQ(r.gamePlayed, 4);
    EXPECT_EQ(r.gameWon, 3);
    // The zeros of the lost game do not become bests: 90 moves and 200 seconds come from wins.
    EXPECT_EQ(r.bestMoves, 90);
    EXPECT_EQ(r.bestScore, 120);
    EXPECT_EQ(r.bestTime, 200);
    // 100 + 0 + 80 + 120.
    EXPECT_EQ(r.cumulativeScore, 300);
    EXPECT_EQ(Saved("draw1ModelStats"), r.ToJson());
    EXPECT_EQ(total.GetDraw3Stats().gamePlayed, 0);
}

TEST_F(TotalStatsTest, CombinedBestTimeIgnoresEmptyRecords) {
    struct Case {
        int a, b, best;
    } cases[] = {{0, 95, 95}, {120, 95, 95}, {0, 0, 0}};
    // A best time of 0 means none yet; a plain minimum of 0 and 95 would wrongly give 0.
    for (const Case& c : cases) {
        TotalStats total;
        total.draw1ModelStats.bestTime = c.a;
        total.draw3ModelStats.bestTime = c.b;
        EXPECT_EQ(total.GetTotalStats().bestTime, c.best);
    }
}

TEST_F(TotalStatsTest, TextsForPercentageBestTimeAndDebug) {
    TotalStats::Stats r;
    // With no games played there is nothing to divide by, so the text is a fixed 0%.
    EXPECT_EQ(r.WinPercentage(), "0%");
    EXPECT_EQ(r.BestTime(), "--:--");
    r.gamePlayed = 2;
    r.gameWon = 1;
    EXPECT_EQ(r.WinPercentage(), "50%");
    r.gamePlayed = 3;
    EXPECT_EQ(r.WinPercentage(), "33.33%");
    r.bestTime = 6000;
    // Minutes run past 59 here instead of turning into hours: 6000 / 60 = 100.
    EXPECT_EQ(r.BestTime(), "100:00");
    EXPECT_EQ(r.ToString(),
              "Stats gamePlayed = 3,gameWon = 1,winningStreak = 0,lastGameResult = True,bestMoves = 0,"
              "bestScore = 0,bestTime = 6000,cumulativeScore = 0");
}

TEST_F(TotalStatsTest, FreshRecordsAreSavedAndBadOnesKeptAside) {
    // A text cut off in the middle, stored before the constructor looks for it.
    engine::PlayerPrefs::SetString("draw3ModelStats", "{\"gamePlayed\":");
    TotalStats total;
    EXPECT_EQ(Saved("draw1ModelStats"), TotalStats::Stats{}.ToJson());
    EXPECT_EQ(Saved("draw3ModelStats.corrupt"), "{\"gamePlayed\":");
    EXPECT_EQ(total.GetDraw3Stats(), TotalStats::Stats{});
    engine::PlayerPrefs::SetString("draw1ModelStats",
                                   "{\"gamePlayed\":7,\"gameWon\":2,\"lastGameResult\":false}");
    TotalStats again;
    EXPECT_EQ(again.GetDraw1Stats().gamePlayed, 7);
    EXPECT_FALSE(again.GetDraw1Stats().lastGameResult);
}

// One bad number costs only itself; the counts of a lifetime stay.
TEST_F(TotalStatsTest, ABadNumberTakesItsNewRecordValueAndTheRestStays) {
    const std::string text =
        R"({"gamePlayed":"lots","gameWon":12,"winningStreak":2147483647,"bestMoves":88,"lastGameResult":1})";
    engine::PlayerPrefs::SetString("draw1ModelStats", text);
    TotalStats total;
    const TotalStats::Stats& r = total.GetDraw1Stats();
    EXPECT_EQ(r.gamePlayed, 0);
    EXPECT_EQ(r.gameWon, 12);
    EXPECT_EQ(r.winningStreak, 0);
    EXPECT_EQ(r.bestMoves, 88);
    EXPECT_TRUE(r.lastGameResult);
    EXPECT_EQ(Saved("draw1ModelStats.corrupt"), text);
    // The repaired record replaces the bad text in the store, so the next start reads good
    // numbers.
    EXPECT_EQ(Saved("draw1ModelStats"), r.ToJson());
    total.draw1ModelStats.gamePlayed = SaveDamage::kMaxCount;
    total.SetGameStats(0, true, 10, 50, 60);
    EXPECT_EQ(total.GetDraw1Stats().gamePlayed, SaveDamage::kMaxCount) << "a count stops at the top";
}

}  // namespace
