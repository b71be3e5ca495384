/*
 * Keeps the rules and state of the card table in one vector per pile. Questions such as CanMoveRun
 * build on CanLift and CanDropCard and change nothing. The moves rely on the matching question
 * having been asked first; they put cards down through AddCards, which settles the facing in stock
 * and waste, and answer a Move that ReverseMove can take back. Loading fills a spare table, runs
 * Check over the whole of it and replaces this table only when nothing is wrong.
 */
#include "solitaire/TableModel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace SolitaireReefholm {

using namespace KelvaraGame::Define;

std::vector<CardModel> CanonicalDeck() {
    std::vector<CardModel> deck;
    deck.reserve(52);
    for (int suit = SPADE; suit <= DIAMOND; ++suit)
        for (int rank = 1; rank <= 13; ++rank) deck.push_back({suit, rank, false});
    return deck;
}

std::string CardText(const CardModel& card) {
    return GetSuitString(card.suit) + " " + std::to_string(card.rank) + (card.flip ? " up" : " down");
}

// pile must be a valid index. The pointer leads into the pile's vector, so it is good only until
// that pile next changes.
const CardModel* TableModel::GetTopCard(int pile) const {
    const auto& cards = piles[pile];
    if (cards.empty()) return nullptr;
    return pile == deckIndex ? &cards.front() : &cards.back();
}

void TableModel::ClearAll() {
    for (auto& p : piles) p.clear();
}

bool TableModel::CanStack(const CardModel& top, const CardModel& card) {
    return card.rank == top.rank - 1 && IsOppositeColour(card.suit, top.suit);
}

// An empty foundation takes only an ace and an empty column only a king. Stock, waste and
// placeholder take no dropped card, so they fall through to false.
bool TableModel::CanDropCard(int pile, const CardModel& card) const {
    const CardModel* top = GetTopCard(pile);
    if (IsSite(pile)) {
        if (!top) return card.rank == 1;
        return card.suit == top->suit && card.rank == top->rank + 1;
    }
    if (IsAnchor(pile)) {
        if (!top) return card.rank == 13;
        return CanStack(*top, card);
    }
    return false;
}

bool TableModel::CanLift(int from, int count) const {
    if (from < 0 || from >= pileCount) return false;
    const auto& cards = piles[from];
    // Settled before the loop below, whose start, size minus count, is unsigned and would wrap
    // round if count were larger than the pile.
    if (count < 1 || count > static_cast<int>(cards.size())) return false;
    // Only columns, the waste's top card and a foundation's top card can be picked up.
    if (!IsAnchor(from) && !(IsSite(from) && count == 1) && !(from == drawIndex && count == 1)) return false;
    for (size_t i = cards.size() - count; i < cards.size(); ++i)
        if (!cards[i].flip) return false;
    return true;
}

bool TableModel::TestSmartMoveSite(const CardModel& card, int source, int& target) const {
    for (int i = siteIndex; i < siteIndex + 4; ++i) {
        // Without this an ace already on a foundation would be sent to the next empty one.
        if (i == source) continue;
        if (CanDropCard(i, card)) {
            target = i;
            return true;
        }
    }
    return false;
}

// Tries the foundations first, but only for a single card, then the columns in index order.
// cardIndex counts from the bottom, so in a pile of nine cards index 7 means a run of 9 - 7 = 2.
// target is written only when the answer is true.
bool TableModel::TestSmartMove(int source, int cardIndex, int& target) const {
    const auto& cards = piles[source];
    if (cardIndex < 0 || cardIndex >= static_cast<int>(cards.size())) return false;
    int runLength = static_cast<int>(cards.size()) - cardIndex;
    if (!CanLift(source, runLength)) return false;
    const CardModel& lowest = cards[cardIndex];
    if (runLength == 1 && TestSmartMoveSite(lowest, source, target)) return true;
    for (int i = anchorIndex; i < pileCount; ++i) {
        if (i == source) continue;
        if (CanDropCard(i, lowest)) {
            target = i;
            return true;
        }
    }
    return false;
}

