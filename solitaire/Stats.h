#pragma once
// The running game's numbers (score, moves, clock, helps) and the lifetime records per
// draw mode. Both are managers the whole card game shares through Instance().
#include <cstdint>
#include <string>

class SaveDamage;

// The running game: score, moves and the game clock.
class Stats {
public:
    static constexpr const char* REASON_HOME = "home";
    static constexpr const char* REASON_DEAD_GAME = "dead";
    static constexpr const char* REASON_REPEAT = "repeat";
    static constexpr const char* REASON_MENU = "menu";
    static constexpr const char* saveDataName = "Stats";

    // The shared instance of the running game.
    static Stats& Instance();

    Stats() { Reset(); }

    // A new deal: every count and the clock back to zero; the start reason stays.
    void Reset();
    // Stops the clock, banking the seconds since it last started.
    void Pause();
    // Starts the clock now and tells the idle-hint timer play goes on.
    void StartCounting();
    // Stops the clock without banking.
    void StopCounting() { pause = true; }
    // One move (or undo); the first one after a reset or pause starts the clock.
    void AddMoves();
    int Move2Site();    // +10, a card reached a foundation
    int MoveOutSite();  // -10, a card left a foundation (the score stays above 0)
    int FlipCard();     // +5, a column card turned face up
    int DrawCard();     // +5, a waste card was played
    // Takes s points away; the score never goes below 0.
    void MinusScore(int s);
    void AddMagicWand() { wands += 1; }
    // Adds the win bonus for a fast and short game.
    void SetWin();
    void SetGameStartReason(const std::string& r) { reason = r; }
    // Seconds played, counting the running stretch.
    int64_t GetDuration() const;
    // The clock text, "mm:ss" or "hh:mm:ss".
    std::string time();
    // The saved form of the eight counted values.
    std::string ToJsonString() const;
    // Restores the saved values and the clock text; false (nothing changed) for bad text.
    bool FromJsonString(const std::string& text);

    // The clock text for t seconds.
    static std::string FormatClock(int64_t t);

    int score = 0;
    int moves = 0;
    int timeElapse = 0;
    int wands = 0;
    int undo = 0;
    int hints = 0;
    std::string reason = REASON_HOME;
    int deadTimes = 0;
    std::string lastFormatTime = "00:00";
    int64_t startTime = 0;  // Unix seconds when the clock last started; 0 = never in this deal
    bool pause = true;

private:
    void UpdateTime();
};

// Lifetime statistics, one record per draw mode, saved under their own keys.
class TotalStats {
public:
    struct Stats {
        int gamePlayed = 0;
        int gameWon = 0;
        int winningStreak = 0;
        bool lastGameResult = true;
        int bestMoves = 0;
        int bestScore = 0;
        int bestTime = 0;
        int cumulativeScore = 0;

        // "0%" without games, else the share of wins such as "33.33%".
        std::string WinPercentage() const;
        // "--:--" without a best time, else minutes and seconds.
        std::string BestTime() const;
        std::string ToString() const;
        std::string ToJson() const;
        bool operator==(const Stats&) const = default;
    };

    static constexpr const char* draw1Key = "draw1ModelStats";
    static constexpr const char* draw3Key = "draw3ModelStats";

    static TotalStats& Instance();

    // Reads both records from the game's store; blank, absent or unreadable ones start fresh.
    TotalStats();
    // Reads both records again (a store was plugged in after creation).
    void Load();

    void ResetDraw1Data();
    void ResetDraw3Data();
    void ResetData() {
        ResetDraw1Data();
        ResetDraw3Data();
    }
    Stats& GetDraw1Stats() { return draw1ModelStats; }
    Stats& GetDraw3Stats() { return draw3ModelStats; }
    // A combined record of both modes.
    Stats GetTotalStats() const;
    // Records one finished game in the record of mode (0 draw-1, else draw-3) and saves it.
    void SetGameStats(int mode, bool result, int score, int moves, int time);
    bool IsNewBestMoves(int mode, int moves) const;
    bool IsNewBestScore(int mode, int score) const;
    bool IsNewBestTime(int mode, int time) const;

    // Reads a record's JSON; false for text that is not a record. A bad number takes its
    // new-record value, noted in damage when given.
    static bool ParseStats(const std::string& text, Stats& out, SaveDamage* damage = nullptr);

    Stats draw1ModelStats;
    Stats draw3ModelStats;

private:
    void LoadOne(const char* key, Stats& record);
    void SaveOne(const char* key, const Stats& record);
};
