// The frame contract (docs/ARCHITECTURE.md "A frame") and the main loop's rest: what runs
// when in one frame, what a failure leaves running, and when Engine::Run sleeps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

// Stands for no due time at all, both in what SecondsUntilDue answers and in the timeout given to
// a wait.
constexpr double kNever = std::numeric_limits<double>::infinity();

// A component whose hooks run what the test gives it.
class Probe : public Component {
public:
    // A hook left unset is skipped, because calling an empty std::function would throw.
    std::function<void()> onStart, onUpdate, onLateUpdate;

protected:
    void Start() override {
        if (onStart) onStart();
    }
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

Probe* MakeProbe(const char* name) {
    return GameObject::Create(name)->AddComponent<Probe>();
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        ASSERT_TRUE(Engine::Get().Init({.headless = true}));
    }
    void TearDown() override {
        // The hooks capture locals of a test body that has already returned, so they are removed
        // before another frame can run.
        for (auto id : mHooks) Engine::Get().RemoveHook(id);
        TimedTasks::Reset();
        Tweens::Reset();
        Flows::Reset();
        Input::Reset();
        Scene::Current().Clear();
        // Replaces a backend and clock that point into the fixture, as RestTest installs them,
        // while the fixture still exists.
        Engine::Get().Init({.headless = true});
        Time::Reset();
        Time::setTargetFrameRate(60);
    }
    // Remembers the id so that teardown can remove the hook; the engine outlives the test.
    void Hook(FramePhase phase, std::function<void()> fn) {
        mHooks.push_back(Engine::Get().AddHook(phase, fn));
    }

private:
    std::vector<Engine::HookId> mHooks;
};

TEST_F(FrameTest, ADestroyedObjectLivesUntilTheDeferredDestroysAfterTheEndOfFrame) {
    // A handle answers null once its object is gone, so later phases can ask without touching
    // freed memory.
    Handle<GameObject> doomed(GameObject::Create("doomed"));
    std::vector<std::string> alive;
    auto note = [&](const char* phase) {
        alive.push_back(std::string(phase) + (doomed.get() ? " alive" : " gone"));
    };
    Probe* killer = MakeProbe("killer");
    killer->onUpdate = [&] {
        // Destroyed in the earliest phase noted, so each later note shows the object outliving the
        // request.
        if (doomed.get()) GameObject::Destroy(doomed.get());
        note("update");
    };
    killer->onLateUpdate = [&] { note("late"); };
    Hook(FramePhase::AfterUpdate, [&] { note("after-update"); });
    Hook(FramePhase::Coroutines, [&] { note("coroutines"); });
    Hook(FramePhase::EndOfFrame, [&] { note("end-of-frame"); });
    Hook(FramePhase::BeforeRender, [&] { note("before-render"); });
    Engine::Get().StepFrame(1.0 / 60);
    EXPECT_EQ(alive,
              (std::vector<std::string>{"update alive", "after-update alive", "late alive",
                                        "coroutines alive", "end-of-frame alive", "before-render gone"}));
}

TEST_F(FrameTest, AHookOrComponentThatThrowsIsLoggedAndTheRestOfTheFrameRuns) {
    enginetest::LogCapture log;
    std::vector<std::string> ran;
    // Made before the sound component, and its hook counterpart is added before the good one, so
    // both failures come ahead of the work that must still run.
    MakeProbe("faulty")->onUpdate = [] { throw std::runtime_error("update broke"); };
    MakeProbe("sound")->onUpdate = [&] { ran.push_back("next component"); };
    Hook(FramePhase::AfterUpdate, [] { throw std::runtime_error("hook broke"); });
    Hook(FramePhase::AfterUpdate, [&] { ran.push_back("next hook"); });
    Hook(FramePhase::EndOfFrame, [&] { ran.push_back("later phase"); });
    // The cast holds because SetUp initialised a headless engine without handing it a backend of
    // its own.
    auto* backend = static_cast<HeadlessBackend*>(Engine::Get().backend());
    const int64_t drawn = backend->framesRendered();
    Engine::Get().StepFrame(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"next component", "next hook", "later phase"}));
    EXPECT_EQ(backend->framesRendered(), drawn + 1);
    EXPECT_TRUE(log.Contains("update broke"));
    EXPECT_TRUE(log.Contains("hook broke"));
}

