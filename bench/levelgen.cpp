// The level generator's work: proving deals with the solver, deciding random deals within
// the 2 million position budget, and listing the moves of a table in the middle of a game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "solitaire/DealShuffle.h"
#include "solitaire/KlondikeSolver.h"

using namespace SolitaireReefholm;

namespace {

// A random deal that is not a catalogue level: the pack shuffled with a seed of its own.
TableModel RandomDeal(int i) {
    engine::RandomGenerator rng(0);
    std::vector<CardModel> deck = CanonicalDeck();
    ShuffleWith(rng, 900000 + i * 7919, deck);
    TableModel t;
    size_t next = 0;
    for (int col = 0; col < 7; ++col) {
        for (int k = 0; k <= col; ++k) t.piles[anchorIndex + col].push_back(deck[next++]);
        t.piles[anchorIndex + col].back().flip = true;
    }
    t.piles[deckIndex].assign(deck.begin() + next, deck.end());
    return t;
}

// 200 random deals decided with a 2 million position budget, one mode per run.
void BM_DecideRandomDeals(benchmark::State& state) {
    bool draw3 = state.range(0) == 3;
    for (auto _ : state) {
        std::vector<double> ms;
        int won = 0, lost = 0, gaveUp = 0;
        for (int i = 0; i < 200; ++i) {
            TableModel deal = RandomDeal(i);
            auto t0 = std::chrono::steady_clock::now();
            KlondikeSolver solver(draw3, 2000000);
            KlondikeSolver::Result r = solver.Solve(deal).result;
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            won += r == KlondikeSolver::Result::solved;
            lost += r == KlondikeSolver::Result::unsolvable;
            gaveUp += r == KlondikeSolver::Result::gaveUp;
        }
        std::sort(ms.begin(), ms.end());
        state.counters["won"] = won;
        state.counters["lost"] = lost;
        state.counters["gave_up"] = gaveUp;
        state.counters["decided_pct"] = (won + lost) / 2.0;
        state.counters["median_ms"] = ms[ms.size() / 2];
    }
}
BENCHMARK(BM_DecideRandomDeals)->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

// Proving throughput: one candidate deal tried in both modes with the generator's budget.
void BM_ProveCandidate(benchmark::State& state) {
    int i = 0;
    int proven = 0;
    for (auto _ : state) {
        TableModel deal = RandomDeal(10000 + i++ % 500);
        KlondikeSolver one(false, 20000), three(true, 20000);
        if (one.Solve(deal).result == KlondikeSolver::Result::solved &&
            three.Solve(deal).result == KlondikeSolver::Result::solved)
            ++proven;
    }
    state.counters["proven_per_s"] = benchmark::Counter(proven, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProveCandidate)->Unit(benchmark::kMillisecond);

// Listing the legal moves of a table some twenty moves into a game.
void BM_ListMovesMidGame(benchmark::State& state) {
    TableModel deal = RandomDeal(3);
    KlondikeSolver solver(false);
    KlondikeSolver::Outcome o = solver.Solve(deal);
    solver::Position p;
    p.FromTable(deal);
    for (size_t k = 0; k < o.line.size() && k < 20; ++k) solver::MakeMove(p, o.line[k]);
    solver::Step moves[solver::maxMoves];
    for (auto _ : state) {
        int n = solver::ListMoves(p, false, moves);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(moves);
    }
}
BENCHMARK(BM_ListMovesMidGame);

}  // namespace
