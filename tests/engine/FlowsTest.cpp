/*
 * Runs coroutines on the engine's frame loop and checks when they resume, how they end and when
 * their frames are freed. The tests start tasks, step a set number of frames of 1/60 s, and
 * compare strings that the coroutines append to a shared list, often with the frame number in
 * them. Error lines from the log go to a second list, which tells a failure nobody observed from
 * one that reached an awaiter. The clock, the log sink and the live coroutines are global, so the
 * fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"

using namespace engine;

namespace {

class FlowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Log::SetTestSink(
            [](LogLevel level, std::string_view line, void* user) {
                if (level == LogLevel::Error)
                    static_cast<std::vector<std::string>*>(user)->emplace_back(line);
            },
            &errors);
    }
    void TearDown() override {
        Flows::Reset();
        Scene::Current().Clear();
        // The sink holds a pointer to this fixture's error list, so it has to go before the
        // fixture does.
        Log::SetTestSink(nullptr, nullptr);
        Time::Reset();
    }
    void Frames(int n) { Engine::Get().StepFrames(n, 1.0 / 60.0); }

    std::vector<std::string> events;
    std::vector<std::string> errors;
};

// Marks when a coroutine frame is destroyed, so tests see that it was freed.
struct FrameGuard {
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// The name is taken by value because the coroutine outlives the call and its temporaries; the list
// is a reference and must outlive the task.
Task<> Ticker(std::vector<std::string>& out, std::string name, int steps) {
    for (int i = 0; i < steps; ++i) {
        out.push_back(name + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
    }
    out.push_back(name + "-end@" + std::to_string(Time::frameCount()));
}

TEST_F(FlowsTest, TasksRunToTheirFirstWaitAtOnceThenResumeOncePerFrameInStartOrder) {
    Task<> a = Ticker(events, "a", 2);
    Task<> b = Ticker(events, "b", 1);
    // No frame has been stepped yet: the calls themselves ran both bodies up to their first wait.
    EXPECT_EQ(events, (std::vector<std::string>{"a0@0", "b0@0"}));
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"a0@0", "b0@0", "a1@1", "b-end@1"}));
    EXPECT_TRUE(b.IsDone());
    EXPECT_FALSE(a.IsDone());
    Frames(1);
    EXPECT_EQ(events.back(), "a-end@2");
    EXPECT_TRUE(a.IsDone());
    EXPECT_EQ(Flows::LiveCount(), 0u);
}

Task<int> Doubled(int v, double wait) {
    co_await WaitSeconds(wait);
    co_return v * 2;
}

Task<> Sum(std::vector<std::string>& out) {
    const int x = co_await Doubled(2, 0.5);
    out.push_back("x=" + std::to_string(x) + "@" + std::to_string(Time::frameCount()));
    // Starts in frame 30, in the same resumption that wrote x, so its wait of zero ends in frame
    // 31.
    Task<int> y = Doubled(5, 0);
    out.push_back("y=" + std::to_string(co_await y));
}

TEST_F(FlowsTest, AwaitingATaskResumesTheAwaiterInTheFrameItEnds) {
    Task<> t = Sum(events);
    Frames(29);
    EXPECT_TRUE(events.empty());
    Frames(1);  // 30 frames of 1/60 s are half a second
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "x=4@30");
    Frames(1);  // a wait of zero still yields to the next frame
    EXPECT_EQ(events.back(), "y=10");
    EXPECT_TRUE(t.IsDone());
}

TEST_F(FlowsTest, WaitsFollowTheirClocks) {
    // At half speed 60 frames are one unscaled second but only half a scaled one, so the scaled
    // wait needs 120.
    Time::setTimeScale(0.5f);
    auto waiter = [](double s, bool unscaled, bool& done) -> Task<> {
        if (unscaled)
            co_await WaitUnscaledSeconds(s);
        else
            co_await WaitSeconds(s);
        done = true;
    };
    bool scaled = false, unscaled = false;
    Task<> a = waiter(1.0, false, scaled);
    Task<> b = waiter(1.0, true, unscaled);
    Frames(60);
    EXPECT_TRUE(unscaled);
    EXPECT_FALSE(scaled);
    Frames(60);
    EXPECT_TRUE(scaled);
}

TEST_F(FlowsTest, WaitUntilAndEndOfFrame) {
    bool flag = false;
    // The captures live in the lambda object, not in the coroutine frame, so the lambda stays in a
    // local that outlives its task.
    auto until = [&]() -> Task<> {
        co_await WaitUntil([&] { return flag; });
        events.push_back("until@" + std::to_string(Time::frameCount()));
    };
    auto late = [&]() -> Task<> {
        co_await NextFrame();
        events.push_back("next@" + std::to_string(Time::frameCount()));
        co_await EndOfFrame();
        events.push_back("end@" + std::to_string(Time::frameCount()));
        // Asked for during the end-of-frame phase itself, this wait means the end of the next
        // frame: 1, then 2.
        co_await EndOfFrame();
        events.push_back("end2@" + std::to_string(Time::frameCount()));
    };
    Task<> a = until();
    Task<> b = late();
    Frames(2);
    // Set after frame 2, so the condition is first found true in frame 3.
    flag = true;
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"next@1", "end@1", "end2@2", "until@3"}));
}

Task<bool> Load(bool ok, double wait, std::string name, std::vector<std::string>& out) {
    co_await WaitSeconds(wait);
    out.push_back(name);
    if (!ok) throw std::runtime_error(name + " is missing");
    co_return true;
}

TEST_F(FlowsTest, AwaitAllWaitsForEveryTaskAndThenFailsWithTheFirstFailureInListOrder) {
    std::vector<Task<bool>> loads;
    // The waits run against the list order: c fails first in time, at 0.1 s, but b is the first
    // failure in the list.
    loads.push_back(Load(true, 0.3, "a", events));
    loads.push_back(Load(false, 0.2, "b", events));
    loads.push_back(Load(false, 0.1, "c", events));
    loads.push_back(Load(true, 0.5, "d", events));
    Task<std::vector<bool>> all = WhenAll(std::move(loads));
    // Twenty frames are 0.33 s: a, b and c have ended, while d needs 0.5 s, or 30 frames.
    Frames(20);
    EXPECT_FALSE(all.IsDone()) << "d is still loading";
    Frames(10);
    ASSERT_TRUE(all.IsDone());
    EXPECT_EQ(events, (std::vector<std::string>{"c", "b", "a", "d"}));
    try {
        all.Result();
        FAIL() << "await all answered despite a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "b is missing");
    }
    EXPECT_TRUE(errors.empty()) << "the failures were observed, none is unhandled";
}

TEST_F(FlowsTest, AwaitAllOfMixedTasksAnswersOnceAllSucceed) {
    auto words = [](Task<int> a, Task<bool> b) -> Task<std::string> {
        co_await WhenAll(std::move(a), std::move(b));
        co_return "both";
    };
    Task<std::string> t = words(Doubled(1, 0.1), Load(true, 0.2, "x", events));
    // Twelve frames are 0.2 s, the longer of the two waits and not their sum, because both tasks
    // began when the arguments were evaluated.
    Frames(12);
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), "both");
}

Task<> Fails(double wait) {
    // With a wait of zero the throw comes during the call itself; the body is still a coroutine,
    // so the exception is kept in the task and does not reach the caller.
    if (wait > 0) co_await WaitSeconds(wait);
    throw std::runtime_error("table 'fish' failed to load");
}

TEST_F(FlowsTest, AnErrorNobodyAwaitsIsLoggedWithItsMessageOnce) {
    (void)Fails(0.1);            // dropped at once, fails later
    { Task<> kept = Fails(0); }  // failed before it was dropped
    Task<> held = Fails(0.1);
    Frames(7);
    // Three tasks have failed but two lines are logged: the held one could still be awaited, so
    // its error is not yet reported.
    ASSERT_EQ(errors.size(), 2u);
    for (const auto& line : errors)
        EXPECT_NE(line.find("table 'fish' failed to load"), std::string::npos) << line;
    // Letting go of the last handle settles that nobody will observe the failure, and the third
    // line is written.
    held = Task<>();
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(FlowsTest, AnAwaitedErrorReachesTheAwaiterAndIsNotLogged) {
    auto guarded = [&]() -> Task<bool> {
        try {
            // The exception is thrown again at this point, inside the awaiter, and that counts as
            // observing it.
            co_await Fails(0.1);
        } catch (const std::exception& e) {
            events.push_back(e.what());
            co_return false;
        }
        co_return true;
    };
    Task<bool> t = guarded();
    Frames(7);
    ASSERT_TRUE(t.IsDone());
    EXPECT_FALSE(t.Result());
    EXPECT_EQ(events, (std::vector<std::string>{"table 'fish' failed to load"}));
    EXPECT_TRUE(errors.empty());
}

Task<> OwnedLoop(bool* destroyed, int* ticks) {
    // The guard is a local of an endless loop, so its destructor runs only when the coroutine
    // frame is destroyed from outside.
    FrameGuard guard{destroyed};
    for (;;) {
        ++*ticks;
        co_await WaitSeconds(0.1);
    }
}

TEST_F(FlowsTest, ARoutineBoundToAnObjectStopsWhenTheObjectIsDestroyed) {
    GameObject* fish = GameObject::Create("Fish");
    bool destroyed = false;
    int ticks = 0;
    Task<> loop = OwnedLoop(&destroyed, &ticks);
    loop.BindTo(fish);
    // Thirteen frames are about 0.22 s, which gives a tick at the start, one at 0.1 s and one at
    // 0.2 s.
    Frames(13);
    EXPECT_EQ(ticks, 3);
    GameObject::Destroy(fish);  // gone at the end of the next frame
    Frames(2);
    EXPECT_TRUE(destroyed) << "the frame is freed without waiting for the routine's next tick";
    EXPECT_TRUE(loop.IsCancelled());
    Frames(20);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(errors.empty()) << "a stop is no error";
    EXPECT_EQ(Flows::LiveCount(), 0u);
}

TEST_F(FlowsTest, StoppingATaskCancelsItAndItsAwaiterSeesTheStop) {
    bool destroyed = false;
    int ticks = 0;
    Task<> inner = OwnedLoop(&destroyed, &ticks);
    // Takes the task by reference, so the test keeps the handle and can stop the task while it is
    // being awaited.
    auto outer = [&](Task<>& t) -> Task<> {
        try {
            co_await t;
        } catch (const TaskCancelled&) {
            events.push_back("cancelled");
        }
    };
    Task<> o = outer(inner);
    Frames(1);
    inner.Stop();
    // No frame is stepped after the stop: freeing the frame and resuming the awaiter both happen
    // inside the call.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(events, (std::vector<std::string>{"cancelled"}));
    EXPECT_TRUE(o.IsDone());
}

TEST_F(FlowsTest, ATaskThatStopsItselfEndsAtItsNextWait) {
    Task<> self;
    auto routine = [&]() -> Task<> {
        // Needed so that the assignment to self is done before the body uses it; until this first
        // wait the handle is still empty.
        co_await NextFrame();
        // The body is running, so its frame cannot be freed here; the stop takes hold at the next
        // wait, after one more event.
        self.Stop();
        events.push_back("after stop");
        co_await NextFrame();
        events.push_back("never");
    };
    self = routine();
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"after stop"}));
    EXPECT_TRUE(self.IsCancelled());
}

TEST_F(FlowsTest, ACompletionResumesItsAwaitersInTheNextCoroutinePhase) {
    Completion<std::string> text;
    Completion<> failing;
    auto reader = [&]() -> Task<> {
        events.push_back(co_await text);
        try {
            co_await failing;
        } catch (const std::exception& e) {
            events.push_back(e.what());
        }
    };
    Task<> t = reader();
    Frames(2);
    // Joining the thread makes sure the result is stored before the check, so an empty list means
    // the reader waits for the main loop.
    std::thread([&] { text.SetResult("hello"); }).join();
    EXPECT_TRUE(events.empty()) << "never resumed off the main loop";
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"hello"}));
    EXPECT_TRUE(failing.SetError("no network"));
    EXPECT_FALSE(failing.SetResult()) << "the first outcome wins";
    Frames(1);
    EXPECT_EQ(events.back(), "no network");
    EXPECT_TRUE(t.IsDone());
}

TEST_F(FlowsTest, ResetFreesEverySuspendedFrame) {
    bool d1 = false, d2 = false;
    int ticks = 0;
    (void)OwnedLoop(&d1, &ticks);
    Completion<int> never;
    auto waiting = [&]() -> Task<int> {
        FrameGuard g{&d2};
        co_return co_await never;
    };
    Task<int> w = waiting();
    // The loop whose handle was dropped still counts, since dropping a handle does not stop a
    // running task.
    EXPECT_EQ(Flows::LiveCount(), 2u);
    Flows::Reset();
    EXPECT_TRUE(d1);
    EXPECT_TRUE(d2);
    EXPECT_TRUE(w.IsCancelled());
    EXPECT_EQ(Flows::LiveCount(), 0u);
}

}  // namespace
