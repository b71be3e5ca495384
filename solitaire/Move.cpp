/*
 * Builds move records and keeps them on a stack: Add completes a record's score from its piles and
 * flip before storing it, and Pop hands back the newest one without taking back the points it
 * earned.
 */
#include "solitaire/Move.h"

#include "solitaire/Stats.h"
#include "solitaire/TableModel.h"

namespace SolitaireReefholm {

Move Move::CreateMove(int from, int to, int count, bool flip, int score, bool reverse, int stackIndex,
                      bool cardFlip) {
    Move m;
    m.from = from;
    m.to = to;
    m.count = count;
    m.flip = flip;
    m.score = score;
    m.reverse = reverse;
    m.stackIndex = stackIndex;
    m.cardFlip = cardFlip;
    return m;
}

std::string Move::ToString() const {
    return "Move from = " + std::to_string(from) + ", to = " + std::to_string(to) +
           ", flip = " + (flip ? "True" : "False");
}

MoveHistory& MoveHistory::Instance() {
    static MoveHistory history(Stats::Instance());
    return history;
}

void MoveHistory::Add(Move move) {
    if (IsSite(move.to)) move.score += mStats->Move2Site();
    if (IsSite(move.from)) move.score += mStats->MoveOutSite();
    if (move.flip) move.score += mStats->FlipCard();
    // Points add to the score the caller passed, so a waste card going to a foundation earns both
    // these and the foundation points. A move from the waste back to the deck gets none here.
    if (move.from == drawIndex && move.to != deckIndex) move.score += mStats->DrawCard();
    mStats->AddMoves();
    moveList.push_back(move);
}

bool MoveHistory::Pop(Move& out) {
    if (moveList.empty()) return false;
    mStats->AddMoves();
    out = moveList.back();
    moveList.pop_back();
    return true;
}

}  // namespace SolitaireReefholm
