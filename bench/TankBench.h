#pragma once
// What the tank and water benchmarks share: waiting out a start-up task, and SDL's software
// renderer drawing into a 540 x 960 memory surface, timed apart from the rest of each frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/sdl/SdlBackend.h"

namespace bench {

template <class T>
bool Finish(engine::Task<T>& task) {
    for (int i = 0; i < 600 && !task.IsDone(); ++i) engine::Engine::Get().StepFrame(1.0 / 60);
    return task.IsDone() && task.Result();
}

// The software backend, counting the time its frames take to draw.
class TimedSurface : public engine::SdlBackend {
public:
    // The game's switch (TIDEMOOR_SDL_FILLER=1) leaves the triangles to SDL's own filler, to compare;
    // benches install no identity, so it is read here.
    TimedSurface() : SdlBackend(Mode::Surface) {
        if (app::Identity().Environment("SDL_FILLER")) UseOwnFiller(false);
    }
    void Render(engine::Scene& scene) override {
        const auto start = std::chrono::steady_clock::now();
        SdlBackend::Render(scene);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        drawMs += ms;
        worstMs = std::max(worstMs, ms);
        ++frames;
    }
    void ResetTimes() {
        drawMs = worstMs = 0;
        frames = 0;
    }
    double drawMs = 0, worstMs = 0;
    int frames = 0;
};

// The engine drawing through the software renderer at 540 x 960 (or the size given); null (the
// case skipped) when SDL cannot make one.
inline TimedSurface* OpenSurface(benchmark::State& state, int width = 540, int height = 960) {
    engine::Log::SetFilter(engine::LogLevel::Error);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::EngineConfig config;
    config.windowWidth = width;
    config.windowHeight = height;
    // Every frame read back, so that any of them can be written (TIDEMOOR_BENCH_SHOT).
    if (const char* shot = std::getenv("TIDEMOOR_BENCH_SHOT")) config.screenshotPath = shot;
    auto b = std::make_unique<TimedSurface>();
    TimedSurface* backend = b.get();
    if (!engine::Engine::Get().Init(config, std::move(b))) {
        state.SkipWithError("no SDL renderer");
        return nullptr;
    }
    return backend;
}

// The scene gone and the engine headless again, for the next case.
inline void CloseSurface() {
    engine::Scene::Current().Clear();
    engine::Engine::Get().Init(engine::EngineConfig{.headless = true});
}

}  // namespace bench
