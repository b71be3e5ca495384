/*
 * Drives coroutines and delayed calls through fixed frames of 1/60 s and compares the names they
 * add to `events` with what should have run by then. Each test starts work through TimedTasks,
 * steps the engine, then checks the log and the counts of what is still running. A wait of 0.1 s
 * therefore takes six frames. Some of that work refers to locals of the test body, so TearDown
 * drops it before anything can step again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"

using namespace engine;

namespace {

class TimedTasksTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override {
        TimedTasks::Reset();
        Flows::Reset();
        Scene::Current().Clear();
        Time::Reset();
    }
    void Frames(int n) { Engine::Get().StepFrames(n, 1.0 / 60.0); }
    std::vector<std::string> events;
};

// A routine that notes a tick every tenth of a second until stopped.
Task<> Ticking(std::vector<std::string>& out, std::string name) {
    for (;;) {
        co_await WaitSeconds(0.1);
        out.push_back(name);
    }
}

TEST_F(TimedTasksTest, StoppingATagStopsEveryRoutineWithThatTagAndNoOther) {
    TimedTasks::Run(Ticking(events, "hint1"), "checkHintTimer");
    TimedTasks::Run(Ticking(events, "hint2"), "checkHintTimer");
    TimedTasks::Run(Ticking(events, "music"), "gameMusic");
    TimedTasks::Run(Ticking(events, "free"));
    Frames(6);
    EXPECT_EQ(events, (std::vector<std::string>{"hint1", "hint2", "music", "free"}));
    EXPECT_EQ(TimedTasks::Stop("checkHintTimer"), 2);
    EXPECT_EQ(TimedTasks::Count("checkHintTimer"), 0);
    events.clear();
    Frames(6);
    EXPECT_EQ(events, (std::vector<std::string>{"music", "free"}));
    EXPECT_EQ(TimedTasks::Stop("checkHintTimer"), 0);
    EXPECT_EQ(TimedTasks::RunningCount(), 2u);
}

TEST_F(TimedTasksTest, ARoutineMayStopItsOwnTagAndStartAgain) {
    // The idle-hint timer restarts itself: the running one must end, the new one must live.
    int starts = 0;
    // The std::function gives the lambda a name it can call itself by. A suspended routine still
    // reads its captures through this object, so it has to outlive the frames stepped below.
    std::function<Task<>()> restarting = [&]() -> Task<> {
        ++starts;
        co_await WaitSeconds(0.1);
        if (starts < 3) {
            // Stopping its own tag does not cut the running routine short on the spot: it carries
            // on to its next co_await, so the Run below is still reached.
            TimedTasks::Stop("checkHintTimer");
            TimedTasks::Run(restarting(), "checkHintTimer");
        }
        co_await WaitSeconds(10);
        events.push_back("never");
    };
    TimedTasks::Run(restarting(), "checkHintTimer");
    Frames(20);
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(TimedTasks::Count("checkHintTimer"), 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(TimedTasksTest, DelayedCallsRunOnceAfterTheirTimeUnlessStopped) {
    TimedTasks::Delay(0.5, [&] { events.push_back("late"); });
    const auto early = TimedTasks::Delay(
        0.2, [&] { events.push_back("early"); }, "hintTimeout");
    const auto stopped = TimedTasks::Delay(
        0.3, [&] { events.push_back("stopped"); }, "effect_x");
    EXPECT_TRUE(TimedTasks::IsRunning(early));
    // 12 frames are 0.2 s: the early call is due, while the one at 0.3 s needs 18 frames and can
    // still be stopped.
    Frames(12);
    EXPECT_EQ(events, (std::vector<std::string>{"early"}));
    EXPECT_FALSE(TimedTasks::IsRunning(early));
    EXPECT_TRUE(TimedTasks::Stop(stopped));
    Frames(30);
    EXPECT_EQ(events, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(TimedTasks::RunningCount(), 0u);
}

TEST_F(TimedTasksTest, RoutinesOwnedByAnObjectEndWithIt) {
    GameObject* owner = GameObject::Create("Effect");
    TimedTasks::Run(Ticking(events, "owned"), "", owner);
    TimedTasks::Delay(
        1.0, [&] { events.push_back("owned call"); }, "", owner);
    Frames(6);
    EXPECT_EQ(events, (std::vector<std::string>{"owned"}));
    GameObject::Destroy(owner);
    // Two seconds would bring twenty more ticks and the delayed call, so an unchanged log shows
    // that both ended with the owner.
    Frames(120);
    EXPECT_EQ(events, (std::vector<std::string>{"owned"}));
    EXPECT_EQ(TimedTasks::RunningCount(), 0u);
    EXPECT_EQ(Flows::LiveCount(), 0u);
}

}  // namespace
