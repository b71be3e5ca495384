// The fish shop from the press to the first frame shown, with every fish of the shop listed:
// the window's first opening (its tiles and their swimming fish made from their templates),
// and a later one (the tiles refreshed); the frame is drawn through SDL's software renderer
// into a 540 x 960 memory surface, as a headless screenshot run draws it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/ScreenBench.h"
#include "data/DataManager.h"
#include "framework/UIManager.h"
#include "screens/meta/FishShopWnd.h"

namespace {

using Clock = std::chrono::steady_clock;

bool Start() {
    return screenbench::Start(
        "tidemoor-bench-shop",
        R"({"GuideStep":999,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"Coin":500,"Level":30})");
}
using screenbench::Boot;

// The press's work and the first frame after it.
double OpenSeconds() {
    const auto t0 = Clock::now();
    UIManager::Instance()->ShowWnd(eUi_fishShopWnd);
    engine::Engine::Get().StepFrame(1.0 / 60);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_FishShopFirstOpen(benchmark::State& state) {
    if (!Start()) {
        state.SkipWithError("no SDL surface");
        return;
    }
    size_t tiles = 0;
    for (auto _ : state) {
        if (!Boot()) {
            state.SkipWithError("the boot stopped");
            return;
        }
        state.SetIterationTime(OpenSeconds());
        tiles = UIManager::Instance()->GetWnd<FishShopWnd>(eUi_fishShopWnd)->items().size();
    }
    state.counters["fish"] = static_cast<double>(tiles);
    engine::Scene::Current().Clear();
}
BENCHMARK(BM_FishShopFirstOpen)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_FishShopOpenAgain(benchmark::State& state) {
    if (!Start() || !Boot()) {
        state.SkipWithError("the boot stopped");
        return;
    }
    OpenSeconds();
    for (auto _ : state) {
        UIManager::Instance()->HideWnd(eUi_fishShopWnd);
        engine::Engine::Get().StepFrames(30, 1.0 / 60);
        state.SetIterationTime(OpenSeconds());
    }
    state.counters["fish"] =
        static_cast<double>(UIManager::Instance()->GetWnd<FishShopWnd>(eUi_fishShopWnd)->items().size());
    engine::Scene::Current().Clear();
}
BENCHMARK(BM_FishShopOpenAgain)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
