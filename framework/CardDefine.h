#pragma once
// Card suits and level types: the card game, its catalogue, its tools and the play
// statistics all speak them, so they sit in the framework below all of those.
#include <string>

namespace KelvaraGame::Define {

// Odd suits are red; two suits are of opposite colour when their sum is odd.
enum CardSuit : int { SPADE = 0, HEART = 1, CLUB = 2, DIAMOND = 3, ALL = 4 };

enum LevelType : int { NORMAL = 0, DAILY = 1 };

// Suit name used in sprite names; "" for anything but the four real suits.
inline std::string GetSuitString(int suit) {
    switch (suit) {
        case SPADE:
            return "Spades";
        case HEART:
            return "Hearts";
        case CLUB:
            return "Clubs";
        case DIAMOND:
            return "Diamonds";
        default:
            return "";
    }
}

// "n" for NORMAL, "d" for DAILY, "" otherwise; the first letter of a game id.
inline std::string GetLevelPrefix(int type) {
    switch (type) {
        case NORMAL:
            return "n";
        case DAILY:
            return "d";
        default:
            return "";
    }
}

// A suit number from outside (a deal text, a save) as a suit; ALL when it names none.
inline CardSuit ToCardSuit(int value) {
    return value >= SPADE && value <= DIAMOND ? static_cast<CardSuit>(value) : ALL;
}

}  // namespace KelvaraGame::Define
