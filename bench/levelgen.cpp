// The level generator's work: proving deals with the solver and listing the moves of a
// table in the middle of a game (random deals decided: bench/solver.cpp).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "solitaire/DealShuffle.h"
#include "solitaire/KlondikeSolver.h"

using namespace SolitaireReefholm;

namespace {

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
