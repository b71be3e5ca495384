// The deal's screens in the whole game, headless (no drawing): one frame's update of the game
// window mid-deal (the display's numbers and clock, the table, the tank behind it, the frame
// scheduler and tweens), target under 2 ms; and the way into a deal, from the home screen's Play
// through the tank's zoom (BGCamera::LoadGame) to the first card dealt, target under 1 s, as
// game time ("seconds" counter, frames of 1/60 s) and as the CPU it takes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/Composition.h"
#include "aquarium/BGCamera.h"
#include "aquarium/GameController.h"
#include "bench/ScreenBench.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "framework/Messenger.h"
#include "framework/ScheduleManager.h"
#include "framework/Singleton.h"
#include "framework/UIManager.h"
#include "solitaire/CardSlot.h"
#include "solitaire/GamePlayControl.h"
#include "tests/common/Consent.h"

namespace {

using SolitaireReefholm::GamePlayControl;

constexpr double kFrame = 1.0 / 60;

// A returning player on the home screen, with an empty store in a folder of its own.
bool BootHome(std::string* why) {
    const std::string dir = (std::filesystem::temp_directory_path() / "tidemoor-bench-deal").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Paths::SetDataDir(dir);
    engine::Log::SetFilter(engine::LogLevel::Error);
    engine::Engine::Get().Init(engine::EngineConfig{.headless = true});
    screenbench::ForgetRun();
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetString("UserData", R"({"GuideStep":999,"isGetLevelUpReward":1,"Coin":500.0})");
    app::BuildFirstScene(app::Options{});
    auto* boot = engine::Scene::Current().FindComponent<ScheduleManager>();
    for (int i = 0; i < 1200 && boot && !boot->inited(); ++i) engine::Engine::Get().StepFrame(kFrame);
    engine::Engine::Get().StepFrames(120, kFrame);
    consent::Answer();
    auto* ui = UIManager::Instance();
    if (!boot || !boot->inited() || !ui || !ui->SetWnd(eUi_mainWnd)) {
        *why = "the game did not reach the home screen";
        return false;
    }
    return true;
}

// The home screen's Play: the home windows go and the tank zooms into the card table, which
// opens the game window; frames until the first card of the deal is on its way.
int PlayToFirstCard() {
    auto* ui = UIManager::Instance();
    ui->HideWnd(eUi_topInfoWnd);
    ui->HideWnd(eUi_mainWnd);
    auto* gc = GameController::Peek();
    if (gc && gc->bgCamera)
        gc->bgCamera->LoadGame();
    else
        ui->ShowWnd(eUi_gameWnd);
    for (int frame = 1; frame <= 600; ++frame) {
        engine::Engine::Get().StepFrame(kFrame);
        auto* ctrl = GamePlayControl::instance;
        if (ctrl && (ctrl->IsDealing() || ctrl->IsSettled())) return frame;
    }
    return -1;
}

void Close() {
    engine::Engine::Get().Shutdown();
    engine::Engine::Get().Init(engine::EngineConfig{.headless = true});
    std::filesystem::remove_all(engine::Paths::DataDir());
}

void BM_GameWindowMidDealUpdate(benchmark::State& state) {
    std::string why;
    if (!BootHome(&why) || PlayToFirstCard() < 0) {
        state.SkipWithError(why.empty() ? "no deal came" : why.c_str());
        return Close();
    }
    auto& engine = engine::Engine::Get();
    for (int i = 0; i < 600 && !GamePlayControl::instance->IsSettled(); ++i) engine.StepFrame(kFrame);
    // A few draws from the stock: the clock runs and the numbers change.
    for (int i = 0; i < 3; ++i) {
        auto* stock = SolitaireReefholm::MoveRule::Instance().GetCardDeck();
        stock->OnTapCard(stock->GetTopCard());
        engine.StepFrames(30, kFrame);
    }
    for (auto _ : state) engine.StepFrame(kFrame);
    Close();
}
BENCHMARK(BM_GameWindowMidDealUpdate)->Unit(benchmark::kMillisecond);

void BM_PlayToFirstCardDealt(benchmark::State& state) {
    double frames = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string why;
        if (!BootHome(&why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        state.ResumeTiming();
        const int n = PlayToFirstCard();
        state.PauseTiming();
        if (n < 0) {
            state.SkipWithError("no deal came");
            break;
        }
        frames += n;
        ++runs;
        Close();
        state.ResumeTiming();
    }
    if (runs) state.counters["seconds"] = frames / runs * kFrame;
}
BENCHMARK(BM_PlayToFirstCardDealt)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
