/*
 * Drives ScheduleManager's boot chain with made-up steps and checks what the scheduler does while
 * the chain runs, after it completes and after it breaks. Each step is a coroutine that answers
 * true, answers false or throws, and the fixture notes in ran which ones were started. The later
 * cases cover what surrounds the boot: quit handlers, the low-memory clean-up and the device tier.
 */
#include "engine/Application.h"
#include "engine/Resources.h"
#include "framework/DeviceLevel.h"
#include "framework/PoolManager.h"
#include "framework/ScheduleManager.h"
#include "framework/ViewManager.h"
#include "tests/framework/FrameworkTest.h"

namespace {
using Step = ScheduleManager::BootStep;

engine::Task<bool> Answer(bool value) {
    co_return value;
}
// Suspends once per frame, so a chain that failed to await its steps would start the next one too
// early and show it in ran.
engine::Task<bool> AfterFrames(int frames, bool value) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    co_return value;
}
// The throw comes after a suspension, so the error has to travel through the awaited task and not
// straight out of the call that started the step.
engine::Task<bool> Throws() {
    co_await engine::NextFrame();
    throw std::runtime_error("table missing");
}
}  // namespace

class BootTest : public FrameworkTest {
protected:
    // The canvas has to be in the scene before the boot runs, since the boot looks for it there,
    // and the steps are set before the first frame starts the chain.
    ScheduleManager* MakeBoot(std::vector<Step> steps) {
        engine::GameObject* canvas = engine::GameObject::Create("UICanvas");
        (void)canvas;
        auto* boot = engine::GameObject::Create("Boot")->AddComponent<ScheduleManager>();
        boot->SetBootSteps(std::move(steps));
        return boot;
    }
    std::vector<std::string> ran;
    // The name is noted when the step is called, not when it finishes, so ran shows a step that is
    // still waiting as well.
    Step Recorded(const std::string& name, std::function<engine::Task<bool>()> body) {
        return {name, [this, name, body] {
                    ran.push_back(name);
                    return body();
                }};
    }
};

// After 1 frame the first step is still waiting out its 3 frames, so only its name is in ran.
// After 4 frames all three have started, but the last one still waits, so inited is false and the
// handler registered before the chain began has not fired. By frame 7 the chain is complete and
// the handler runs.
TEST_F(BootTest, the_chain_awaits_each_step_in_order_and_only_a_complete_chain_lets_the_scheduler_tick) {
    auto* boot = MakeBoot({Recorded("ClientManager", [] { return AfterFrames(3, true); }),
                           Recorded("DataManager", [] { return Answer(true); }),
                           Recorded("ViewManager", [] { return AfterFrames(2, true); })});
    EXPECT_EQ(boot->uiCanvas()->name(), "UICanvas");
    int fired = 0;
    boot->On(0, ScheduleManager::ScheduleUpdateHandler(nullptr, "t", [&](float) { ++fired; }), 100);
    Frames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"ClientManager"});
    Frames(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"ClientManager", "DataManager", "ViewManager"}));
    EXPECT_FALSE(boot->inited());
    EXPECT_EQ(fired, 0);
    Frames(3);
    EXPECT_TRUE(boot->inited());
    EXPECT_GT(fired, 0);
}

TEST_F(BootTest, a_step_answering_false_stops_the_chain_with_its_name_logged_at_error_level) {
    enginetest::LogCapture log;
    auto* boot = MakeBoot({Recorded("GameController::Init", [] { return AfterFrames(1, false); }),
                           Recorded("GuideManager::Init", [] { return Answer(true); })});
    EXPECT_EQ(engine::Log::Filter(), engine::LogLevel::Error);  // the boot limits the log
    Frames(5);
    EXPECT_EQ(ran, std::vector<std::string>{"GameController::Init"});
    EXPECT_FALSE(boot->inited());
    EXPECT_TRUE(boot->bootFailed());
    EXPECT_TRUE(log.Contains("boot: step GameController::Init answered false"));
}

