#pragma once
// Small helpers to write tables in tests: C(1, 12) is the queen of hearts, face up.
#include "solitaire/TableModel.h"

namespace SolitaireReefholm::test {

inline CardModel C(int suit, int rank, bool up = true) {
    return CardModel{suit, rank, up};
}
inline CardModel Down(int suit, int rank) {
    return CardModel{suit, rank, false};
}

// A table with every card of each suit up to the given rank on foundations 0 to 3.
inline void FillSites(TableModel& t, int spade, int heart, int club, int diamond) {
    int ranks[4] = {spade, heart, club, diamond};
    for (int s = 0; s < 4; ++s)
        for (int r = 1; r <= ranks[s]; ++r) t.piles[siteIndex + s].push_back(C(s, r));
}

}  // namespace SolitaireReefholm::test
