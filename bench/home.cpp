// The home screen over a tank of 30 fish, headless: the whole game booted for a returning
// player with 30 fish in the home tank, then one frame's update with the home screen, the top
// bar and the tab bar shown (the fish swimming, the windows' per-frame steps, the frame
// scheduler and tweens), without drawing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/Composition.h"
#include "aquarium/FishBase.h"
#include "bench/ScreenBench.h"
#include "engine/DrawingTypes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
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
#include "tests/common/Consent.h"

namespace {

std::string ThirtyFish() {
    const std::string now = std::to_string(engine::WallClock::NowUnixSeconds());
    std::string text = "{";
    for (int i = 0; i < 30; ++i) {
        const std::string uid = std::to_string(1700000000 + i);
        text += (i ? "," : "") + std::string("\"") + uid + R"(":{"uid":")" + uid + R"(","id":)" +
                std::to_string(1 + i % 24) + R"(,"hunger":)" + std::to_string(3 + i % 8) + R"(,"eatTime":")" +
                now + R"(","name":"fish","sceneID":1})";
    }
    return text + "}";
}

void BM_HomeScreenUpdate(benchmark::State& state) {
    engine::Log::SetFilter(engine::LogLevel::Error);
    screenbench::ForgetRun();
    engine::EngineConfig config;
    config.headless = true;
    config.windowWidth = 540;
    config.windowHeight = 960;
    engine::Engine::Get().Init(config);
    const std::string dir = (std::filesystem::temp_directory_path() / "tidemoor-bench-home").string();
    std::filesystem::create_directories(dir);
    engine::Paths::SetDataDir(dir);
    engine::RegisterDrawingTypes();
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetString(
        "UserData", R"({"GuideStep":999,"isGetLevelUpReward":1,"Coin":1250,"Level":7,"FishFoodNum":8})");
    engine::PlayerPrefs::SetString("FishData", ThirtyFish());
    engine::PlayerPrefs::Save();
    app::BuildFirstScene(app::Options{});
    auto* boot = engine::Scene::Current().FindComponent<ScheduleManager>();
    for (int i = 0; i < 600 && boot && !boot->inited(); ++i) engine::Engine::Get().StepFrame(1.0 / 60);
    engine::Engine::Get().StepFrames(60 * 6);  // the loading screen hands over; the fish spread out
    consent::Answer();
    auto* ui = UIManager::Instance();
    if (!ui || !ui->SetWnd(eUi_mainWnd) || !ui->SetWnd(eUi_topInfoWnd) || FishBase::fishDict.size() != 30) {
        state.SkipWithError("the home screen over 30 fish did not come up");
        return;
    }
    for (auto _ : state) engine::Engine::Get().StepFrame(1.0 / 60);
    state.counters["fish"] = static_cast<double>(FishBase::fishDict.size());
    screenbench::ForgetRun();
}
BENCHMARK(BM_HomeScreenUpdate)->Unit(benchmark::kMillisecond);

}  // namespace