TEST_F(FrameTest, AComponentAddedDuringAFrameIsFirstUpdatedInTheNextOne) {
    std::vector<std::string> events;
    // The name is copied into each callback, as they outlive this call; the event list is a local
    // of the test and is captured by reference.
    auto track = [&](Probe* p, const std::string& name) {
        p->onStart = [&events, name] {
            events.push_back(name + " start f" + std::to_string(Time::frameCount()));
        };
        p->onUpdate = [&events, name] {
            events.push_back(name + " update f" + std::to_string(Time::frameCount()));
        };
        p->onLateUpdate = [&events, name] {
            events.push_back(name + " late f" + std::to_string(Time::frameCount()));
        };
    };
    Probe* parent = MakeProbe("parent");
    parent->onUpdate = [&] {
        // Limited to frame 1, otherwise each frame would add another component.
        if (Time::frameCount() == 1) track(MakeProbe("fromUpdate"), "fromUpdate");
    };
    Hook(FramePhase::Coroutines, [&] {
        if (Time::frameCount() == 1) track(MakeProbe("fromHook"), "fromHook");
    });
    Engine::Get().StepFrames(2);
    // Nothing is noted for frame 1, not even a late update for the component added before that
    // phase. In frame 2 each object starts and updates in turn, and the late updates follow once
    // the updates are done.
    EXPECT_EQ(events,
              (std::vector<std::string>{"fromUpdate start f2", "fromUpdate update f2", "fromHook start f2",
                                        "fromHook update f2", "fromUpdate late f2", "fromHook late f2"}));
}

TEST_F(FrameTest, ARaiseRunsTheListenersPresentWhenItBegan) {
    std::string heard;
    Event<> event;
    // Declared ahead of the first listener, which resets it, and filled only when the second
    // listener is added.
    ListenerToken removed;
    bool added = false;
    event.AddListener([&] {
        heard += "first ";
        // The exchange answers the old value, so the extra listener is added during the first
        // raise only and is heard from the second raise on.
        if (!std::exchange(added, true)) event.AddListener([&] { heard += "added "; });
        // Runs before the second listener has had its turn, so that one is not heard even in the
        // first raise.
        removed.Reset();
    });
    removed = event.Add([&] { heard += "removed "; });
    event.Raise();
    event.Raise();
    EXPECT_EQ(heard, "first first added ");
}

// A backend with a window on a clock the test moves: a frame costs `frameCost` seconds, a
// rest lasts as long as asked (plus `oversleep`), and every wait is written down.
class FakeWindow : public Backend {
public:
    // The clock belongs to the fixture and has to outlive this backend.
    explicit FakeWindow(double* clock) : mClock(clock) {}
    bool Init(const EngineConfig&) override { return true; }
    bool PollEvents() override { return true; }
    void Render(Scene&) override { *mClock += frameCost; }
    void Shutdown() override {}
    bool IsHeadless() const override { return false; }
    // An endless wait is taken as 100 s, because adding infinity would leave the clock and the
    // deltas after it without a usable value.
    void WaitForEvents(double timeout) override {
        waits.push_back(timeout);
        *mClock += (std::isinf(timeout) ? 100.0 : timeout) + oversleep;
    }
    void Interrupt() override { ++interrupts; }
    double frameCost = 0, oversleep = 0;
    std::vector<double> waits;
    int interrupts = 0;

private:
    double* mClock;
};

class RestTest : public FrameTest {
protected:
    // Runs `frames` frames of a windowed engine and answers each frame's delta time.
    std::vector<double> Run(int frames, std::function<void(FakeWindow&)> setUp = nullptr) {
        auto owned = std::make_unique<FakeWindow>(&now);
        // The engine takes ownership below; this plain pointer stays good until the next Init
        // replaces the backend, which teardown does.
        window = owned.get();
        if (setUp) setUp(*window);
        EngineConfig config{.headless = false, .maxFrames = frames, .clock = [this] { return now; }};
        EXPECT_TRUE(Engine::Get().Init(config, std::move(owned)));
        std::vector<double> deltas;
        // The input phase runs once a frame, so the list gets one delta per frame, unscaled and
        // therefore free of the time scale.
        Hook(FramePhase::Input, [&] { deltas.push_back(Time::unscaledDeltaTime()); });
        Engine::Get().Run();
        return deltas;
    }
    // Starts away from zero, so a first delta measured from zero would show up as 1000.
    double now = 1000;
    FakeWindow* window = nullptr;
};

TEST_F(RestTest, ALongFrameAdvancesTheClocksByAtMostATenthOfASecond) {
    // Asking for a frame in each update keeps one due, so the loop has no reason to rest.
    MakeProbe("busy")->onUpdate = [] { Engine::Get().RequestFrame(); };
    const auto deltas = Run(3, [](FakeWindow& w) { w.frameCost = 0.5; });
    ASSERT_EQ(deltas.size(), 3u);
    // The first frame has no earlier one to measure from.
    EXPECT_EQ(deltas[0], 0);
    EXPECT_NEAR(deltas[1], Engine::kMaxFrameSeconds, 1e-6);
    EXPECT_NEAR(deltas[2], Engine::kMaxFrameSeconds, 1e-6);
    EXPECT_TRUE(window->waits.empty()) << "a frame was due every time";
}

