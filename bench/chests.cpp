// The daily-challenge calendar and the star chest, from the press to the first frame that
// shows them, headless with the drawing built: the calendar made from its template with a
// month of cups, and the star chest window shown over a booted game.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/Composition.h"
#include "data/ClientManager.h"
#include "engine/BackendFactory.h"
#include "engine/DrawingTypes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "screens/meta/FlatCalendar.h"

namespace {

bool BootOnce() {
    static bool booted = false;
    if (booted) return true;
    const std::string dir = (std::filesystem::temp_directory_path() / "tidemoor-bench-chests").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Paths::SetDataDir(dir);
    engine::EngineConfig config;
    config.headless = true;
    engine::Engine::Get().Init(config, engine::CreateBackend(config));
    engine::RegisterDrawingTypes();
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetString("UserData",
                                   R"({"GuideStep":999,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0})");
    app::BuildFirstScene(app::Options{});
    auto* boot = engine::Scene::Current().FindComponent<ScheduleManager>();
    for (int i = 0; i < 600 && !boot->inited() && !boot->bootFailed(); ++i)
        engine::Engine::Get().StepFrame(1.0 / 60);
    engine::Engine::Get().StepFrames(120, 1.0 / 60);
    booted = boot->inited();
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
