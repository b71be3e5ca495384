/*
 * Keeps the running deal's counts and clock, and the lifetime record of each draw mode. The clock
 * is split in two: timeElapse holds the banked seconds, and startTime marks the running stretch
 * while pause is false. AddMoves starts it and Pause banks it, so Pause must come before SetWin or
 * ToJsonString, which read only banked time. Lifetime records are loaded from the preferences when
 * TotalStats is created, and SetGameStats and the resets write them back at once.
 */
#include "solitaire/Stats.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "framework/EventDefine.h"
#include "framework/GameSaveData.h"
#include "framework/Messenger.h"

namespace {
// Two digits at least, with the sign in front like a "D2" format.
std::string D2(int64_t v) {
    char buf[32];
    // The sign is written apart because %02lld counts it in the width: -5 would come out as "-5"
    // instead of "-05".
    if (v < 0) {
        std::snprintf(buf, sizeof buf, "-%02lld", static_cast<long long>(-v));
    } else {
        std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    }
    return buf;
}

int64_t Now() {
    return engine::WallClock::NowUnixSeconds();
}

// Reads a count member when present; false when it is there but not a whole number from 0
// to the largest saved count (a larger one would overflow the next time it is counted).
bool ReadInt(const nlohmann::json& j, const char* name, int& out) {
    // An absent member leaves out as it was, so the caller's default stands. A number written as
    // 3.0 is refused too, since the parser stores it as a float.
    auto it = j.find(name);
    if (it == j.end()) return true;
    if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > SaveDamage::kMaxCount)
        return false;
    out = static_cast<int>(it->get<int64_t>());
    return true;
}
}  // namespace

Stats& Stats::Instance() {
    static Stats stats;
    return stats;
}

void Stats::Reset() {
    hints = score = deadTimes = moves = timeElapse = wands = undo = 0;
    startTime = 0;
    pause = true;
    lastFormatTime = "00:00";
}

void Stats::Pause() {
    // Started at 1000 and paused at 1045, the clock banks 45 seconds; a second Pause finds pause
    // set and adds nothing.
    if (startTime != 0 && !pause) {
        timeElapse += static_cast<int>(Now() - startTime);
        // The clock text shows what was banked: a won deal's time and its best are one number.
        lastFormatTime = FormatClock(timeElapse);
    }
    pause = true;
}

void Stats::StartCounting() {
    // Replaces startTime without banking, so the clock must be paused first, as AddMoves checks,
    // or the running stretch is lost. Both fields are set before the broadcast, so listeners see a
    // running clock.
    startTime = Now();
    pause = false;
    Messenger::Broadcast(KelvaraGame::EventDefine::CONTINUE_GAME);
}

void Stats::AddMoves() {
    if (pause) StartCounting();
    moves = AddToCount(moves, 1);
}

int Stats::Move2Site() {
    score += 10;
    return 10;
}

int Stats::MoveOutSite() {
    MinusScore(10);
    return -10;
}

int Stats::FlipCard() {
    score += 5;
    return 5;
}

int Stats::DrawCard() {
    score += 5;
    return 5;
}

void Stats::MinusScore(int s) {
    score -= s;
    if (score <= 0) score = 0;
}

void Stats::SetWin() {
    // Whole-number division: 120 seconds and 40 moves give 2 * 80 + 1 * 300 = 460. Beyond 300
    // seconds or 52 moves that part is 0. The test prevents a division by zero, and a zero in
    // either value drops the whole bonus.
    if (timeElapse != 0 && moves != 0) score += (300 / timeElapse) * 80 + (52 / moves) * 300;
}

// Paused stretches are already banked in timeElapse; only a running clock adds its stretch.
int64_t Stats::GetDuration() const {
    return timeElapse + (startTime != 0 && !pause ? Now() - startTime : 0);
}

std::string Stats::FormatClock(int64_t t) {
    // 3599 seconds read "59:59" and 3600 read "01:00:00".
    if (t > -3600 && t < 3600) return D2((t % 3600) / 60) + ":" + D2(t % 60);
    return D2(t / 3600) + ":" + D2((t % 3600) / 60) + ":" + D2(t % 60);
}

void Stats::UpdateTime() {
    lastFormatTime = FormatClock(Now() - startTime + timeElapse);
}

std::string Stats::time() {
    // UpdateTime needs a set startTime, because with 0 it would count the seconds since 1970; a
    // paused clock returns its last text.
    if (startTime != 0 && !pause) UpdateTime();
    return lastFormatTime;
}

std::string Stats::ToJsonString() const {
    nlohmann::ordered_json j;
    j["score"] = score;
    j["moves"] = moves;
    j["timeElapse"] = timeElapse;
    j["wands"] = wands;
    j["undo"] = undo;
    j["hints"] = hints;
    j["reason"] = reason;
    j["deadTimes"] = deadTimes;
    return j.dump();
}

