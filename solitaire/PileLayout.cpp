/*
 * Works out card places from its arguments alone: the anchor of a pile for either hand, how far
 * down each column card sits, and which of three places each waste card takes. The "Empty"
 * functions do this for further cards.
 */
#include "solitaire/PileLayout.h"

namespace SolitaireReefholm {

int AnchorForPile(int pile, bool leftHand) {
    if (IsSite(pile)) return leftHand ? 3 + pile : pile;
    if (pile == drawIndex) return leftHand ? 2 : 5;
    if (pile == deckIndex) return leftHand ? 0 : 6;
    if (IsAnchor(pile)) return pile;
    return -1;
}

std::vector<float> ColumnCardOffsets(const std::vector<CardModel>& cards) {
    std::vector<float> out;
    float sum = 0;
    for (const CardModel& c : cards) {
        out.push_back(-sum);
        sum += c.flip ? flipCardSpace : unflipCardSpace;
    }
    return out;
}

std::vector<float> ColumnEmptyOffsets(const std::vector<CardModel>& cards, int num) {
    std::vector<float> out;
    if (num <= 0) return out;
    float sum = 0;
    if (!cards.empty()) {
        // Offsets are taken from the top card's own place.
        float topAt = ColumnCardOffsets(cards).back();
        // Starts one gap below the top card, measured from the column's first card: after one
        // face-down and one face-up card the first new offset is -(unflipCardSpace +
        // flipCardSpace).
        sum = -topAt + (cards.back().flip ? flipCardSpace : unflipCardSpace);
    }
    for (int i = 0; i < num; ++i) {
        out.push_back(-sum);
        sum += flipCardSpace;
    }
    return out;
}

std::vector<WastePlace> WasteRestingPlaces(int count) {
    std::vector<WastePlace> out(count > 0 ? count : 0, WastePlace::left);
    if (count == 1) out[0] = WastePlace::right;
    if (count >= 2) {
        out[count - 2] = WastePlace::center;
        out[count - 1] = WastePlace::right;
    }
    return out;
}

std::vector<WastePlace> WasteEmptyPlaces(int num) {
    if (num <= 0) return {};
    if (num == 1) return {WastePlace::right};
    // The returns above leave num at 2 or more, so the size never goes negative; 4 gives left,
    // left, center, right.
    std::vector<WastePlace> out(num - 2, WastePlace::left);
    out.push_back(WastePlace::center);
    out.push_back(WastePlace::right);
    return out;
}

}  // namespace SolitaireReefholm
