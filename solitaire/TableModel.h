#pragma once
// The Klondike table without any drawing: fourteen piles of cards by pile index, which
// card may go where, and the moves a player can make (run moves, stock draws, recycles,
// the wand's card) together with their undo, and the table's saved form. The play
// controller holds the one table of the game and the scene's piles show it; tools and
// tests drive it directly, so a claimed winning line is checked by exactly these rules.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "framework/CardDefine.h"
#include "solitaire/Move.h"

namespace SolitaireReefholm {

// Pile indices of the table.
inline constexpr int siteIndex = 0;    // first of the four foundations
inline constexpr int emptyIndex = 4;   // the placeholder, never holds cards
inline constexpr int drawIndex = 5;    // waste
inline constexpr int deckIndex = 6;    // stock
inline constexpr int anchorIndex = 7;  // first of the seven columns
inline constexpr int pileCount = 14;

inline constexpr bool IsSite(int pile) {
    return pile >= 0 && pile < 4;
}
inline constexpr bool IsAnchor(int pile) {
    return pile >= anchorIndex && pile < pileCount;
}

// One card as the rules see it.
struct CardModel {
    int suit = 0;
    int rank = 0;
    bool flip = false;  // face up

    bool SameCard(const CardModel& o) const { return suit == o.suit && rank == o.rank; }
    bool operator==(const CardModel&) const = default;
};

// Black and red: hearts and diamonds (the odd suits) are red, so the sum of two suit values
// is odd exactly when the colours differ.
inline bool IsRed(int suit) {
    return suit % 2 == 1;
}
inline bool IsOppositeColour(int suitA, int suitB) {
    return IsRed(suitA) != IsRed(suitB);
}

// A card's index in the pack the deals are shuffled from: suit x 13 + rank - 1.
inline int DeckIndexOf(int suit, int rank) {
    return suit * 13 + rank - 1;
}
// The 52 cards face down in that order.
std::vector<CardModel> CanonicalDeck();
// "Hearts 12" style text of a card for logs.
std::string CardText(const CardModel& card);

class TableModel {
public:
    // Cards of each pile. Every pile lists bottom first, except the stock, whose first
    // element is its top card (the next one drawn).
    std::array<std::vector<CardModel>, pileCount> piles;

    // The pile's top card (the stock's first element), or null.
    const CardModel* GetTopCard(int pile) const;
    int Count(int pile) const { return static_cast<int>(piles[pile].size()); }
    void ClearAll();

    // May card lie on top in a column: one rank lower and of the other colour.
    static bool CanStack(const CardModel& top, const CardModel& card);
    // May card, the lowest card of a run, be put on this pile?
    bool CanDropCard(int pile, const CardModel& card) const;
    // May the top count cards of from be picked up: a face-up run of a column, or the top
    // card of the waste or of a foundation.
    bool CanLift(int from, int count) const;
    // The first foundation other than source that takes card.
    bool TestSmartMoveSite(const CardModel& card, int source, int& target) const;
    // Where a tap sends the run from cardIndex to the top of source; false for a run that
    // cannot be picked up or that no pile takes.
    bool TestSmartMove(int source, int cardIndex, int& target) const;
    // Could the top count cards of from be carried to to and dropped there?
    bool CanMoveRun(int from, int count, int to) const;

    // Moves the top count cards of from onto to and turns the source's new top card up
    // when it is face down in a column. Answers the move to record (score 0).
    Move MoveRun(int from, int count, int to);
    // Draws one or three cards from the stock onto the waste; false when the stock is empty.
    bool Draw(bool draw3, Move& out);
    // Turns the waste back into an empty stock; false unless the stock is empty and the
    // waste holds two cards or more.
    bool Recycle(Move& out);
    // The wand: takes the card at index out of pile onto the waste, face up.
    Move MoveCardToWaste(int pile, int index);
    // Takes a recorded move back; false (and nothing changed) when the piles no longer
    // hold what the move put there.
    bool ReverseMove(const Move& move);

    // Cards on the four foundations.
    int SiteCardCount() const;
    // Every foundation is topped by a king.
    bool IsWon() const;
    // Why this is not a table a real deal can reach (each of the 52 cards once, foundations
    // built up by suit, face-up column runs in order above the face-down cards, the stock
    // face down and the waste face up); empty when it is one.
    std::string Check() const;
    // Why this table cannot have been played from dealt, the table of its deal at the start
    // of play: a card still face down in a column lies where it was dealt, and the stock and
    // the waste hold only cards dealt to the stock. Empty when it can.
    std::string CheckPlayedFrom(const TableModel& dealt) const;

    // The key a pile is saved under after "SaveHistory_": "CardSite_0", "CardDraw",
    // "CardDeck", "CardAnchor_7"; "CardSlot" for the placeholder.
    static std::string PileKey(int pile);

    // A pile's saved form, e.g. {"anchorIndex":7,"cards":[{"suit":2,"rank":13,"flip":true}]}.
    std::string PileToJsonString(int pile) const;
    // Restores a pile from its saved form. The stock comes back face down and the waste face
    // up. A text that is not a pile (a member of the wrong type included), or a card that is
    // not one of the pack, leaves the pile unchanged and answers false.
    bool PileFromJsonString(int pile, const std::string& text);
    // Reads a whole saved table, one text per pile (the placeholder's is not read). A column
    // saved with a face-down top comes back with it face up, foundations face up. Answers why
    // the texts are no reachable table, leaving this table unchanged, or empty once read.
    std::string ReadSavedTable(const std::array<std::string, pileCount>& texts);

private:
    // Adds cards as the receiving pile kind does (stock face down, waste face up).
    void AddCards(int pile, std::vector<CardModel> cards, int index);
};

}  // namespace SolitaireReefholm
