/*
 * Prepares the cards of a deal as a TableModel. DealLevel runs the chain for a level:
 * ShuffledDeckForLevel shuffles until a deck passes CheckAble2Win or the tries run out,
 * DeriveStock takes out the cards the round already places in columns, and DealTable lays out
 * both. RandomDeal skips the round and the check, and deals columns and stock from one shuffled
 * deck.
 */
#include "solitaire/DealShuffle.h"

namespace SolitaireReefholm {

bool CheckAble2Win(const std::vector<CardModel>& shuffled) {
    TableModel t;
    size_t next = 0;
    for (int col = 0; col < 7; ++col)
        for (int k = 0; k <= col && next < shuffled.size(); ++k)
            t.piles[anchorIndex + col].push_back(shuffled[next++]);
    std::vector<CardModel> rest(shuffled.begin() + next, shuffled.end());

    // Aces count when they are on top of a column or among the undealt cards; one buried in a
    // column does not.
    int aces = 0;
    for (int col = anchorIndex; col < pileCount; ++col) {
        const CardModel* top = t.GetTopCard(col);
        if (top && top->rank == 1) ++aces;
    }
    for (const CardModel& c : rest)
        if (c.rank == 1) ++aces;

    int topMoves = 0;
    for (int col = anchorIndex; col < pileCount; ++col) {
        const CardModel* top = t.GetTopCard(col);
        if (!top) continue;
        for (int other = anchorIndex; other < pileCount; ++other)
            if (other != col && t.CanDropCard(other, *top)) ++topMoves;
    }
    int restMoves = 0;
    for (const CardModel& c : rest)
        for (int col = anchorIndex; col < pileCount; ++col)
            if (t.CanDropCard(col, c)) ++restMoves;

    // Two of the three signs are enough, and no play is searched: with one ace in reach, three
    // top-to-top moves and four drops from the rest, the sum is 1 + 1 + 0 = 2, which passes.
    int held = (aces > 0) + (topMoves >= 2) + (restMoves > 5);
    return held >= 2;
}

std::vector<CardModel> ShuffledDeckForLevel(int levelId, engine::RandomGenerator& rng, int* tries) {
    std::vector<CardModel> deck = CanonicalDeck();
    int n = 0;
    // Shuffles at least once, and each pass is handed the deck as the last one left it. When the
    // tries run out, the last deck is returned although it failed the check.
    do {
        ShuffleWith(rng, levelId, deck);
        ++n;
    } while (n < maxShuffleTries && !CheckAble2Win(deck));
    if (tries) *tries = n;
    return deck;
}

std::vector<CardModel> DeriveStock(const std::vector<CardModel>& shuffled, const CardSolvableRound& round) {
    // Round items outside the four suits or ranks 1 to 13 mark nothing, so they take no card out
    // of the stock.
    bool inColumns[64] = {};
    for (const auto& column : round.cardList)
        for (const CardSolvableItem& item : column)
            if (item.suit >= 0 && item.suit < 4 && item.rank >= 1 && item.rank <= 13)
                inColumns[DeckIndexOf(item.suit, item.rank)] = true;
    std::vector<CardModel> stock;
    for (const CardModel& c : shuffled)
        if (!inColumns[DeckIndexOf(c.suit, c.rank)]) stock.push_back({c.suit, c.rank, false});
    return stock;
}

TableModel DealTable(const CardSolvableRound& round, const std::vector<CardModel>& stock) {
    TableModel t;
    for (size_t col = 0; col < round.cardList.size() && col < 7; ++col) {
        for (const CardSolvableItem& item : round.cardList[col])
            t.piles[anchorIndex + col].push_back({item.suit, item.rank, false});
        if (!t.piles[anchorIndex + col].empty()) t.piles[anchorIndex + col].back().flip = true;
    }
    t.piles[deckIndex] = stock;
    for (CardModel& c : t.piles[deckIndex]) c.flip = false;
    return t;
}

TableModel DealLevel(const CardSolvableRound& round, engine::RandomGenerator& rng) {
    return DealTable(round, DeriveStock(ShuffledDeckForLevel(round.levelId, rng), round));
}

TableModel RandomDeal(int i) {
    engine::RandomGenerator rng(0);
    std::vector<CardModel> deck = CanonicalDeck();
    ShuffleWith(rng, 900000 + i * 7919, deck);
    TableModel t;
    size_t next = 0;
    for (int col = 0; col < 7; ++col) {
        // The columns take 1 + 2 + ... + 7 = 28 cards, so next ends at 28 and a 52-card deck
        // leaves 24 for the stock.
        for (int k = 0; k <= col; ++k) t.piles[anchorIndex + col].push_back(deck[next++]);
        t.piles[anchorIndex + col].back().flip = true;
    }
    t.piles[deckIndex].assign(deck.begin() + next, deck.end());
    return t;
}

}  // namespace SolitaireReefholm
