#pragma once
// What a won deal pays, and its claim. A win earns the misc table's coins and experience,
// the coins of up to six fish of the current tank, and a star while today's star-chest
// limit allows one. The claim is saved with the won table and paid exactly once: when the
// player collects on the result window, or at the next start when the game was stopped
// before that. The result window's flights only move counters.
#include <optional>
#include <string>
#include <vector>

#include "framework/GameSaveData.h"

class ResultReward {
public:
    static constexpr const char* kSaveKey = "ResultReward";
    static constexpr int kMaxFish = 6;

    int coin = 0;           // the win's coins and the fish's; doubled by a watched video
    int exp = 0;            // 0 at a level the level table has no row for
    int isWatchAD = 1;      // 2 once a video doubled the coins
    std::vector<int> fish;  // the fish that turn into coins, in turn

    // The reward of a win now, from the player's records and the tables.
    static ResultReward OfWin();
    // The fish of the current tank that turn into coins: the six worth most, and of equal
    // worth the higher id first; stored fish and other tanks' fish stay out.
    static std::vector<int> SelectFish();
    // Larger coin value first; of equal value, the larger id.
    static bool FishPriceSort(int id1, int id2);
    // The whole coins a fish turns into (its table value cut toward zero); 0 without a row.
    static int FishCoins(int id);

    // Writes the claim without saving: the won table's own save commits it with the win.
    static void Record(const ResultReward& reward);
    // The claim waiting to be paid, if any.
    static std::optional<ResultReward> Pending();
    // A watched video doubles the waiting claim's coins (once), saved at once.
    static bool Double();

    struct Paid {
        int coin = 0;
        int exp = 0;
        bool star = false;
    };
    // Pays the waiting claim and ends it, all in one save: coins, experience, and a star
    // unless today's star-chest limit is reached. Nothing (and none) when no claim waits,
    // so a second collect pays nothing.
    static std::optional<Paid> Collect();
    // At start: a claim left by a game stopped before its collect is paid now.
    static void PayPendingAtStart();
};

SAVE_RECORD_FIELDS(ResultReward, coin, exp, isWatchAD, fish)
