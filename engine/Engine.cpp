#include "engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"

namespace engine {

void HeadlessBackend::Render(Scene&) {
    ++mFrames;
}

Engine& Engine::Get() {
    static Engine* engine = new Engine();
    return *engine;
}

bool Engine::Init(const EngineConfig& config, std::unique_ptr<Backend> backend) {
    mConfig = config;
    mQuitRequested = false;
    mShutDown = false;
    GameIdentity::Install(config.identity);
    if (!backend && !config.headless) {
        mBackend.reset();
        Log::Error("engine: no backend to draw with; pass one, or ask for a headless run");
        return false;
    }
    mBackend = backend ? std::move(backend) : std::make_unique<HeadlessBackend>();
    if (!mBackend->Init(mConfig)) {
        Log::Error("engine: the backend failed to start");
        return false;
    }
    return true;
}

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> fn) {
    const HookId id = mNextHook++;
    mHooks[static_cast<int>(phase)].push_back({id, std::move(fn)});
    return id;
}

void Engine::RemoveHook(HookId id) {
    for (auto& list : mHooks)
        for (auto& h : list)
            if (h.id == id) h.fn = nullptr;  // compacted after the phase, so removal is safe mid-frame
}

Engine::HookId Engine::AddShutdownHook(std::function<void()> fn) {
    const HookId id = mNextHook++;
    mShutdownHooks.push_back({id, std::move(fn)});
    return id;
}

void Engine::RunPhase(FramePhase phase) {
    auto& list = mHooks[static_cast<int>(phase)];
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].fn) continue;
        auto fn = list[i].fn;  // the hook may add hooks and reallocate the list
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("engine: a frame hook failed: ") + e.what());
        }
    }
    std::erase_if(list, [](const Hook& h) { return !h.fn; });
}

void Engine::StepFrame(double dt) {
    Time::Advance(dt);
    Scene& scene = Scene::Current();
    if (mBackend && !mBackend->PollEvents()) mQuitRequested = true;
    RunPhase(FramePhase::Input);
    scene.Update();
    Physics::StepTriggers();
    RunPhase(FramePhase::AfterUpdate);
    scene.LateUpdate();
    Tweens::Step();
    RunPhase(FramePhase::Tweens);
    TimedTasks::Step();
    RunPhase(FramePhase::TimedTasks);
    Flows::StepCoroutines();
    RunPhase(FramePhase::Coroutines);
    Flows::StepEndOfFrame();
    RunPhase(FramePhase::EndOfFrame);
    scene.FlushDestroys();
    RunPhase(FramePhase::BeforeRender);
    if (mBackend) mBackend->Render(scene);
}

int Engine::Run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    int64_t frames = 0;
    const bool fixed = mConfig.fixedDeltaTime > 0;
    while (!mQuitRequested && (mConfig.maxFrames < 0 || frames < mConfig.maxFrames)) {
        const auto now = clock::now();
        double dt = fixed ? mConfig.fixedDeltaTime : std::chrono::duration<double>(now - last).count();
        last = now;
        dt = std::min(dt, 0.1);  // a long stall (debugger, suspend) must not jump animations
        StepFrame(frames == 0 && !fixed ? 0.0 : dt);
        ++frames;
        if (!fixed && Time::targetFrameRate() > 0) {
            const auto frameEnd = now + std::chrono::duration_cast<clock::duration>(
                                            std::chrono::duration<double>(1.0 / Time::targetFrameRate()));
            std::this_thread::sleep_until(frameEnd);
        }
    }
    if (mBackend && !mConfig.screenshotPath.empty() && !mBackend->SaveScreenshot(mConfig.screenshotPath))
        Log::Error("engine: could not write the screenshot " + mConfig.screenshotPath);
    return 0;
}

void Engine::Shutdown() {
    if (mShutDown) return;
    mShutDown = true;
    // Quitting and quit notices first, then components hear it; the shutdown hooks
    // (the preference store's last flush among them) run after both.
    Application::RaiseQuit();
    Scene::Current().BroadcastApplicationQuit();
    // By index and by copy: a hook may add another (opening the preference store does).
    for (size_t i = 0; i < mShutdownHooks.size(); ++i) {
        auto fn = mShutdownHooks[i].fn;
        try {
            if (fn) fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("engine: a shutdown hook failed: ") + e.what());
        }
    }
    mShutdownHooks.clear();
    // Timers and suspended routines go before the objects they may point at.
    TimedTasks::Reset();
    Tweens::Reset();
    Flows::Reset();
    Scene::Current().Clear();
    for (auto& list : mHooks) list.clear();
    if (mBackend) mBackend->Shutdown();
    mBackend.reset();
}

}  // namespace engine
