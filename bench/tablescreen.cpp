// The card table's screen as a player sees it, drawn in software at 540 x 960: the game
// starts from the first scene with an empty store, the greeting's "New player" opens the
// game window, the first level is dealt and settles, and then each iteration draws that
// screen (felt, touch masks, shadows, every card, the bars) through SDL's software renderer
// on the offscreen driver. Target: under 6 ms a frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Composition.h"
#include "bench/ScreenBench.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Text.h"
#include "framework/Messenger.h"
#include "framework/ScheduleManager.h"
#include "framework/Singleton.h"
#include "framework/UIManager.h"
#include "screens/game/GameWnd.h"
#include "screens/game/NewOldWnd.h"
#include "solitaire/GamePlayControl.h"
#include "tests/common/Consent.h"

namespace {

// 540 x 960 unless TIDEMOOR_BENCH_WINDOW=WxH asks for another size (to compare pictures).
int gWidth = 540, gHeight = 960;

// Starts the game on backend and plays the first start up to a settled first deal.
bool OpenTable(std::unique_ptr<engine::SdlBackend> backend, engine::SdlBackend** out, std::string* why) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (const char* size = std::getenv("TIDEMOOR_BENCH_WINDOW"))
        if (std::sscanf(size, "%dx%d", &gWidth, &gHeight) != 2 || gWidth <= 0 || gHeight <= 0)
            gWidth = 540, gHeight = 960;
    const std::string dir = (std::filesystem::temp_directory_path() / "tidemoor-bench-tablescreen").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Paths::SetDataDir(dir);
    engine::Log::SetFilter(engine::LogLevel::Error);
    engine::EngineConfig config;
    config.windowWidth = gWidth;
    config.windowHeight = gHeight;
    *out = backend.get();
    if (!engine::Engine::Get().Init(config, std::move(backend))) {
        *why = "no SDL renderer";
        return false;
    }
    // The offscreen display is 1024 x 768, so the window opened shrunk to fit it; a
    // phone's portrait screen is what is measured. The backend's window is the only one.
    for (Uint32 id = 1; id < 256; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            SDL_SetWindowSize(window, gWidth, gHeight);
            (*out)->PollEvents();
            break;
        }
    if (engine::Screen::width() != gWidth || engine::Screen::height() != gHeight) {
        *why = "the screen is not the size asked";
        return false;
    }
    screenbench::ForgetRun();
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    app::BuildFirstScene(app::Options{});
    auto& engine = engine::Engine::Get();
    bool chose = false;
    for (int frame = 0; frame < 1200; ++frame) {
        engine.StepFrame(1.0 / 60);
        auto* ui = UIManager::Instance();
        if (!ui || !ui->isInit) continue;
        if (!chose) {
            consent::Answer();
            if (auto* greeting = dynamic_cast<NewOldWnd*>(ui->SetWnd(eUi_newOldWnd))) {
                greeting->OnBtnNewClick();
                chose = true;
            }
            continue;
        }
        auto* ctrl = SolitaireReefholm::GamePlayControl::instance;
        if (ui->SetWnd(eUi_gameWnd) && ctrl && ctrl->IsSettled()) {
            engine.StepFrames(60);  // the last card flips and fades finish
            return true;
        }
    }
    *why = "the game window never showed a settled deal";
    return false;
}

void Close() {
    engine::Engine::Get().Shutdown();
    engine::EngineConfig headless;
    headless.headless = true;
    engine::Engine::Get().Init(headless);
    std::filesystem::remove_all(engine::Paths::DataDir());
}

// The whole draw of a frame: the draw list from the scene, played and presented; with
// clockTurns, the game's clock shows another time in every frame, as it does once a second
// on a still table.
void DrawTable(benchmark::State& state, engine::SdlBackend::Mode mode, bool clockTurns = false) {
    engine::SdlBackend* backend = nullptr;
    std::string why;
    if (!OpenTable(std::make_unique<engine::SdlBackend>(mode), &backend, &why)) {
        state.SkipWithError(why.c_str());
        Close();
        return;
    }
    // TIDEMOOR_BENCH_SHOT=/tmp/x writes what is measured, to compare two builds' pictures.
    if (const char* shot = std::getenv("TIDEMOOR_BENCH_SHOT")) {
        backend->Render(engine::Scene::Current());
        backend->SaveScreenshot(std::string(shot) +
                                (mode == engine::SdlBackend::Mode::Window ? "-window.png" : "-surface.png"));
    }
    engine::Text* clock = GameWnd::Get() ? GameWnd::Get()->txtTime : nullptr;
    if (clockTurns && !clock) {
        state.SkipWithError("the game window has no clock");
        Close();
        return;
    }
    int seconds = 0;
    for (auto _ : state) {
        if (clockTurns) clock->setText("00:" + std::to_string(10 + ++seconds % 50));
        backend->Render(engine::Scene::Current());
    }
    state.counters["drawCalls"] = static_cast<double>(backend->drawCalls());
    state.counters["vertices"] = static_cast<double>(engine::Graphics::lastFrame().vertices);
    state.counters["hidden"] = static_cast<double>(engine::Graphics::lastFrame().hidden);
    state.SetLabel(backend->rendererName());
    Close();
}

void BM_TableScreenWindow(benchmark::State& state) {
    DrawTable(state, engine::SdlBackend::Mode::Window);
}
void BM_TableScreenSurface(benchmark::State& state) {
    DrawTable(state, engine::SdlBackend::Mode::Surface);
}
void BM_TableScreenWindowClockTurns(benchmark::State& state) {
    DrawTable(state, engine::SdlBackend::Mode::Window, true);
}
BENCHMARK(BM_TableScreenWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableScreenWindowClockTurns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableScreenSurface)->Unit(benchmark::kMillisecond);

}  // namespace
