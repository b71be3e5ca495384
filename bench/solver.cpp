// The solver on random deals that are not catalogue levels: the share it decides (won or
// proven lost) within a budget of 2 million positions, and the time per deal, one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "solitaire/DealShuffle.h"
#include "solitaire/KlondikeSolver.h"

using namespace SolitaireReefholm;

namespace {

// 200 random deals, one draw mode per run.
void BM_DecideRandomDeals(benchmark::State& state) {
    bool draw3 = state.range(0) == 3;
    constexpr int deals = 200;
    for (auto _ : state) {
        std::vector<double> ms;
        int won = 0, lost = 0, gaveUp = 0;
        int64_t states = 0;
        for (int i = 0; i < deals; ++i) {
            TableModel deal = RandomDeal(i);
            auto t0 = std::chrono::steady_clock::now();
            KlondikeSolver solver(draw3, 2000000);
            KlondikeSolver::Outcome o = solver.Solve(deal);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            won += o.result == KlondikeSolver::Result::solved;
            lost += o.result == KlondikeSolver::Result::unsolvable;
            gaveUp += o.result == KlondikeSolver::Result::gaveUp;
            states += o.states;
        }
        std::sort(ms.begin(), ms.end());
        state.counters["won_pct"] = 100.0 * won / deals;
        state.counters["lost"] = lost;
        state.counters["gave_up"] = gaveUp;
        state.counters["decided_pct"] = 100.0 * (won + lost) / deals;
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
        state.counters["max_ms"] = ms.back();
        state.counters["mean_states"] = static_cast<double>(states) / deals;
    }
}
BENCHMARK(BM_DecideRandomDeals)->Arg(1)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
