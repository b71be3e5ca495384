// The card table: a hint search on a full mid-game table (target: under 50 microseconds),
// and one frame of the table while a run of cards is in flight (target: under 1 ms).
#include <benchmark/benchmark.h>

#include "data/ClientManager.h"
#include "data/DataStatistics.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "solitaire/CardBase.h"
#include "solitaire/CardSlot.h"
#include "solitaire/CardTable.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/TableServices.h"

using namespace SolitaireReefholm;

namespace {

GamePlayControl* DealtTable(int level) {
    engine::Log::SetFilter(engine::LogLevel::Error);
    TableServices::Get().playSound = [](const std::string&) {};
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
            from->moveCtrl->SmartMove(cards, nullptr, -1, 4.0f, engine::Ease::OutCirc);
            for (CardBase* c : cards) c->MoveTo(to->GetPosition(), 0.3f, engine::Ease::Linear, true);
            state.ResumeTiming();
        }
        engine::Engine::Get().StepFrame(1.0 / 60.0);
    }
}
BENCHMARK(BM_TableFrameDuringFlights)->Unit(benchmark::kMicrosecond);

}  // namespace