TEST_F(RestTest, AStillGameSleepsUntilItsNextWaitAndCountsTheRestInFull) {
    int64_t resumedIn = -1;
    auto wait = [&]() -> Task<> {
        co_await WaitSeconds(2.0);
        resumedIn = Time::frameCount();
    };
    Task<> task;
    // Starting the task in Start puts the beginning of the wait inside frame 1 of the run.
    MakeProbe("starter")->onStart = [&] { task = wait(); };
    const auto deltas = Run(3);
    // Frame 1 starts the wait and rests until it is due; frame 2 ends it, and nothing is left.
    ASSERT_EQ(window->waits.size(), 2u);
    EXPECT_NEAR(window->waits[0], 2.0, 1e-6);
    EXPECT_EQ(window->waits[1], kNever);
    EXPECT_NEAR(deltas[1], 2.0, 1e-6);
    EXPECT_EQ(resumedIn, 2);
    // The 100 s are what the fake window takes for an endless wait; the long-frame limit does not
    // cut them.
    EXPECT_NEAR(deltas[2], 100, 1e-6) << "a rest with nothing due counts whatever it lasted";
}

TEST_F(RestTest, ARestTheMachineSleptThroughCountsAsThePlannedRestPlusTheLongFrameLimit) {
    auto wait = []() -> Task<> { co_await WaitUnscaledSeconds(2.0); };
    Task<> task = wait();
    const auto deltas = Run(2, [](FakeWindow& w) { w.oversleep = 3600; });
    ASSERT_EQ(deltas.size(), 2u);
    // The clock moved by 3602 s, of which the planned 2 s count in full and the rest only up to
    // the limit.
    EXPECT_NEAR(deltas[1], 2.0 + Engine::kMaxFrameSeconds, 1e-6);
    EXPECT_TRUE(task.IsDone());
}

TEST_F(RestTest, HeadlessAndFixedStepRunsNeverRest) {
    // The fake window says it is not headless in both runs, so it is the settings that keep the
    // loop from resting.
    for (EngineConfig config : {EngineConfig{.headless = true, .maxFrames = 3},
                                EngineConfig{.maxFrames = 3, .fixedDeltaTime = 1.0 / 60}}) {
        auto owned = std::make_unique<FakeWindow>(&now);
        FakeWindow* w = owned.get();
        config.clock = [this] { return now; };
        ASSERT_TRUE(Engine::Get().Init(config, std::move(owned)));
        // Nothing is due in these runs, so a loop that could rest would do so between its frames.
        Engine::Get().Run();
        EXPECT_TRUE(w->waits.empty());
    }
}

// What a frame is due for, as Engine::Run sees it after one frame of each.
TEST_F(FrameTest, WhatKeepsFramesComingAndWhatOnlySchedulesOne) {
    // The due value is in real seconds: zero means a frame is wanted at once, kNever that nothing
    // will ask for one.
    struct Case {
        const char* name;
        std::function<void()> start;
        double due;
    };
    float value = 0;
    const std::vector<Case> cases = {
        {"nothing", [] {}, kNever},
        {"a tween", [&] { Tweens::Number(0, 1, 5, [&](float v) { value = v; }); }, 0},
        {"a scaled wait at half speed",
         [] {
             // Three scaled seconds at half speed take 3 / 0.5 = 6 real ones.
             Time::setTimeScale(0.5f);
             []() -> Task<> { co_await WaitSeconds(3); }();
         },
         6},
        {"a scaled wait while time stands still",
         [] {
             // The scaled clock does not move, so no length of rest would bring the wait to its
             // end.
             Time::setTimeScale(0);
             []() -> Task<> { co_await WaitSeconds(3); }();
         },
         kNever},
        {"an unscaled wait", [] { []() -> Task<> { co_await WaitUnscaledSeconds(2); }(); }, 2},
        {"a condition", [] { []() -> Task<> { co_await WaitUntil([] { return false; }); }(); }, 0},
        {"the next frame", [] { []() -> Task<> { co_await NextFrame(); }(); }, 0},
        {"a wake asked for", [] { Engine::Get().WakeAfter(1.5); }, 1.5},
        {"a frame asked for", [] { Engine::Get().RequestFrame(); }, 0},
        {"queued input",
         [] {
             Input::PointerDown({10, 10});
         },
         0},
        {"a worker's wake", [] { std::thread([] { Engine::WakeFromAnyThread(); }).join(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts after a finished frame, so the answer reflects only what the case adds.
        Engine::Get().StepFrame(1.0 / 60);
        c.start();
        const double due = Engine::Get().SecondsUntilDue();
        // Two infinities have no distance to hold against a tolerance, so they are compared by
        // kind.
        if (std::isinf(c.due))
            EXPECT_TRUE(std::isinf(due)) << due;
        else
            EXPECT_NEAR(due, c.due, 1e-3);
        Flows::Reset();
        Tweens::Reset();
        Input::Reset();
        // Two of the cases change the speed, and the setting would carry into the next one.
        Time::setTimeScale(1);
        Engine::Get().StepFrame(1.0 / 60);  // clears the frame asked for and the worker's wake
        Engine::Get().StepFrame(3);         // and the wake asked for
    }
}

}  // namespace