// The third step throws as soon as it is called, without being a coroutine, so reaching it would
// leave its own trace. The expected log line joins the step's name with the text of the exception.
TEST_F(BootTest, a_step_that_fails_stops_the_chain_and_its_error_is_logged_with_the_step) {
    enginetest::LogCapture log;
    auto* boot = MakeBoot(
        {Recorded("DataManager::Init", Throws),
         Recorded("ViewManager::Init", [] { return Answer(true); }),
         {"LoadingWnd::Load", []() -> engine::Task<bool> { throw std::logic_error("not reached"); }}});
    Frames(5);
    EXPECT_EQ(ran, std::vector<std::string>{"DataManager::Init"});
    EXPECT_FALSE(boot->inited());
    EXPECT_TRUE(log.Contains("boot: step DataManager::Init failed: table missing"));
}

TEST_F(BootTest, quit_runs_the_quit_handlers_once_in_order_and_low_memory_cleans_pools_and_views) {
    auto* boot = MakeBoot({});
    Frames(1);
    std::string order;
    boot->AddApplicationQuitHandler([&] { order += "1"; });
    // Removing the middle handler shows that the returned id picks out one handler and leaves the
    // order of the others alone.
    const int removed = boot->AddApplicationQuitHandler([&] { order += "x"; });
    boot->AddApplicationQuitHandler([&] { order += "2"; });
    boot->RemoveApplicationQuitHandler(removed);

    engine::Resources::ClearCache();
    ViewManager* views = ViewManager::Instance();
    ViewNormal* view = views->CreateView("Effects/none");
    // Releasing a view parks it for reuse instead of dropping it, which gives the low-memory
    // signal something to clear.
    views->ReleaseView(view);
    ASSERT_EQ(views->ParkedCount("Effects/none"), 1u);
    engine::Application::RaiseLowMemory();
    EXPECT_EQ(views->ParkedCount("Effects/none"), 0u);

    engine::Scene::Current().BroadcastApplicationQuit();
    // The second broadcast must add nothing: the expected "12" would otherwise become "1212".
    engine::Scene::Current().BroadcastApplicationQuit();
    EXPECT_EQ(order, "12");
}

// The rows sit on the edges of each limit. With 5 processors, 6000 MB of graphics memory and 8000
// MB of system memory give High, and one less of either gives Mid. System memory of 3999 or
// graphics memory of 1999 gives Low however large the other is. The vendor in the first row and a
// count of 4 processors give Low even with plenty of memory.
TEST_F(BootTest, device_tier_follows_vendor_processors_and_memory) {
    struct Case {
        int vendor, cpus;
        int64_t gpu, ram;
        eDeviceLevel expected;
    };
    const Case cases[] = {
        {0x8086, 16, 16000, 32000, eDeviceLevel::Low}, {0, 4, 16000, 32000, eDeviceLevel::Low},
        {0, 5, 6000, 8000, eDeviceLevel::High},        {0, 5, 6000, 7999, eDeviceLevel::Mid},
        {0, 5, 6000, 3999, eDeviceLevel::Low},         {0, 5, 5999, 16000, eDeviceLevel::Mid},
        {0, 5, 2000, 3999, eDeviceLevel::Low},         {0, 5, 1999, 16000, eDeviceLevel::Low},
    };
    for (const Case& c : cases) {
        engine::DeviceInfo info;
        info.graphicsVendorId = c.vendor;
        info.processorCount = c.cpus;
        info.graphicsMemoryMB = c.gpu;
        info.systemMemoryMB = c.ram;
        engine::Application::SetDeviceForTest(info);
        EXPECT_EQ(DeviceLevel::GetDeviceLevel(), c.expected) << c.cpus << " " << c.gpu << " " << c.ram;
        EXPECT_EQ(DeviceLevel::level, c.expected);
    }
    // The device description is global state, so the made-up one must not reach later tests.
    engine::Application::ResetDevice();
}
