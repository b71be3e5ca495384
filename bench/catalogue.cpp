// Reading the level catalogue: 10,000 and 30,000 levels in the shipped file's form, each
// record checked as a deal (what the first deal of a start waits for).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Log.h"
#include "solitaire/DealShuffle.h"
#include "solitaire/SolvableData.h"

using namespace SolitaireReefholm;

namespace {

// A catalogue text of count levels keyed "1".."count", deals drawn from the shuffle.
std::string CatalogueText(int count) {
    std::string text = "{\n";
    for (int id = 1; id <= count; ++id) {
        const TableModel deal = RandomDeal(id);
        CardSolvableRound round;
        for (int col = 0; col < 7; ++col) {
            std::vector<CardSolvableItem> column;
            for (const CardModel& c : deal.piles[anchorIndex + col])
                column.push_back({KelvaraGame::Define::ToCardSuit(c.suit), c.rank});
            round.cardList.push_back(std::move(column));
        }
        text += "\"" + std::to_string(id) + "\":{\"id\":" + std::to_string(id) + ",\"data\":\"" +
                round.ToDealText() + "\",\"lv\":" + std::to_string(20 + id % 30) + "}";
        text += id < count ? ",\n" : "\n";
    }
    return text + "}";
}

void BM_ParseCatalogue(benchmark::State& state) {
    engine::Log::SetFilter(engine::LogLevel::Error);
    const int count = static_cast<int>(state.range(0));
    const std::string text = CatalogueText(count);
    for (auto _ : state) {
        SolvableData data;
        if (!data.InitFromTexts(text, "[1,2,3]") || static_cast<int>(data.levelList.size()) != count)
            state.SkipWithError("the catalogue did not load whole");
        benchmark::DoNotOptimize(data.levelList);
    }
    state.counters["levels"] = count;
}
BENCHMARK(BM_ParseCatalogue)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
