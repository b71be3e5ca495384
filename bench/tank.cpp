// The home tank with its fish swimming: one frame's update (the fish's swimming rules, turns,
// clips, dimming, shadows and hunger bars, the frame scheduler, tweens and triggers, without
// drawing), and one frame drawn through SDL's software renderer into a 540 x 960 memory
// surface (the draw list with every fish body bent, then played). The home-tank cases add the
// tank's decorations, feedings and the behaviour director; the home-scene case is all of it with
// the tank's picture and its water, update and draw of frame after frame as time goes on.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "aquarium/AquariumTypes.h"
#include "aquarium/ArchitectureBase.h"
#include "aquarium/BehaviorManager.h"
#include "aquarium/FishBase.h"
#include "aquarium/FishFoodBase.h"
#include "aquarium/GameController.h"
#include "aquarium/LoadSceneTexture.h"
#include "aquarium/Thing.h"
#include "bench/TankBench.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "framework/PoolManager.h"
#include "framework/ScheduleManager.h"
#include "framework/Singleton.h"
#include "framework/Utils.h"

using namespace engine;
using bench::Finish;

namespace {

// The screen the tanks are built for.
int gWidth = 540, gHeight = 960;

// A tank of count fish of every kind in turn, swum for a while so they spread out.
bool BuildTank(int count) {
    Scene::Current().Clear();
    singleton_detail::ResetAll();
    Screen::SetSize(gWidth, gHeight);
    Random::InitState(11);
    RegisterAquariumTypes();
    Layers::Define(Define::FishLayer, "Fish");
    GameObject::Create("Boot")->AddComponent<ScheduleManager>();
    Engine::Get().StepFrame(0);
    if (!Template::Instantiate("Fish/Tank")) return false;
    auto data = DataManager::Instance()->Init();
    auto gc = GameController::Instance()->Init();
    if (!Finish(data) || !Finish(gc)) return false;
    for (int i = 0; i < count; ++i) {
        const FishInfo* info = DataManager::Instance()->GetFishInfo(1 + i % 24);
        if (!info) return false;
        FishData record(std::to_string(1700000000 + i), info->id, "fish");
        record.hunger = 3 + i % 8;
        record.eatTime = std::to_string(WallClock::NowUnixSeconds());
        FishBase::CreateInstance(*info, record);
    }
    Engine::Get().StepFrames(60 * 8);
    return FishBase::fishDict.size() == static_cast<size_t>(count);
}

// The same tank as the player has it at home: every decoration of the tank, the behaviour
// director running the shipped rows, and a feeding every 3 s (the feed button's pace), so
// pellets fall, fish chase and bite, bars show and drops come back from the pool.
bool BuildHomeTank(int count) {
    if (!BuildTank(count)) return false;
    Layers::Define(Define::ArchitectureLayer, "Architecture");
    Layers::Define(Define::FoodLayer, "Food");
    auto client = ClientManager::Instance()->Init();
    auto pools = PoolManager::Instance()->Init();
    if (!Finish(client) || !Finish(pools)) return false;
    for (const ArchitectureInfo* info : DataManager::Instance()->GetArchitectureAllInfo()) {
        if (info->sceneID != 1) continue;
        ArchitectureData record("0", info->id);
        record.isInit = true;
        auto made = GameController::Instance()->CreateArchitectureByID(info->id, record);
        Engine::Get().StepFrame(0);
    }
    auto director = BehaviorManager::Instance()->Init();
    if (!Finish(director)) return false;
    BehaviorManager::Instance()->SetState(BehaviorManager::State::prepare, 0);
    Engine::Get().StepFrames(60 * 4);
    return !ArchitectureBase::allList().empty();
}

using Builder = bool (*)(int);

// One headless frame of a tank made by build, perFrame (when set) run before each frame.
void UpdateCase(benchmark::State& state, Builder build, void (*perFrame)(int frame)) {
    Log::SetFilter(LogLevel::Error);
    EngineConfig config;
    config.headless = true;
    Engine::Get().Init(config);
    if (!build(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the tank did not build");
        return;
    }
    int frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (perFrame) perFrame(++frame);
        Engine::Get().StepFrame(1.0 / 60);
    }
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const double fish = static_cast<double>(FishBase::fishDict.size());
    // The cost per fish per frame, the same at any count when nothing a fish does scans them all.
    state.counters["us_per_fish"] =
        us / std::max(1.0, static_cast<double>(state.iterations())) / std::max(1.0, fish);
    state.counters["fish"] = fish;
    state.counters["decorations"] = static_cast<double>(ArchitectureBase::allList().size());
    Scene::Current().Clear();
}

// One frame of a tank made by build drawn through SDL's software renderer at 540 x 960,
// after before (when set) has run.
void DrawCase(benchmark::State& state, Builder build, void (*before)()) {
    SdlBackend* backend = bench::OpenSurface(state);
    if (!backend) return;
    if (!build(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the tank did not build");
        return;
    }
    if (before) before();
    DrawList list;
    for (auto _ : state) {
        Graphics::BuildFrame(list);
        backend->Execute(list);
        backend->Present();
    }
    state.counters["drawCalls"] = static_cast<double>(backend->drawCalls());
    state.counters["vertices"] = static_cast<double>(Graphics::lastFrame().vertices);
    state.SetLabel(backend->rendererName() + " " + std::to_string(Screen::width()) + "x" +
                   std::to_string(Screen::height()));
    bench::CloseSurface();
}

// The feed button's pace: a feeding every 3 s.
void FeedEvery3s(int frame) {
    if (frame % 180 == 0) BehaviorManager::Instance()->SetState(BehaviorManager::State::eatFood, 0);
}

// Mid-feeding: pellets in the water and bars over the fish that have bitten.
void Feeding() {
    BehaviorManager::Instance()->SetState(BehaviorManager::State::eatFood, 0);
    Engine::Get().StepFrames(60 * 2);
}

void BM_TankUpdate(benchmark::State& state) {
    UpdateCase(state, BuildTank, nullptr);
}
BENCHMARK(BM_TankUpdate)->Arg(10)->Arg(30)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_TankDrawSoftware(benchmark::State& state) {
    DrawCase(state, BuildTank, nullptr);
}
BENCHMARK(BM_TankDrawSoftware)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_HomeTankUpdate(benchmark::State& state) {
    UpdateCase(state, BuildHomeTank, FeedEvery3s);
}
BENCHMARK(BM_HomeTankUpdate)->Arg(10)->Arg(30)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_HomeTankDrawSoftware(benchmark::State& state) {
    DrawCase(state, BuildHomeTank, Feeding);
}
BENCHMARK(BM_HomeTankDrawSoftware)->Arg(30)->Unit(benchmark::kMillisecond);

// The whole home scene, one frame after another 1/60 s apart: the home tank as above with tank
// 1's picture, the floor caustics and the distortion, each frame updated and drawn in software.
// The water draws anew at its beat (every 0.11 s) and copies its kept picture between, so the
// counters give the mean of both halves and the slowest draw.
void HomeSceneFrames(benchmark::State& state, int width, int height) {
    struct Size {
        Size(int w, int h) { gWidth = w, gHeight = h; }
        ~Size() { gWidth = 540, gHeight = 960; }
    } size(width, height);
    bench::TimedSurface* backend = bench::OpenSurface(state, width, height);
    if (!backend) return;
    if (!BuildHomeTank(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the tank did not build");
        return;
    }
    auto picture = LoadSceneTexture::Instance()->LoadPicture(1);
    for (int i = 0; i < 10 && !picture.IsDone(); ++i) Engine::Get().StepFrame(1.0 / 60);
    Feeding();
    backend->ResetTimes();
    double totalMs = 0;
    int frame = 0;
    // TIDEMOOR_BENCH_SHOT=/tmp/x writes some of the frames measured, to compare two builds' pictures.
    const char* shot = std::getenv("TIDEMOOR_BENCH_SHOT");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FeedEvery3s(++frame);
        Engine::Get().StepFrame(1.0 / 60);
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (shot && (frame % 100 == 0 || frame % 100 == 7 || frame % 100 == 31))
            backend->SaveScreenshot(std::string(shot) + "-" + std::to_string(width) + "x" +
                                    std::to_string(height) + "-" + std::to_string(frame) + ".png");
    }
    const double n = std::max(1, backend->frames);
    state.counters["update_ms"] = (totalMs - backend->drawMs) / n;
    state.counters["draw_ms"] = backend->drawMs / n;
    state.counters["slowest_draw_ms"] = backend->worstMs;
    state.counters["fish"] = static_cast<double>(FishBase::fishDict.size());
    state.counters["decorations"] = static_cast<double>(ArchitectureBase::allList().size());
    state.SetLabel(std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()));
    bench::CloseSurface();
}

void BM_HomeSceneFrame(benchmark::State& state) {
    HomeSceneFrames(state, 540, 960);
}
BENCHMARK(BM_HomeSceneFrame)->Arg(30)->Iterations(600)->Unit(benchmark::kMillisecond);

// The same on a phone of 1080 x 1920 pixels.
void BM_HomeSceneFrameTall(benchmark::State& state) {
    HomeSceneFrames(state, 1080, 1920);
}
BENCHMARK(BM_HomeSceneFrameTall)->Arg(30)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
