#pragma once
// What an opened chest pays, and its claim. Opening a chest moves the player on (the star
// chest to its next row, the level chest out of the queue) and writes the claim in the
// same save; collecting pays the claim and ends it in one save; a claim left by a game
// stopped in between is paid at the next start. So a chest pays exactly once, and only
// after it was opened, whatever the windows' buttons and animations do.
#include <optional>
#include <string>
#include <vector>

#include "framework/GameSaveData.h"

class ChestReward {
public:
    static constexpr const char* kSaveKey = "ChestReward";

    int boxType = 0;  // eItemType_starBox or eItemType_levelBox
    int id = 0;       // the chest's table row
    std::vector<int> prizeTypes;
    std::vector<int> prizeIDs;
    std::vector<double> prizeNums;
    int isWatchAD = 1;  // 2 once a video doubled a star chest's coins and food

    // Opens the player's current star chest: its row's prizes become the claim, CurStar
    // goes to 0 and the next row is chosen (after the last row, one drawn from 11 to 20).
    // None when the row is missing.
    static std::optional<ChestReward> OpenStarBox();
    // Opens the level chest boxID: its first entry leaves the queue and its prizes become
    // the claim; onlyTanks keeps only its tank prizes (the tank-collection window). None
    // when the chest is not queued or has no row.
    static std::optional<ChestReward> OpenLevelBox(int boxID, bool onlyTanks);
    // The claim waiting to be paid, if any.
    static std::optional<ChestReward> Pending();
    // A watched video doubles the waiting star-chest claim, once; false when none waits.
    static bool Double();
    // Pays the waiting claim and ends it, in one save; none when no claim waits, so a
    // second collect pays nothing.
    static std::optional<ChestReward> Collect();
    // At start: a chest opened by a game stopped before its collect pays now.
    static void PayPendingAtStart();

    // What the claim credits.
    double Coins() const;      // star chests: times isWatchAD
    int FishFood() const;      // whole amounts, times isWatchAD
    int RestartItems() const;  // whole amounts, never doubled
    std::vector<int> IdsOf(int prizeType) const;

private:
    static void Record(const ChestReward& claim);
};

SAVE_RECORD_FIELDS(ChestReward, boxType, id, prizeTypes, prizeIDs, prizeNums, isWatchAD)
