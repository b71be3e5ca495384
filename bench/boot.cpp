// Boot to the first window, headless: the first scene, the whole start-up chain with the
// shipped tables, and the loading screen's hand-over, for a first start and a returning
// player's start (saved records present).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/Composition.h"
#include "bench/ScreenBench.h"
#include "data/ClientManager.h"
#include "engine/DrawingTypes.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "framework/Messenger.h"
#include "framework/ScheduleManager.h"
#include "framework/Singleton.h"
#include "framework/UIManager.h"

namespace {

// Frames until the first window shows; -1 when the boot stopped.
int BootFrames() {
    app::BuildFirstScene(app::Options{});
    auto* boot = engine::Scene::Current().FindComponent<ScheduleManager>();
    for (int frame = 1; frame <= 600; ++frame) {
        engine::Engine::Get().StepFrame(1.0 / 60);
        if (boot->bootFailed()) return -1;
        if (auto* ui = UIManager::Instance(); ui && ui->isInit)
            for (eUi id : {eUi_newOldWnd, eUi_mainWnd, eUi_gameWnd, eUi_upUpdateWnd})
                if (ui->SetWnd(id)) return frame;
    }
    return -1;
}

void Boot(benchmark::State& state, bool firstStart) {
    const std::string dir = (std::filesystem::temp_directory_path() / "tidemoor-bench-boot").string();
    std::filesystem::create_directories(dir);
    engine::Paths::SetDataDir(dir);
    engine::RegisterDrawingTypes();
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    if (!firstStart) {  // one start writes the records a returning player has
        screenbench::ForgetRun();
        BootFrames();
    }
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        screenbench::ForgetRun();
        if (firstStart) {
            engine::PlayerPrefs::DeleteAll();
            engine::PlayerPrefs::Save();
        }
        state.ResumeTiming();
        frames = BootFrames();
        if (frames < 0) state.SkipWithError("the boot stopped");
    }
    state.counters["frames"] = frames;
    screenbench::ForgetRun();
    std::filesystem::remove_all(dir);
}

void BM_BootToFirstWindow_FirstStart(benchmark::State& state) {
    Boot(state, true);
}
void BM_BootToFirstWindow_Returning(benchmark::State& state) {
    Boot(state, false);
}

// A returning player whose fish record holds a million fish: all in tank 1, which holds a few,
// so the rest are set aside at the start; or all put away, kept and none of them made.
void BM_BootToFirstWindow_MillionFish(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "tidemoor-bench-boot-fish").string();
    std::filesystem::create_directories(dir);
    engine::Paths::SetDataDir(dir);
    engine::RegisterDrawingTypes();
    const std::string tank = std::to_string(state.range(0));
    std::string fish = "{";
    for (int i = 0; i < 1000000; ++i) {
        const std::string uid = std::to_string(1700000000 + i);
        fish += (i ? ",\"" : "\"") + uid + R"(":{"uid":")" + uid + R"(","id":3,"hunger":5,"eatTime":")" +
                uid + R"(","name":"f","sceneID":)" + tank + "}";
    }
    fish += "}";
    int frames = 0;
    size_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        screenbench::ForgetRun();
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::SetString("UserData", R"({"Coin":500.0,"Level":3,"GuideStep":999,)"
                                                   R"("isGetLevelUpReward":1,"isShowNewPlayerWnd":0})");
        engine::PlayerPrefs::SetString("FishData", fish);
        engine::PlayerPrefs::Save();
        state.ResumeTiming();
        frames = BootFrames();
        if (frames < 0) state.SkipWithError("the boot stopped");
        kept = ClientManager::Instance()->FishDataDict().size();
    }
    state.counters["frames"] = frames;
    state.counters["fish kept"] = static_cast<double>(kept);
    screenbench::ForgetRun();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_BootToFirstWindow_FirstStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BootToFirstWindow_Returning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BootToFirstWindow_MillionFish)->Arg(1)->Arg(-1)->Iterations(2)->Unit(benchmark::kSecond);
