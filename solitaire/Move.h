#pragma once
// One recorded move and the undo history that scores and counts it.
#include <string>
#include <vector>

class Stats;

namespace SolitaireReefholm {

// A move between two piles, enough to take it back.
class Move {
public:
    int from = 0;          // pile index the cards left
    int to = 0;            // pile index the cards went to
    int count = 0;         // cards moved
    bool flip = false;     // the source's new top card was turned face up
    bool cardFlip = true;  // the moved cards were face up before the move
    int score = 0;         // points the move earned, filled in by the history
    bool reverse = false;  // card order flips between the piles (stock draws)
    int stackIndex = -1;   // where the cards go back in the source; -1 = on top

    // Note the argument order: cardFlip comes last.
    static Move CreateMove(int from, int to, int count, bool flip, int score, bool reverse, int stackIndex,
                           bool cardFlip);
    std::string ToString() const;
    bool operator==(const Move&) const = default;
};

// The undo stack of the running deal. Adding a move scores it on the running game's numbers.
class MoveHistory {
public:
    static constexpr const char* saveKey = "MoveHistory";

    // The shared history, scoring on Stats::Instance().
    static MoveHistory& Instance();

    // A history that scores on the given numbers (tests, tools).
    explicit MoveHistory(Stats& stats) : mStats(&stats) {}

    // Scores the move, counts it and appends it.
    void Add(Move move);
    // Counts an undo and takes the last move off; false (and nothing counted) when empty.
    bool Pop(Move& out);
    int Count() const { return static_cast<int>(moveList.size()); }
    void Clear() { moveList.clear(); }
    const std::vector<Move>& Get() const { return moveList; }

    std::vector<Move> moveList;

private:
    Stats* mStats;
};

}  // namespace SolitaireReefholm
