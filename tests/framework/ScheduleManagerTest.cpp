/*
 * Checks ScheduleManager, which walks a list of timed entries each frame, adds the frame's scaled
 * time to each and calls the handler when its interval is reached. An entry that is finished or
 * turned off is first marked and then removed by a later walk, its node going to a queue for
 * reuse. That delay, together with handlers that add or stop entries during the walk, is behind
 * most of the expected counts and orders below. The step of 0.125 s is exact in binary, so firing
 * frames can be counted.
 */
#include <stdexcept>

#include "framework/ScheduleManager.h"
#include "tests/framework/FrameworkTest.h"

namespace {
using Handler = ScheduleManager::ScheduleUpdateHandler;

// Something that owns timed entries.
class Ticker : public engine::Component {
public:
    // Records the accumulated time handed to the handler, so tests check both how often it fired
    // and with what value.
    void Tick(float dt) {
        fired.push_back(dt);
        if (onTick) onTick();
    }
    void Other(float) { ++others; }
    std::vector<float> fired;
    int others = 0;
    // Lets a test change the schedule from inside a firing, while the walk is under way.
    std::function<void()> onTick;
};
}  // namespace

class ScheduleManagerTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // This flag is static and the quit test leaves it true, so without the reset later tests
        // would find a scheduler that does nothing.
        ScheduleManager::ApplicationIsQuitting = false;
        schedule = engine::GameObject::Create("Boot")->AddComponent<ScheduleManager>();
        ticker = engine::GameObject::Create("Ticker")->AddComponent<Ticker>();
        // A zero-length frame completes the start without adding time to anything.
        Frames(1, 0);  // the empty chain completes: the scheduler is inited
        ASSERT_TRUE(schedule->inited());
    }
    // Builds a new Handler on each call. Handlers are matched by object and method, so Off(tick())
    // still finds the entry made by an earlier call.
    Handler tick() { return Handler(ticker, &Ticker::Tick); }
    static constexpr double kDt = 0.125;  // exact in binary, so thresholds are exact too
    ScheduleManager* schedule = nullptr;
    Ticker* ticker = nullptr;
};

TEST_F(ScheduleManagerTest, once_fires_in_the_frame_the_time_reaches_its_interval_and_leaves_the_next_frame) {
    schedule->Once(1.0f, tick());
    // Seven frames make 0.875 s, just short of the interval; the eighth reaches 1.0.
    Frames(7, kDt);
    EXPECT_TRUE(ticker->fired.empty());
    Frames(1, kDt);
    EXPECT_EQ(ticker->fired, std::vector<float>{1.0f});
    EXPECT_EQ(schedule->entryCount(), 1u);  // marked, still listed
    Frames(1, kDt);
    EXPECT_EQ(schedule->entryCount(), 0u);
    EXPECT_EQ(ticker->fired.size(), 1u);
}

TEST_F(ScheduleManagerTest, a_loop_count_fires_that_many_times_with_the_whole_accumulated_time) {
    schedule->On(0.5f, tick(), 3);
    // It fires in frames 4, 8 and 12. Twenty frames would have room for five firings, so the count
    // is what stops it.
    Frames(20, kDt);
    EXPECT_EQ(ticker->fired, (std::vector<float>{0.5f, 0.5f, 0.5f}));
    // The excess is dropped at each firing, so an entry fires at most once a frame.
    schedule->On(0.2f, Handler(ticker, &Ticker::Other), ScheduleManager::kForever);
    // The time reaches 0.125, then 0.25, which passes 0.2 and fires; the extra 0.05 is dropped.
    // That is every second frame, so twice in four.
    Frames(4, kDt);
    EXPECT_EQ(ticker->others, 2);
    // Zero and negative loop counts fire once.
    ticker->fired.clear();
    // An interval of 0 is due in each frame, so a single firing in three frames comes from the
    // loop count.
    schedule->On(0, tick(), 0);
    Frames(3, kDt);
    EXPECT_EQ(ticker->fired.size(), 1u);
}