bool Stats::FromJsonString(const std::string& text) {
    // With exceptions switched off, bad text gives a discarded value, which is not an object.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    // Reading into a copy leaves this object untouched when a later member is bad; absent members
    // keep their current values.
    Stats read = *this;
    bool ok = ReadInt(j, "score", read.score) && ReadInt(j, "moves", read.moves) &&
              ReadInt(j, "timeElapse", read.timeElapse) && ReadInt(j, "wands", read.wands) &&
              ReadInt(j, "undo", read.undo) && ReadInt(j, "hints", read.hints) &&
              ReadInt(j, "deadTimes", read.deadTimes);
    if (auto it = j.find("reason"); it != j.end()) {
        if (it->is_string()) {
            read.reason = it->get<std::string>();
        } else if (!it->is_null()) {
            ok = false;
        }
    }
    if (!ok) return false;
    score = read.score;
    moves = read.moves;
    timeElapse = read.timeElapse;
    wands = read.wands;
    undo = read.undo;
    hints = read.hints;
    reason = read.reason;
    deadTimes = read.deadTimes;
    // The clock text is not saved, and time() on a paused clock would otherwise return the old
    // one.
    lastFormatTime = FormatClock(timeElapse);
    return true;
}

// ---- lifetime records ----

std::string TotalStats::Stats::WinPercentage() const {
    if (gamePlayed == 0 || gameWon == 0) return "0%";
    float share = static_cast<float>(gameWon) / static_cast<float>(gamePlayed);
    double widened = static_cast<double>(share);
    int oldMode = std::fegetround();
    // nearbyint follows the current rounding mode, so nearest is set for this one call and the old
    // mode put back. Halves go to the even neighbour: 1 win in 32 is 312.5, rounds to 312 and
    // shows "3.12%".
    std::fesetround(FE_TONEAREST);
    double rounded = std::nearbyint(widened * 10000.0) / 10000.0;
    std::fesetround(oldMode);
    char buf[64];
    // Fifteen digits hide the binary remainder and %g drops trailing zeros: 1 win in 3 shows
    // "33.33%", 1 in 2 shows "50%".
    std::snprintf(buf, sizeof buf, "%.15g%%", rounded * 100.0);
    return buf;
}

std::string TotalStats::Stats::BestTime() const {
    if (bestTime == 0) return "--:--";
    // Minutes do not carry into hours: 3725 seconds read "62:05".
    return D2(bestTime / 60) + ":" + D2(bestTime % 60);
}

std::string TotalStats::Stats::ToString() const {
    return "Stats gamePlayed = " + std::to_string(gamePlayed) + ",gameWon = " + std::to_string(gameWon) +
           ",winningStreak = " + std::to_string(winningStreak) +
           ",lastGameResult = " + (lastGameResult ? "True" : "False") +
           ",bestMoves = " + std::to_string(bestMoves) + ",bestScore = " + std::to_string(bestScore) +
           ",bestTime = " + std::to_string(bestTime) +
           ",cumulativeScore = " + std::to_string(cumulativeScore);
}

std::string TotalStats::Stats::ToJson() const {
    nlohmann::ordered_json j;
    j["gamePlayed"] = gamePlayed;
    j["gameWon"] = gameWon;
    j["winningStreak"] = winningStreak;
    j["lastGameResult"] = lastGameResult;
    j["bestMoves"] = bestMoves;
    j["bestScore"] = bestScore;
    j["bestTime"] = bestTime;
    j["cumulativeScore"] = cumulativeScore;
    return j.dump();
}

bool TotalStats::ParseStats(const std::string& text, Stats& out, SaveDamage* damage) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    // One bad number costs only itself: it takes its new-record value, and the rest stays.
    Stats read;
    // Called only for a member that is present, since ReadInt accepts absent ones; j[name] would
    // otherwise add a null member.
    auto bad = [&](const char* name, const std::string& fallback) {
        if (damage)
            damage->Note("\"" + std::string(name) + "\" holds " + j[name].dump() + "; it takes " + fallback);
    };
    for (auto [name, field] :
         {std::pair{"gamePlayed", &read.gamePlayed}, std::pair{"gameWon", &read.gameWon},
          std::pair{"winningStreak", &read.winningStreak}, std::pair{"bestMoves", &read.bestMoves},
          std::pair{"bestScore", &read.bestScore}, std::pair{"bestTime", &read.bestTime},
          std::pair{"cumulativeScore", &read.cumulativeScore}}) {
        if (ReadInt(j, name, *field)) continue;
        *field = 0;
        bad(name, "0");
    }
    if (auto it = j.find("lastGameResult"); it != j.end()) {
        if (it->is_boolean())
            read.lastGameResult = it->get<bool>();
        else
            bad("lastGameResult", "true");
    }
    out = read;
    return true;
}