bool TableModel::CanMoveRun(int from, int count, int to) const {
    if (from == to || to < 0 || to >= pileCount || !CanLift(from, count)) return false;
    // CanDropCard sees only the run's lowest card, so a run of two or more must be kept off the
    // foundations here.
    if (count > 1 && IsSite(to)) return false;
    return CanDropCard(to, piles[from][piles[from].size() - count]);
}

// A negative or too large index means on top. With a valid index each card goes in at the same
// place and pushes the one before it up, so A, B at 0 would end as B, A; the moves made here carry
// an index only when they hold one card.
void TableModel::AddCards(int pile, std::vector<CardModel> cards, int index) {
    auto& dst = piles[pile];
    for (CardModel& c : cards) {
        if (pile == deckIndex) c.flip = false;
        if (pile == drawIndex) c.flip = true;
        if (index < 0 || index > static_cast<int>(dst.size())) {
            dst.push_back(c);
        } else {
            dst.insert(dst.begin() + index, c);
        }
    }
}

// Nothing is checked here; count must already have passed CanLift. In a column of 5 down, 9 down,
// 8 up, moving one card takes the 8 away and turns the 9 up, and the Move notes that turn so that
// undoing can lay the 9 face down again.
Move TableModel::MoveRun(int from, int count, int to) {
    auto& src = piles[from];
    std::vector<CardModel> run(src.end() - count, src.end());
    src.resize(src.size() - count);
    bool turned = false;
    if (IsAnchor(from) && !src.empty() && !src.back().flip) {
        src.back().flip = true;
        turned = true;
    }
    AddCards(to, std::move(run), -1);
    return Move::CreateMove(from, to, count, turned, 0, false, -1, true);
}

bool TableModel::Draw(bool draw3, Move& out) {
    auto& stock = piles[deckIndex];
    if (stock.empty()) return false;
    int n = std::min(draw3 ? 3 : 1, static_cast<int>(stock.size()));
    std::vector<CardModel> drawn(stock.begin(), stock.begin() + n);
    stock.erase(stock.begin(), stock.begin() + n);
    // The stock's front card goes over first, so the last card drawn ends on top of the waste.
    AddCards(drawIndex, std::move(drawn), -1);
    out = Move::CreateMove(deckIndex, drawIndex, n, false, 0, true, -1, true);
    return true;
}

bool TableModel::Recycle(Move& out) {
    auto& waste = piles[drawIndex];
    if (!piles[deckIndex].empty() || waste.size() < 2) return false;
    int n = static_cast<int>(waste.size());
    // The waste's bottom card becomes the stock's first element, so the cards are drawn again in
    // the same order as before.
    AddCards(deckIndex, std::move(waste), -1);
    waste.clear();
    out = Move::CreateMove(drawIndex, deckIndex, n, false, 0, false, -1, true);
    return true;
}

Move TableModel::MoveCardToWaste(int pile, int index) {
    auto& src = piles[pile];
    // Copied before the erase, and with its old facing: AddCards turns its own copy up, while the
    // Move needs to know how the card lay for the undo.
    const CardModel card = src[index];
    src.erase(src.begin() + index);
    AddCards(drawIndex, {card}, -1);
    return Move::CreateMove(pile, drawIndex, 1, false, 0, false, index, card.flip);
}