TEST_F(ScheduleManagerTest, a_second_on_for_a_running_handler_is_refused_but_off_then_on_rearms_in_place) {
    enginetest::LogCapture log;
    schedule->On(1.0f, tick(), 5);
    schedule->On(1.0f, Handler(ticker, &Ticker::Other), 5);
    Frames(4, kDt);
    schedule->On(0.125f, tick(), 1);  // same object and method: the same handler
    EXPECT_TRUE(log.Contains("ScheduleUpdate, 同一个函数不能同时注册多个更新器"));
    Frames(4, kDt);
    // The refused call changed nothing: 0.5 s before it and 0.5 s after it add up to the first
    // interval of 1.0.
    EXPECT_EQ(ticker->fired, std::vector<float>{1.0f});  // old interval and time kept
    schedule->Off(tick());
    schedule->On(0.25f, tick(), 2);
    // Remembering the count of lines shows that registering again after Off adds no new error.
    const size_t errors = log.lines().size();
    Frames(4, kDt);
    EXPECT_EQ(log.lines().size(), errors);
    EXPECT_EQ(ticker->fired, (std::vector<float>{1.0f, 0.25f, 0.25f}));
    // A re-armed entry keeps its place: still before one registered after it.
    std::string order;
    // Handlers without an object are told apart by their name.
    Handler a(nullptr, "a", [&](float) { order += "a"; }), b(nullptr, "b", [&](float) { order += "b"; });
    schedule->On(0, a, 2);
    schedule->On(0, b, 2);
    schedule->Off(a);
    schedule->On(0, a, 2);
    Frames(1, kDt);
    EXPECT_EQ(order, "ab");
    schedule->Off(Handler(ticker, &Ticker::Tick));
    schedule->Off(Handler(nullptr, "never", [](float) {}));  // never registered: nothing
}

TEST_F(ScheduleManagerTest, a_failing_handler_is_logged_and_the_other_entries_still_run_that_frame) {
    enginetest::LogCapture log;
    schedule->On(0, Handler(nullptr, "bad", [](float) { throw std::runtime_error("boom"); }), 2);
    schedule->On(0, tick(), 2);
    // The failing entry was registered first, so the ticker firing in this frame shows that the
    // walk went on after the exception.
    Frames(1, kDt);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(ticker->fired.size(), 1u);
    Frames(1, kDt);
    EXPECT_EQ(ticker->fired.size(), 2u);
}

TEST_F(ScheduleManagerTest, an_entry_never_outlives_its_object) {
    schedule->On(0, tick(), ScheduleManager::kForever);
    bool ran = false;
    engine::GameObject* other = engine::GameObject::Create("Other");
    // A handler made from a callable is also tied to the object given with it, and is dropped when
    // that object is destroyed.
    schedule->On(0, Handler(other, "f", [&](float) { ran = true; }), ScheduleManager::kForever);
    engine::GameObject::DestroyImmediate(ticker->gameObject());
    engine::GameObject::DestroyImmediate(other);
    Frames(2, kDt);  // would crash on a dangling object under the sanitizer
    EXPECT_FALSE(ran);
    EXPECT_EQ(schedule->entryCount(), 0u);
}

TEST_F(ScheduleManagerTest,
       entries_fire_in_registration_order_and_one_appended_mid_walk_runs_the_same_frame) {
    std::string order;
    schedule->On(0,
                 Handler(nullptr, "a",
                         [&](float) {
                             order += "a";
                             schedule->On(0, Handler(nullptr, "c", [&](float) { order += "c"; }), 1);
                         }),
                 1);
    schedule->On(0, Handler(nullptr, "b", [&](float) { order += "b"; }), 1);
    // The entry "c" is appended behind "b" while "a" is running, so the same walk still comes to
    // it.
    Frames(1, kDt);
    EXPECT_EQ(order, "abc");
    // Appended by the last entry of the list: not met until the next frame.
    order.clear();
    schedule->On(0,
                 Handler(nullptr, "d",
                         [&](float) {
                             order += "d";
                             schedule->On(0, Handler(nullptr, "e", [&](float) { order += "e"; }), 1);
                         }),
                 1);
    Frames(1, kDt);
    EXPECT_EQ(order, "d");
    Frames(1, kDt);
    EXPECT_EQ(order, "de");
}

