#pragma once
// The seeded shuffle that fixes a level's stock order, the plausibility test that decides
// whether to shuffle again, and the table a level deals. Tools call the same functions
// with their own generator so that they can work on many threads at once.
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "framework/Utils.h"
#include "solitaire/SolvableData.h"
#include "solitaire/TableModel.h"

namespace SolitaireReefholm {

// How many shuffles a deal tries before it keeps the last one.
inline constexpr int maxShuffleTries = 100;

// Seeds rng and shuffles list in place, walking from its end towards its start.
template <class T>
void ShuffleWith(engine::RandomGenerator& rng, int seed, std::vector<T>& list) {
    rng.SetSeed(seed);
    int n = static_cast<int>(list.size());
    while (n > 1) {
        int j = rng.Range(0, n);
        n -= 1;
        std::swap(list[j], list[n]);
    }
}

// The game's shuffle: the framework's, on the shared generator, which it reseeds from the
// clock afterwards. ShuffleWith draws exactly the same sequence on a generator of its own.
template <class T>
void ShuffleBySeed(int seed, std::vector<T>& list) {
    KelvaraGame::Utils::ShuffleBySeed(seed, list);
}

// The plausibility test on a provisional split of a shuffled pack: the first 28 cards go
// to the columns (column i gets i + 1, the last one on top), the other 24 are the rest.
bool CheckAble2Win(const std::vector<CardModel>& shuffled);

// The pack a level deals from: the canonical pack shuffled with the level id, shuffled
// again with the same seed while the plausibility test fails, at most maxShuffleTries
// shuffles in all, keeping the last. tries, when given, receives the number of shuffles.
std::vector<CardModel> ShuffledDeckForLevel(int levelId, engine::RandomGenerator& rng, int* tries = nullptr);

// The stock a round gets from a shuffled pack: every card that is not one of the round's
// column cards, in pack order, so the first is the stock's top card.
std::vector<CardModel> DeriveStock(const std::vector<CardModel>& shuffled, const CardSolvableRound& round);

// The table at the start of play: the round's columns with their tops face up and the stock.
TableModel DealTable(const CardSolvableRound& round, const std::vector<CardModel>& stock);

// DealTable of a level as the game deals it.
TableModel DealLevel(const CardSolvableRound& round, engine::RandomGenerator& rng);

// Random deal number i, never a catalogue level: the pack shuffled with seed 900000 + 7919 i
// and dealt column by column. The solver's benchmark and the generator's "random" command
// share these deals, so their figures speak of the same tables.
TableModel RandomDeal(int i);

}  // namespace SolitaireReefholm