TotalStats& TotalStats::Instance() {
    static TotalStats stats;
    return stats;
}

TotalStats::TotalStats() {
    Load();
}

void TotalStats::Load() {
    LoadOne(draw1Key, draw1ModelStats);
    LoadOne(draw3Key, draw3ModelStats);
    engine::PlayerPrefs::Save();
}

void TotalStats::LoadOne(const char* key, Stats& record) {
    const std::string text = engine::PlayerPrefs::GetString(key, "");
    if (text.empty()) {
        record = Stats{};
        engine::PlayerPrefs::SetString(key, record.ToJson());
        return;
    }
    SaveDamage damage;
    if (!ParseStats(text, record, &damage)) {
        // A broken record must not stop the game: keep its text aside and start over.
        engine::Log::Error(std::string("unreadable statistics record ") + key + ", starting fresh");
        engine::PlayerPrefs::SetString(std::string(key) + ".corrupt", text);
        record = Stats{};
        engine::PlayerPrefs::SetString(key, record.ToJson());
    } else if (!damage.empty()) {
        // The damaged text is handed over first, because the next line replaces the stored
        // original with the repaired record.
        GameSaveData::KeepDamaged(key, text, damage);
        engine::PlayerPrefs::SetString(key, record.ToJson());
    }
}

void TotalStats::SaveOne(const char* key, const Stats& record) {
    engine::PlayerPrefs::SetString(key, record.ToJson());
    engine::PlayerPrefs::Save();
}

void TotalStats::ResetDraw1Data() {
    draw1ModelStats = Stats{};
    SaveOne(draw1Key, draw1ModelStats);
}

void TotalStats::ResetDraw3Data() {
    draw3ModelStats = Stats{};
    SaveOne(draw3Key, draw3ModelStats);
}

TotalStats::Stats TotalStats::GetTotalStats() const {
    const Stats& a = draw1ModelStats;
    const Stats& b = draw3ModelStats;
    // 0 means no best yet, so a mode without one must not win: 0 and 95 give 95, and so do 120 and
    // 95.
    auto lowerNonZero = [](int x, int y) {
        if (x == 0) return y;
        if (y == 0) return x;
        return x < y ? x : y;
    };
    Stats t;
    t.gamePlayed = a.gamePlayed + b.gamePlayed;
    t.gameWon = a.gameWon + b.gameWon;
    t.cumulativeScore = a.cumulativeScore + b.cumulativeScore;
    t.winningStreak = a.winningStreak > b.winningStreak ? a.winningStreak : b.winningStreak;
    t.bestScore = a.bestScore > b.bestScore ? a.bestScore : b.bestScore;
    t.bestMoves = lowerNonZero(a.bestMoves, b.bestMoves);
    t.bestTime = lowerNonZero(a.bestTime, b.bestTime);
    t.lastGameResult = true;
    return t;
}

void TotalStats::SetGameStats(int mode, bool result, int score, int moves, int time) {
    Stats& r = mode == 0 ? draw1ModelStats : draw3ModelStats;
    if (result) r.gameWon = AddToCount(r.gameWon, 1);
    r.gamePlayed = AddToCount(r.gamePlayed, 1);
    // Reads the previous result, so it must come before the next line overwrites it: the streak
    // grows only when this game and the one before were won. A new record starts with true, so a
    // first win counts as 1.
    if (result && r.lastGameResult) r.winningStreak = AddToCount(r.winningStreak, 1);
    r.lastGameResult = result;
    // The first nonzero count fills an empty best, and later ones replace it only when lower: 120
    // then 95 leaves 95.
    if (r.bestMoves == 0) r.bestMoves = moves;
    if (moves != 0 && moves < r.bestMoves) r.bestMoves = moves;
    if (r.bestScore == 0 || r.bestScore < score) r.bestScore = score;
    r.cumulativeScore = AddToCount(r.cumulativeScore, score);
    if (r.bestTime == 0) r.bestTime = time;
    if (time != 0 && time < r.bestTime) r.bestTime = time;
    SaveOne(mode == 0 ? draw1Key : draw3Key, r);
}

bool TotalStats::IsNewBestMoves(int mode, int moves) const {
    const Stats& r = mode == 0 ? draw1ModelStats : draw3ModelStats;
    // Ask before SetGameStats records the same game; afterwards a new best is already stored and
    // no longer compares as lower.
    return r.bestMoves == 0 || moves < r.bestMoves;
}

bool TotalStats::IsNewBestScore(int mode, int score) const {
    const Stats& r = mode == 0 ? draw1ModelStats : draw3ModelStats;
    // An equal score is not a new best, and neither is 0 on a fresh record.
    return r.bestScore < score;
}

bool TotalStats::IsNewBestTime(int mode, int time) const {
    const Stats& r = mode == 0 ? draw1ModelStats : draw3ModelStats;
    return r.bestTime == 0 || time < r.bestTime;
}