TEST_F(ScheduleManagerTest, turned_off_before_the_walk_reaches_it_means_it_does_not_fire) {
    schedule->On(0, Handler(nullptr, "first", [&](float) { schedule->Off(tick()); }), 1);
    // Registered second, so the walk runs "first" before it, and by then the entry is marked off.
    schedule->On(0, tick(), 1);
    Frames(1, kDt);
    EXPECT_TRUE(ticker->fired.empty());
    EXPECT_EQ(schedule->entryCount(), 1u);  // "first" fired its last loop; removed next frame
}

TEST_F(ScheduleManagerTest, the_free_node_queue_keeps_at_most_128_nodes) {
    std::vector<Handler> handlers;
    // Each name must differ, or the scheduler would refuse the repeats as the same handler.
    for (int i = 0; i < 200; ++i) handlers.emplace_back(nullptr, "h" + std::to_string(i), [](float) {});
    for (auto& h : handlers) schedule->On(100, h, 1);
    ASSERT_EQ(schedule->freeNodeCount(), 0u);
    // Off merely marks the entries; the next walk removes all 200 and parks 128 nodes, letting the
    // other 72 go.
    for (auto& h : handlers) schedule->Off(h);
    Frames(1, kDt);
    EXPECT_EQ(schedule->entryCount(), 0u);
    EXPECT_EQ(schedule->freeNodeCount(), 128u);
    schedule->On(1, handlers[0], 1);  // reuses a parked node
    EXPECT_EQ(schedule->freeNodeCount(), 127u);
}

TEST_F(ScheduleManagerTest, paused_or_quitting_the_scheduler_fires_and_accumulates_nothing) {
    schedule->On(0.5f, tick(), ScheduleManager::kForever);
    schedule->Pause();
    // One second passes, enough for two firings. Afterwards it still takes four full frames to
    // reach 0.5 s, so no time was gathered during the pause.
    Frames(8, kDt);
    schedule->Resume();
    Frames(3, kDt);
    EXPECT_TRUE(ticker->fired.empty());
    Frames(1, kDt);
    EXPECT_EQ(ticker->fired.size(), 1u);
    engine::Application::RaiseQuit();
    EXPECT_TRUE(ScheduleManager::ApplicationIsQuitting);
    Frames(8, kDt);
    EXPECT_EQ(ticker->fired.size(), 1u);
}

TEST_F(ScheduleManagerTest, a_resting_engine_is_woken_when_the_next_entry_is_due) {
    engine::Time::setTimeScale(0.5f);  // entries count scaled time, the engine rests in real time
    schedule->On(2.0f, Handler(ticker, &Ticker::Other), 1);
    schedule->Once(1.0f, tick());
    Frames(2, kDt);
    // Two frames at half speed count as 0.125 s. The nearer entry has 0.875 s of scaled time left,
    // which takes 1.75 s of real time.
    EXPECT_NEAR(engine::Engine::Get().SecondsUntilDue(), (1.0 - 2 * kDt * 0.5) / 0.5, 1e-3);
    // The time scale is global and would slow the tests that follow.
    engine::Time::setTimeScale(1);
}

TEST_F(ScheduleManagerTest, an_entry_a_handler_stops_after_the_walk_passed_it_does_not_wake_the_engine) {
    auto* later = engine::GameObject::Create("Later")->AddComponent<Ticker>();
    schedule->On(0.5f, Handler(ticker, &Ticker::Other), ScheduleManager::kForever);
    schedule->Once(2 * kDt, tick());
    schedule->On(1.0f, Handler(later, &Ticker::Other), ScheduleManager::kForever);
    // In the second frame the walk has already passed the first entry, with 0.25 s left on it,
    // when this handler stops it.
    ticker->onTick = [&] { schedule->Off(Handler(ticker, &Ticker::Other)); };
    Frames(2, kDt);
    ASSERT_EQ(ticker->fired.size(), 1u);
    // The next wake belongs to the entry due at 1.0 s, 0.75 s away. Had the stopped entry still
    // counted, the answer would be 0.25.
    EXPECT_NEAR(engine::Engine::Get().SecondsUntilDue(), 1.0 - 2 * kDt, 1e-3);
}
