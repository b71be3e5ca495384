#pragma once
// A Klondike solver for the game's own rules: unlimited passes through the stock, draw one
// or three, cards may come back from the foundations, any face-up run moves when its
// lowest card fits, only kings go to empty columns. It searches depth first over whole
// positions with a table of seen positions, plays provably safe foundation moves at once,
// leaves out only moves that another move or a later moment provably does as well and
// positions that provably cannot be won (a card that can never go home, two cards that need
// the one place), and answers won (with the line), lost (every position that matters seen)
// or gave up. Deals it does not decide at once get more searches in other move orders,
// taking turns.
// Tools and benchmarks use it; the game does not need it at run time.
#include <array>
#include <cstdint>
#include <vector>

#include "solitaire/TableModel.h"

namespace SolitaireReefholm {

namespace solver {

// A card as one byte: rank * 4 + suit (rank 1 to 13); 0 is no card.
inline constexpr uint8_t MakeCard(int suit, int rank) {
    return static_cast<uint8_t>(rank * 4 + suit);
}
inline constexpr int RankOf(uint8_t c) {
    return c >> 2;
}
inline constexpr int SuitOf(uint8_t c) {
    return c & 3;
}

// One solver move.
struct Step {
    enum Kind : uint8_t { colToSite, colToCol, talonToSite, talonToCol, siteToCol };
    uint8_t kind = 0;
    uint8_t a = 0;       // source column, talon position, or the suit of a foundation
    uint8_t b = 0;       // target column (0 to 6)
    uint8_t n = 0;       // cards moved from a column
    uint8_t joined = 0;  // in a move list: played at once after the step before it
};

// A whole position. The talon is waste and stock in one list: talon[0..w) is the waste
// (its top at w - 1) and talon[w..tlen) the stock (its top at w), which is exactly the
// order the cards keep through draws and recycles.
struct Position {
    uint8_t col[7][20] = {};
    uint8_t len[7] = {};
    uint8_t down[7] = {};  // face-down cards at the bottom of each column
    uint8_t site[4] = {};  // top rank on the foundation of each suit
    uint8_t talon[24] = {};
    uint8_t tlen = 0;
    uint8_t w = 0;

    // The position of a table; false when the table holds something the solver cannot
    // represent (a face-down card above a face-up one, face-up cards that are not built down
    // in alternating colours, a foundation out of order).
    bool FromTable(const TableModel& table);
    bool IsWon() const { return site[0] == 13 && site[1] == 13 && site[2] == 13 && site[3] == 13; }
};

inline constexpr int maxMoves = 255;

// A position's exact key in the table of seen positions (see MakeKey).
struct Key {
    uint64_t v[3] = {};
    bool operator==(const Key&) const = default;
    bool Empty() const { return v[2] == 0; }
};
Key MakeKey(const Position& p, bool draw3);

// How a search other than the first one ranks the moves it lists: random nudges to the
// ranks (from state, which each list moves on) and talon moves before column moves.
struct MoveOrder {
    uint64_t state = 0;
    int noise = 0;
    bool talonFirst = false;
};

// The moves of a position, best first: every legal move except those some other move or a
// later moment provably does as well. Answers how many were written (maxMoves when more
// would not fit). order, when given, reorders them.
int ListMoves(const Position& p, bool draw3, Step* out, MoveOrder* order = nullptr);
// Plays a move (talon moves draw and recycle as needed).
void MakeMove(Position& p, const Step& s);
// True when the position provably cannot be won: some card can never reach its foundation,
// or two cards must each take the one target neither of them gives back.
bool CannotWin(const Position& p, bool draw3);
// Plays every provably safe foundation move, appending them to line when given.
void PlaySafeMoves(Position& p, bool draw3, std::vector<Step>* line);

}  // namespace solver

class KlondikeSolver {
public:
    enum class Result { solved, unsolvable, gaveUp };

    struct Outcome {
        Result result = Result::gaveUp;
        int64_t states = 0;              // distinct positions searched
        std::vector<solver::Step> line;  // the winning line when solved
    };

    // maxStates: the budget of distinct positions before the search gives up.
    explicit KlondikeSolver(bool draw3, int64_t maxStates = 2000000) : mDraw3(draw3), mMaxStates(maxStates) {}

    Outcome Solve(const TableModel& table);
    Outcome Solve(const solver::Position& start);

private:
    bool mDraw3;
    int64_t mMaxStates;
};

// A game action: what a player does to follow a line.
struct GameAction {
    enum Type : uint8_t { draw, recycle, move };
    Type type = move;
    uint8_t from = 0;
    uint8_t to = 0;
    uint8_t count = 0;  // cards of a move; 0 for draws and recycles
    bool operator==(const GameAction&) const = default;
};

// Turns a solver line into the draws, recycles and moves that play it on the game's own
// table, checking each move with the game's rules. False when the table refuses a step.
bool LineToActions(const TableModel& start, bool draw3, const std::vector<solver::Step>& line,
                   std::vector<GameAction>& actions);
// Plays actions on a table with the game's rules; false at the first one the rules refuse.
bool PlayActions(TableModel& table, bool draw3, const std::vector<GameAction>& actions);

// Compact text of actions: a number is that many draws, "R" a recycle, and three lower-case
// letters a move (source pile, target pile, count; 'a' = 0 and 'a' + n - 1 = n cards).
std::string ActionsToText(const std::vector<GameAction>& actions);
bool ActionsFromText(const std::string& text, std::vector<GameAction>& actions);

}  // namespace SolitaireReefholm
