#pragma once
// The main loop. One frame: input, component updates, late updates, tweens and
// timed tasks, coroutine resumptions, end-of-frame work, deferred destroys, drawing.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/GameIdentity.h"

namespace engine {

class Scene;

struct EngineConfig {
    GameIdentity identity;  // the game's title, data folder and environment prefix
    bool headless = false;
    int64_t maxFrames = -1;  // stop after this many frames; -1 runs until quit
    std::string dataDir;     // preference store, log file and the persistent data folder
    std::string assetsDir;   // resources are resolved inside this folder only
    int32_t seed = 0;        // 0: seed from the clock
    bool seedGiven = false;
    int windowWidth = 540, windowHeight = 960;
    bool windowSizeGiven = false;   // asked for: a window must fit the display, not shrink to it
    std::string screenshotPath;     // a PNG of the last frame, written before exit
    double fixedDeltaTime = 0;      // > 0: every frame advances exactly this much (headless runs)
    std::function<double()> clock;  // seconds of a steady clock for Run; tests give their own
};

// What draws and listens. The headless backend draws nothing and counts.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool Init(const EngineConfig& config) = 0;
    // Reads pending input and window events; answers false when the window asked to close.
    virtual bool PollEvents() = 0;
    virtual void Render(Scene& scene) = 0;
    virtual void Shutdown() = 0;
    virtual bool IsHeadless() const = 0;
    // Writes the last drawn frame as PNG; false when this backend cannot.
    virtual bool SaveScreenshot(const std::string& /*path*/) { return false; }

    // Resting. Blocks until an event is pending or the timeout passes (seconds; infinity:
    // none); the event stays queued for the next PollEvents.
    virtual void WaitForEvents(double timeoutSeconds);
    // Ends a WaitForEvents early. Safe from any thread.
    virtual void Interrupt() {}
    // From now on a frame is shown only when its picture differs from the last one shown,
    // or the window needs it again (exposed, resized).
    virtual void PresentChangesOnly(bool /*on*/) {}
    // The last Render showed a picture different from the frame before.
    virtual bool PictureChanged() const { return false; }
};

class HeadlessBackend : public Backend {
public:
    bool Init(const EngineConfig&) override { return true; }
    bool PollEvents() override { return true; }
    void Render(Scene& scene) override;
    void Shutdown() override {}
    bool IsHeadless() const override { return true; }
    int64_t framesRendered() const { return mFrames; }
    int64_t drawCalls() const { return mDrawCalls; }
    void AddDrawCalls(int64_t n) { mDrawCalls += n; }

private:
    int64_t mFrames = 0;
    int64_t mDrawCalls = 0;
};

// The phases other engine modules hook their per-frame work into, in frame order.
enum class FramePhase { Input, AfterUpdate, Tweens, TimedTasks, Coroutines, EndOfFrame, BeforeRender, Count };

class Engine {
public:
    static Engine& Get();

    // Installs the configuration, the game's identity and the backend. Without a backend the
    // engine runs headless only when the configuration says so; otherwise it is an error.
    bool Init(const EngineConfig& config, std::unique_ptr<Backend> backend = nullptr);
    // Runs frames until quit is requested or maxFrames is reached; answers the exit code.
    // With a window and the real clock the loop rests: when no frame is due (SecondsUntilDue)
    // it presents nothing and waits for an event or the next due time.
    int Run();
    // One frame of dt seconds (unscaled). Tests call it directly.
    void StepFrame(double dt);
    void StepFrames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) StepFrame(dt);
    }
    // Ends the run after this frame; Run answers the exit code (the largest one asked for).
    void RequestQuit(int exitCode = 0) {
        mQuitRequested = true;
        if (exitCode > mExitCode) mExitCode = exitCode;
    }
    bool quitRequested() const { return mQuitRequested; }
    int exitCode() const { return mExitCode; }
    // Quit notices, then the whole scene is torn down and the backend closed.
    void Shutdown();

    // Asks for the next frame without a rest (something moves that the engine cannot see).
    void RequestFrame() { mFrameRequested = true; }
    // Asks for a frame no later than this many unscaled seconds from the current frame's time.
    void WakeAfter(double unscaledSeconds);
    // Ends a rest at once (a worker thread finished something). Safe from any thread.
    static void WakeFromAnyThread();
    // Unscaled seconds from the current frame's time until a frame is due: 0 when one is due
    // now (a tween or an animation runs, a wait ends, input came, the picture changed, a frame
    // was asked for), infinity when nothing waits at all.
    double SecondsUntilDue() const;
    // The seconds a frame's clocks advance by when `elapsed` real seconds passed since the
    // last frame began and the engine chose to rest `rested` of them: the real time, but at
    // most 0.1 s more than the rest, so a stall (a debugger, a suspend, a slow frame) never
    // jumps animations while a planned rest still counts in full.
    static double FrameSeconds(double elapsed, double rested);
    static constexpr double kMaxFrameSeconds = 0.1;

    const EngineConfig& config() const { return mConfig; }
    Backend* backend() const { return mBackend.get(); }

    using HookId = uint64_t;
    // Work that runs every frame in a phase, in the order added. Remove by id.
    HookId AddHook(FramePhase phase, std::function<void()> fn);
    void RemoveHook(HookId id);
    // Work that runs once at shutdown, before the scene is cleared (flushes, quit handlers).
    HookId AddShutdownHook(std::function<void()> fn);

private:
    Engine() = default;
    void RunPhase(FramePhase phase);

    struct Hook {
        HookId id;
        std::function<void()> fn;
    };
    EngineConfig mConfig;
    std::unique_ptr<Backend> mBackend;
    std::vector<Hook> mHooks[static_cast<int>(FramePhase::Count)];
    std::vector<Hook> mShutdownHooks;
    HookId mNextHook = 1;
    std::set<double> mWakes;  // unscaled frame times a frame was asked for
    bool mFrameRequested = false;
    bool mQuitRequested = false;
    int mExitCode = 0;
    bool mShutDown = false;
};

}  // namespace engine
