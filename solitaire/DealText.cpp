/*
 * Turns a table into lines of text and back. Writing lists the seven columns and then the stock,
 * keeping each pile's vector order; face-up state is left out, and reading restores it by turning
 * up each column's last card. Reading goes word by word, and the first bad line or card ends it
 * with an error text instead of a table.
 */
#include "solitaire/DealText.h"

#include <charconv>
#include <sstream>

namespace SolitaireReefholm {

namespace {
std::string CardsText(const std::vector<CardModel>& cards) {
    std::string out;
    for (const CardModel& c : cards) out += " " + std::to_string(c.suit) + "-" + std::to_string(c.rank);
    return out;
}

bool ParseCard(const std::string& piece, CardModel& card) {
    size_t dash = piece.find('-');
    if (dash == std::string::npos) return false;
    // from_chars stops at the first character it cannot use, so p == e is what refuses "2-12x".
    auto read = [](const char* b, const char* e, int& v) {
        auto [p, ec] = std::from_chars(b, e, v);
        return ec == std::errc() && p == e && b != e;
    };
    const char* s = piece.data();
    if (!read(s, s + dash, card.suit) || !read(s + dash + 1, s + piece.size(), card.rank)) return false;
    return card.suit >= 0 && card.suit <= 3 && card.rank >= 1 && card.rank <= 13;
}
}  // namespace

std::string DealToText(const TableModel& table, int levelId) {
    std::string out = "level " + std::to_string(levelId) + "\n";
    for (int c = 0; c < 7; ++c)
        out += "col" + std::to_string(c + 1) + CardsText(table.piles[anchorIndex + c]) + "\n";
    out += "stock" + CardsText(table.piles[deckIndex]) + "\n";
    return out;
}

std::optional<TableModel> DealFromText(const std::string& text, std::string& error) {
    TableModel t;
    bool seen[52] = {};
    int cards = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string head;
        // Blank lines, # lines and the level line are skipped, so the level number is not handed
        // back.
        if (!(words >> head) || head[0] == '#' || head == "level") continue;
        int pile = -1;
        if (head == "stock") {
            pile = deckIndex;
        } else if (head.size() == 4 && head.compare(0, 3, "col") == 0 && head[3] >= '1' && head[3] <= '7') {
            pile = anchorIndex + (head[3] - '1');
        } else {
            error = "unknown line: " + line;
            return std::nullopt;
        }
        std::string piece;
        while (words >> piece) {
            CardModel c;
            if (!ParseCard(piece, c)) {
                error = "bad card: " + piece;
                return std::nullopt;
            }
            // ParseCard has already limited suit and rank, which keeps the index inside seen.
            if (seen[DeckIndexOf(c.suit, c.rank)]) {
                error = "card twice: " + piece;
                return std::nullopt;
            }
            seen[DeckIndexOf(c.suit, c.rank)] = true;
            t.piles[pile].push_back(c);
            ++cards;
        }
        if (pile != deckIndex && !t.piles[pile].empty()) t.piles[pile].back().flip = true;
    }
    // Repeats were refused above, so a count of 52 means the whole pack is there.
    if (cards != 52) {
        error = "a deal needs 52 cards, found " + std::to_string(cards);
        return std::nullopt;
    }
    return t;
}

}  // namespace SolitaireReefholm