bool TableModel::ReverseMove(const Move& move) {
    if (move.from < 0 || move.from >= pileCount || move.to < 0 || move.to >= pileCount) return false;
    auto& dst = piles[move.to];
    if (move.count < 0 || move.count > static_cast<int>(dst.size())) return false;
    // The top cards, bottom first (for the stock, its last elements).
    std::vector<CardModel> cards(dst.end() - move.count, dst.end());
    dst.resize(dst.size() - move.count);
    // After drawing A, B, C the waste ends in A, B, C. Reversed to C, B, A and put in one by one
    // at the front, they leave the stock starting A, B, C again.
    if (move.reverse) std::reverse(cards.begin(), cards.end());

    auto& src = piles[move.from];
    if (move.from == deckIndex) {
        // A card the wand took from within the stock returns to its own index, held to the stock's
        // present size; a draw has no index and goes back to the front.
        int at = move.stackIndex < 0 ? 0 : std::min(move.stackIndex, static_cast<int>(src.size()));
        for (CardModel& c : cards) {
            c.flip = false;
            src.insert(src.begin() + at, c);
        }
    } else if (move.from == drawIndex) {
        AddCards(drawIndex, std::move(cards), move.stackIndex);
    } else {
        // Must happen before the cards return, while the card that the move turned up is still the
        // last of the column.
        if (move.flip && IsAnchor(move.from) && !src.empty()) src.back().flip = false;
        if (!move.cardFlip)
            for (CardModel& c : cards) c.flip = false;
        AddCards(move.from, std::move(cards), move.stackIndex);
    }
    return true;
}

int TableModel::SiteCardCount() const {
    int n = 0;
    for (int i = siteIndex; i < siteIndex + 4; ++i) n += Count(i);
    return n;
}

// A king on top is enough, because CanDropCard lets a foundation grow only from the ace, one rank
// at a time.
bool TableModel::IsWon() const {
    for (int i = siteIndex; i < siteIndex + 4; ++i) {
        const CardModel* top = GetTopCard(i);
        if (!top || top->rank != 13) return false;
    }
    return true;
}

// The order of the tests matters: the range test keeps the pack index within seen, and with
// duplicates refused a count of 52 means that every card is there. Answers the first problem
// found.
std::string TableModel::Check() const {
    bool seen[52] = {};
    int count = 0;
    for (int p = 0; p < pileCount; ++p) {
        for (const CardModel& c : piles[p]) {
            if (c.suit < SPADE || c.suit > DIAMOND || c.rank < 1 || c.rank > 13)
                return "a card that is not in the pack";
            bool& had = seen[DeckIndexOf(c.suit, c.rank)];
            if (had) return "a card twice (" + GetSuitString(c.suit) + " " + std::to_string(c.rank) + ")";
            had = true;
            count += 1;
        }
    }
    if (count != 52) return std::to_string(count) + " cards, not 52";
    if (!piles[emptyIndex].empty()) return "cards on the placeholder";
    for (int p = siteIndex; p < siteIndex + 4; ++p)
        for (size_t i = 0; i < piles[p].size(); ++i) {
            const CardModel& c = piles[p][i];
            if (c.rank != static_cast<int>(i) + 1 || c.suit != piles[p][0].suit || !c.flip)
                return "foundation " + std::to_string(p) + " out of order";
        }
    for (int p = anchorIndex; p < pileCount; ++p) {
        const auto& col = piles[p];
        if (!col.empty() && !col.back().flip) return "column " + std::to_string(p) + " with a face-down top";
        for (size_t i = 1; i < col.size(); ++i) {
            // Face-down cards may lie below anything, so a pair is judged only from the first
            // face-up card on; from there each card must be face up and stack on the one below.
            if (!col[i - 1].flip) continue;
            if (!col[i].flip) return "a face-down card above a face-up one in column " + std::to_string(p);
            if (!CanStack(col[i - 1], col[i]))
                return "a face-up run out of order in column " + std::to_string(p);
        }
    }
    for (const CardModel& c : piles[deckIndex])
        if (c.flip) return "a face-up card in the stock";
    for (const CardModel& c : piles[drawIndex])
        if (!c.flip) return "a face-down card in the waste";
    return {};
}

