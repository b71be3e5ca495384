// The daily-challenge calendar and the star chest, from the press to the first frame shown,
// drawn through SDL's software renderer into a 540 x 960 memory surface over a booted game: the
// calendar made from its template with a month of cups, and the star chest window shown.
#include <benchmark/benchmark.h>

#include "bench/ScreenBench.h"
#include "data/ClientManager.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "framework/UIManager.h"
#include "screens/meta/FlatCalendar.h"

namespace {

bool BootOnce() {
    static bool booted = false;
    if (booted) return true;
    if (!screenbench::Start("tidemoor-bench-chests",
                            R"({"GuideStep":999,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0})") ||
        !screenbench::Boot())
        return false;
    booted = true;
    const auto today = FlatCalendar::Today();
    for (int d = 1; d <= today.totalDays; d += 2)
        ClientManager::Instance()->SetDayChallengeSuc(today.year, today.month, d);
    return booted;
}

void BM_CalendarToFirstFrame(benchmark::State& state) {
    if (!BootOnce()) return state.SkipWithError("the boot stopped");
    engine::GameObject* canvas = UIManager::Instance()->uiCanvas();
    for (auto _ : state) {
        engine::GameObject* go = engine::Template::Instantiate(FlatCalendar::kTemplate, canvas);
        go->AddComponent<FlatCalendar>()->initFlatCalendar();
        engine::Engine::Get().StepFrame(1.0 / 60);
        state.PauseTiming();
        engine::GameObject::DestroyImmediate(go);
        state.ResumeTiming();
    }
}

void BM_StarChestToFirstFrame(benchmark::State& state) {
    if (!BootOnce()) return state.SkipWithError("the boot stopped");
    auto* ui = UIManager::Instance();
    for (auto _ : state) {
        ui->ShowWnd(eUi_starBoxWnd);
        engine::Engine::Get().StepFrame(1.0 / 60);
        state.PauseTiming();
        ui->HideWnd(eUi_starBoxWnd);
        engine::Engine::Get().StepFrames(30, 1.0 / 60);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_CalendarToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StarChestToFirstFrame)->Unit(benchmark::kMillisecond);
