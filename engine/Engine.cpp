#include "engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"

namespace engine {

namespace {

// The backend a worker thread may wake, and whether one did since the frame began. Never
// destroyed: a worker may still finish while the process's statics go away.
struct WakeSlot {
    std::mutex lock;
    Backend* target = nullptr;
};
WakeSlot& Wake() {
    static WakeSlot* slot = new WakeSlot();
    return *slot;
}
std::atomic<bool> gWokenFromThread{false};

void SetWakeTarget(Backend* backend) {
    std::lock_guard guard(Wake().lock);
    Wake().target = backend;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Float frame times add up to a hair under a due time.
constexpr double kTimeSlack = 1e-5;

}  // namespace

void Backend::WaitForEvents(double timeoutSeconds) {
    if (timeoutSeconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(timeoutSeconds, 1.0)));
}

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
    mExitCode = 0;
    mShutDown = false;
    GameIdentity::Install(config.identity);
    if (!backend && !config.headless) {
        SetWakeTarget(nullptr);
        mBackend.reset();
        Log::Error("engine: no backend to draw with; pass one, or ask for a headless run");
        return false;
    }
    SetWakeTarget(nullptr);
    mBackend = backend ? std::move(backend) : std::make_unique<HeadlessBackend>();
    SetWakeTarget(mBackend.get());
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

void Engine::WakeAfter(double unscaledSeconds) {
    // Rounded up to a millisecond, so code asking for the same moment every frame asks once.
    const double at = std::ceil((Time::unscaledTime() + std::max(0.0, unscaledSeconds)) * 1000.0) / 1000.0;
    mWakes.insert(at);
}

void Engine::WakeFromAnyThread() {
    gWokenFromThread = true;
    std::lock_guard guard(Wake().lock);
    if (Wake().target) Wake().target->Interrupt();
}

double Engine::SecondsUntilDue() const {
    if (mFrameRequested || gWokenFromThread || Input::busy() || Tweens::ActiveCount() > 0 ||
        (mBackend && mBackend->PictureChanged()))
        return 0;
    double due = Flows::SecondsUntilDue();
    if (!mWakes.empty()) due = std::min(due, *mWakes.begin() - Time::unscaledTime());
    return std::max(0.0, due);
}

double Engine::FrameSeconds(double elapsed, double rested) {
    return std::clamp(elapsed, 0.0, std::max(0.0, rested) + kMaxFrameSeconds);
}

void Engine::StepFrame(double dt) {
    Time::Advance(dt);
    mFrameRequested = false;
    gWokenFromThread = false;
    while (!mWakes.empty() && *mWakes.begin() <= Time::unscaledTime() + kTimeSlack)
        mWakes.erase(mWakes.begin());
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
    const bool fixed = mConfig.fixedDeltaTime > 0;
    // Only a window on the real clock rests; headless runs and tests step every frame.
    const bool rests = !fixed && !mConfig.headless && mBackend && !mBackend->IsHeadless();
    const auto clock = mConfig.clock ? mConfig.clock : SteadySeconds;
    if (rests) mBackend->PresentChangesOnly(true);
    double last = clock();
    double rested = 0;  // the rest planned after the last frame, from its start
    int64_t frames = 0;
    while (!mQuitRequested && (mConfig.maxFrames < 0 || frames < mConfig.maxFrames)) {
        const double start = clock();
        const double dt = fixed ? mConfig.fixedDeltaTime : FrameSeconds(start - last, rested);
        last = start;
        StepFrame(frames == 0 && !fixed ? 0.0 : dt);
        ++frames;
        rested = 0;
        const double frameSeconds = Time::targetFrameRate() > 0 ? 1.0 / Time::targetFrameRate() : 0;
        const bool final = mQuitRequested || (mConfig.maxFrames >= 0 && frames >= mConfig.maxFrames);
        if (rests && !final) {
            const double due = SecondsUntilDue();
            if (due > frameSeconds) {
                const double wait = due - (clock() - start);  // the frame itself used some of it
                if (wait > 0) mBackend->WaitForEvents(wait);
                rested = due;
                continue;
            }
        }
        if (!fixed && frameSeconds > 0) {
            const double left = frameSeconds - (clock() - start);
            if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
    }
    if (rests && mBackend) mBackend->PresentChangesOnly(false);
    if (mBackend && !mConfig.screenshotPath.empty() && !mBackend->SaveScreenshot(mConfig.screenshotPath)) {
        Log::Error("engine: could not write the screenshot " + mConfig.screenshotPath);
        mExitCode = std::max(mExitCode, 1);
    }
    return mExitCode;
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
    SetWakeTarget(nullptr);
    if (mBackend) mBackend->Shutdown();
    mBackend.reset();
    mWakes.clear();
}

}  // namespace engine
