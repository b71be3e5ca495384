// The card table: a hint search on a full mid-game table (target: under 50 microseconds),
// and one frame of the table while a run of cards is in flight (target: under 1 ms).
#include <benchmark/benchmark.h>

#include "data/ClientManager.h"
#include "data/DataStatistics.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "screens/game/CardTableServices.h"
#include "solitaire/CardBase.h"
#include "solitaire/CardSlot.h"
#include "solitaire/CardTable.h"
#include "solitaire/GamePlayControl.h"

using namespace SolitaireReefholm;

namespace {

GamePlayControl* DealtTable(int level) {
    engine::Log::SetFilter(engine::LogLevel::Error);
    GameScreens::InstallCardTableServices();
    ClientManager::Instance();
    DataStatistics::Instance();
    GamePlayControl* ctrl = GamePlayControl::instance ? GamePlayControl::instance : BuildCardTable(nullptr);
    engine::Engine::Get().StepFrames(1);
    ctrl->DevStartLevel(level);
    for (int i = 0; i < 300 && ctrl->IsDealing(); ++i) engine::Engine::Get().StepFrames(1);
    engine::Engine::Get().StepFrames(20);
    // A few draws so the waste holds cards as in a game under way.
    for (int i = 0; i < 4; ++i) {
        CardDeck* stock = MoveRule::Instance().GetCardDeck();
        if (CardBase* top = stock->GetTopCard()) stock->OnTapCard(top);
        engine::Engine::Get().StepFrames(20);
    }
    return ctrl;
}

void BM_HintSearchFullTable(benchmark::State& state) {
    GamePlayControl* ctrl = DealtTable(1);
    for (auto _ : state) {
        auto found = ctrl->FindHint();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_HintSearchFullTable)->Unit(benchmark::kMicrosecond);

// A full table on which no step finds anything, so the search runs every step to its end:
// black column tops 2 to 8 of spades, the aces and low red cards hidden below them, and 29
// stock cards that fit nowhere.
void BM_HintSearchDeadTable(benchmark::State& state) {
    GamePlayControl* ctrl = DealtTable(1);
    TableModel t;
    std::vector<CardModel> hidden, stock;
    for (int s = 0; s < 4; ++s)
        for (int r = 1; r <= 13; ++r) {
            const bool red = s % 2 == 1;
            if (s == 0 && r >= 2 && r <= 8) continue;
            if (r == 1 || (red && r <= 7))
                hidden.push_back({s, r, false});
            else
                stock.push_back({s, r, false});
        }
    for (int i = 0; i < 7; ++i) {
        for (size_t k = i; k < hidden.size(); k += 7) t.piles[anchorIndex + i].push_back(hidden[k]);
        t.piles[anchorIndex + i].push_back({0, 2 + i, true});
    }
    t.piles[deckIndex] = stock;
    ctrl->model = t;
    ctrl->ShowTable();
    if (ctrl->FindHint().step != 0) state.SkipWithError("the table is not dead");
    for (auto _ : state) {
        auto found = ctrl->FindHint();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_HintSearchDeadTable)->Unit(benchmark::kMicrosecond);

void BM_TableFrameDuringFlights(benchmark::State& state) {
    GamePlayControl* ctrl = DealtTable(2);
    CardAnchor* from = ctrl->cardAnchorList[6];
    CardAnchor* to = ctrl->cardAnchorList[0];
    int frame = 0;
    for (auto _ : state) {
        // Every 15 frames the last column's run takes off again, so cards are always flying.
        if (frame++ % 15 == 0) {
            state.PauseTiming();
            auto cards = from->cardStack;
            from->moveCtrl->SmartMove(cards, nullptr, 4.0f, engine::Ease::OutCirc);
            for (CardBase* c : cards) c->MoveTo(to->GetPosition(), 0.3f, engine::Ease::Linear, true);
            state.ResumeTiming();
        }
        engine::Engine::Get().StepFrame(1.0 / 60.0);
    }
}
BENCHMARK(BM_TableFrameDuringFlights)->Unit(benchmark::kMicrosecond);

}  // namespace
