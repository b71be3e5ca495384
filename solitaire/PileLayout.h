#pragma once
// Where piles sit on the table's fourteen layout anchors and where a pile lays out its
// cards, in layout units (a card is 180 x 260). The scene's piles place cards with these.
#include <cmath>
#include <vector>

#include "solitaire/TableModel.h"

namespace SolitaireReefholm {

inline constexpr float cardWidth = 180;
inline constexpr float cardHeight = 260;
inline constexpr float flipCardSpace = 100;   // gap below a face-up column card
inline constexpr float unflipCardSpace = 30;  // gap below a face-down column card
inline constexpr float moveSpace = 70;        // the waste's fan step

// The layout anchor that carries a pile for right- or left-hand play; -1 for the placeholder.
int AnchorForPile(int pile, bool leftHand);

// Vertical offsets (downwards, so 0, -30, ...) of a column's cards from the column's position.
std::vector<float> ColumnCardOffsets(const std::vector<CardModel>& cards);
// Offsets from the column's position where num incoming cards land, lowest card first.
std::vector<float> ColumnEmptyOffsets(const std::vector<CardModel>& cards, int num);
// Where the deal lands a column's next card, face down on the dealt cards below it.
inline float ColumnDealOffset(int dealt) {
    return -unflipCardSpace * static_cast<float>(dealt);
}

// Whether a released card, dx, dy from a pile's top card (or from the empty pile), lies over it.
inline bool OverTopCard(float dx, float dy) {
    return std::fabs(dx) < 40 && std::fabs(dy) < 80;
}
inline bool WithinHalfACard(float dx, float dy) {
    return std::fabs(dx) <= cardWidth / 2 && std::fabs(dy) <= cardHeight / 2;
}
// Whether a released card, dx, dy from where it would land on a pile, is close enough to
// land: within half a card each way. The top-card window alone is smaller than the gap below
// a face-up card, so a card let go exactly on its place would be refused.
inline bool NearLanding(float dx, float dy) {
    return WithinHalfACard(dx, dy);
}

// A floating score's text box, how far over its card's centre it starts and how far it rises.
inline constexpr float scoreTextWidth = 400;
inline constexpr float scoreTextHeight = 120;
inline constexpr float scoreAbove = 200;
inline constexpr float scoreRise = 120;
// Where a floating score for a card at cardY starts, so that its text box stays below
// tableTop, the top row's upper card edge: it never rises over the score line above the table.
inline float ScoreStartY(float cardY, float tableTop) {
    return std::fmin(cardY + scoreAbove, tableTop - scoreRise - scoreTextHeight / 2);
}

// The waste's three fan places, as x offsets from the waste's position.
enum class WastePlace { left, center, right };
inline float WastePlaceOffset(WastePlace p) {
    return p == WastePlace::left ? -2 * moveSpace : p == WastePlace::center ? -moveSpace : 0.0f;
}
// The resting place of each of count waste cards, bottom first.
std::vector<WastePlace> WasteRestingPlaces(int count);
// The places num cards coming into the waste fly to, lowest first.
std::vector<WastePlace> WasteEmptyPlaces(int num);

}  // namespace SolitaireReefholm
