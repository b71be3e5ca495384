// The home tank with its fish swimming: one frame's update (the fish's swimming rules, turns,
// clips, dimming, shadows and hunger bars, the frame scheduler, tweens and triggers, without
// drawing), and one frame drawn through SDL's software renderer into a 540 x 960 memory
// surface (the draw list with every fish body bent, then played). The home-tank cases add the
// tank's decorations, feedings and the behaviour director.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "aquarium/AquariumTypes.h"
#include "aquarium/ArchitectureBase.h"
#include "aquarium/BehaviorManager.h"
#include "aquarium/FishBase.h"
#include "aquarium/FishFoodBase.h"
#include "aquarium/GameController.h"
#include "aquarium/Thing.h"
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
#include "engine/sdl/SdlBackend.h"
#include "framework/PoolManager.h"
#include "framework/ScheduleManager.h"
#include "framework/Singleton.h"
#include "framework/Utils.h"

using namespace engine;

namespace {

template <class T>
bool Finish(Task<T>& task) {
    for (int i = 0; i < 600 && !task.IsDone(); ++i) Engine::Get().StepFrame(1.0 / 60);
    return task.IsDone() && task.Result();
}

// A tank of count fish of every kind in turn, swum for a while so they spread out.
bool BuildTank(int count) {
    Scene::Current().Clear();
    singleton_detail::ResetAll();
    Screen::SetSize(540, 960);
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
    for (auto _ : state) {
        if (perFrame) perFrame(++frame);
        Engine::Get().StepFrame(1.0 / 60);
    }
    state.counters["fish"] = static_cast<double>(FishBase::fishDict.size());
    state.counters["decorations"] = static_cast<double>(ArchitectureBase::allList().size());
    Scene::Current().Clear();
}

// One frame of a tank made by build drawn through SDL's software renderer at 540 x 960,
// after before (when set) has run.
void DrawCase(benchmark::State& state, Builder build, void (*before)()) {
    Log::SetFilter(LogLevel::Error);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    EngineConfig config;
    config.windowWidth = 540;
    config.windowHeight = 960;
    auto b = std::make_unique<SdlBackend>(SdlBackend::Mode::Surface);
    SdlBackend* backend = b.get();
    if (!Engine::Get().Init(config, std::move(b))) {
        state.SkipWithError("no SDL renderer");
        return;
    }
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
    Scene::Current().Clear();
    Engine::Get().Init(EngineConfig{.headless = true});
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
BENCHMARK(BM_TankUpdate)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_TankDrawSoftware(benchmark::State& state) {
    DrawCase(state, BuildTank, nullptr);
}
BENCHMARK(BM_TankDrawSoftware)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_HomeTankUpdate(benchmark::State& state) {
    UpdateCase(state, BuildHomeTank, FeedEvery3s);
}
BENCHMARK(BM_HomeTankUpdate)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_HomeTankDrawSoftware(benchmark::State& state) {
    DrawCase(state, BuildHomeTank, Feeding);
}
BENCHMARK(BM_HomeTankDrawSoftware)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