std::string TableModel::PileKey(int pile) {
    if (IsSite(pile)) return "CardSite_" + std::to_string(pile);
    if (IsAnchor(pile)) return "CardAnchor_" + std::to_string(pile);
    if (pile == drawIndex) return "CardDraw";
    if (pile == deckIndex) return "CardDeck";
    return "CardSlot";
}

std::string TableModel::PileToJsonString(int pile) const {
    nlohmann::ordered_json j;
    j["anchorIndex"] = pile;
    j["cards"] = nlohmann::ordered_json::array();
    for (const CardModel& c : piles[pile]) {
        nlohmann::ordered_json card;
        card["suit"] = c.suit;
        card["rank"] = c.rank;
        card["flip"] = c.flip;
        j["cards"].push_back(card);
    }
    return j.dump();
}

bool TableModel::PileFromJsonString(int pile, const std::string& text) {
    // With exceptions turned off a broken text yields a discarded value, which is no object and so
    // fails the next test.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    // The saved index is not used (a pile keeps its own), but it is a number when present.
    if (auto at = j.find("anchorIndex"); at != j.end() && !at->is_number_integer()) return false;
    auto it = j.find("cards");
    if (it == j.end() || !it->is_array()) return false;
    std::vector<CardModel> cards;
    for (const auto& c : *it) {
        if (!c.is_object()) return false;
        auto s = c.find("suit"), r = c.find("rank"), f = c.find("flip");
        if (s == c.end() || r == c.end() || f == c.end() || !s->is_number_integer() ||
            !r->is_number_integer() || !f->is_boolean())
            return false;
        CardModel card{s->get<int>(), r->get<int>(), f->get<bool>()};
        // Only the 52 cards of the pack exist on the table.
        if (card.suit < SPADE || card.suit > DIAMOND || card.rank < 1 || card.rank > 13) return false;
        cards.push_back(card);
    }
    // Reached only when every card has passed, so a bad text never costs the pile its old cards.
    piles[pile].clear();
    AddCards(pile, std::move(cards), -1);
    return true;
}

std::string TableModel::CheckPlayedFrom(const TableModel& dealt) const {
    for (int col = anchorIndex; col < pileCount; ++col) {
        const auto& now = piles[col];
        const auto& then = dealt.piles[col];
        // Walks up from the bottom and stops at the first face-up card; the size test comes first
        // so that then is not read past its end.
        for (size_t i = 0; i < now.size() && !now[i].flip; ++i)
            if (i >= then.size() || !now[i].SameCard(then[i]))
                return "the face-down " + CardText(now[i]) + " of " + PileKey(col) + " was not dealt there";
    }
    bool inStock[64] = {};
    for (const CardModel& c : dealt.piles[deckIndex]) inStock[DeckIndexOf(c.suit, c.rank)] = true;
    for (int pile : {deckIndex, drawIndex})
        for (const CardModel& c : piles[pile])
            if (!inStock[DeckIndexOf(c.suit, c.rank)])
                return CardText(c) + " of " + PileKey(pile) + " was not dealt to the stock";
    return {};
}

std::string TableModel::ReadSavedTable(const std::array<std::string, pileCount>& texts) {
    TableModel read;
    for (int p = 0; p < pileCount; ++p) {
        if (p == emptyIndex) continue;
        if (texts[p].empty()) return "no record for " + PileKey(p);
        if (!read.PileFromJsonString(p, texts[p])) return "unreadable pile " + PileKey(p);
    }
    // The facing is put right before Check runs, because Check refuses a foundation card or a
    // column top that is face down.
    for (int p = siteIndex; p < siteIndex + 4; ++p)
        for (CardModel& c : read.piles[p]) c.flip = true;
    for (int p = anchorIndex; p < pileCount; ++p)
        if (!read.piles[p].empty()) read.piles[p].back().flip = true;
    std::string why = read.Check();
    if (why.empty()) *this = std::move(read);
    return why;
}

}  // namespace SolitaireReefholm
