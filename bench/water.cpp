// The water's image effects drawn through SDL's software renderer into a 540 x 960 memory
// surface: the tank with its distortion and floor caustics, the same behind a dialog's blur, and
// with tap ripples running. The tank has no fish, so the figures are the water's own. Each
// iteration is a frame 1/60 s after the last, updated and drawn: software draws the water anew at
// its beat and copies its kept picture between, so the counters give the draw's mean and slowest.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "aquarium/AddRipper.h"
#include "aquarium/AquariumTypes.h"
#include "aquarium/GameController.h"
#include "aquarium/LoadSceneTexture.h"
#include "aquarium/PostGaussianBlur.h"
#include "bench/TankBench.h"
#include "data/ClientManager.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "framework/ScheduleManager.h"
#include "framework/Singleton.h"

using namespace engine;

using bench::Finish;

namespace {

bench::TimedSurface* OpenSurface(benchmark::State& state) {
    bench::TimedSurface* backend = bench::OpenSurface(state);
    if (!backend) return nullptr;
    Scene::Current().Clear();
    singleton_detail::ResetAll();
    Screen::SetSize(540, 960);
    RegisterAquariumTypes();
    GameObject::Create("Boot")->AddComponent<ScheduleManager>();
    Engine::Get().StepFrame(0);
    if (!Template::Instantiate("Fish/Tank")) return nullptr;
    auto client = ClientManager::Instance()->Init();
    auto gc = GameController::Instance()->Init();
    if (!Finish(client) || !Finish(gc)) return nullptr;
    auto picture = LoadSceneTexture::Instance()->LoadPicture(1);
    for (int i = 0; i < 10 && !picture.IsDone(); ++i) Engine::Get().StepFrame(1.0 / 60);
    Engine::Get().StepFrames(30);
    return backend;
}

void Draw(benchmark::State& state, bench::TimedSurface* backend) {
    backend->ResetTimes();
    for (auto _ : state) Engine::Get().StepFrame(1.0 / 60);
    state.counters["draw_ms"] = backend->drawMs / std::max(1, backend->frames);
    state.counters["slowest_draw_ms"] = backend->worstMs;
    state.SetLabel(backend->rendererName());
    bench::CloseSurface();
}

void BM_WaterTankSoftware(benchmark::State& state) {
    if (bench::TimedSurface* backend = OpenSurface(state)) Draw(state, backend);
}
BENCHMARK(BM_WaterTankSoftware)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_WaterBlurSoftware(benchmark::State& state) {
    bench::TimedSurface* backend = OpenSurface(state);
    if (!backend) return;
    GameController::Instance()->ShowGaussianBlur();
    Engine::Get().StepFrame(1.0 / 60);
    Draw(state, backend);
}
BENCHMARK(BM_WaterBlurSoftware)->Iterations(300)->Unit(benchmark::kMillisecond);

// Taps spread over the tank, through the second half of their life.
void BM_WaterRipplesSoftware(benchmark::State& state) {
    bench::TimedSurface* backend = OpenSurface(state);
    if (!backend) return;
    auto* ripples = GameController::Instance()->mainCamera->gameObject()->GetComponent<AddRipper>();
    for (int i = 0; i < state.range(0); ++i) ripples->OnTap({100.0f + 80 * i, 300.0f + 90 * i});
    Engine::Get().StepFrames(39);  // 0.65 s of their 1.3 s
    Draw(state, backend);
}
BENCHMARK(BM_WaterRipplesSoftware)->Arg(1)->Arg(3)->Iterations(39)->Unit(benchmark::kMillisecond);

}  // namespace
