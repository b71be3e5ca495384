/*
 * Checks FlyItem, which sends icons flying to a counter and credits the amount as they land. The
 * fixture replaces the game's windows with FlyItemTargets: each counter callback records its call,
 * and positions and flags are fixed or settable by the test. A TouchMask object under the fly
 * layer shows whether input is blocked. The tests then step frames, or interrupt a flight, and
 * compare what was credited and how often the completion ran.
 */
#include "engine/Application.h"
#include "framework/FlyItem.h"
#include "framework/ViewManager.h"
#include "tests/framework/FrameworkTest.h"

namespace {
struct Call {
    int amount;
    float duration;
    bool isAD;
};
}  // namespace

class FlyItemTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::GameObject::Create("Boot")->AddComponent<ScheduleManager>();
        Frames(1);
        auto init = ViewManager::Instance()->Init();
        part = engine::GameObject::Create("FlyItemPart");
        mask = engine::GameObject::Create("TouchMask", part);
        mask->SetActive(false);
        FlyItemTargets t;
        // Answers null once a test has destroyed the layer and cleared part, which is how the case
        // without a fly layer is set up.
        t.flyItemPart = [this] { return part ? part->transform() : nullptr; };
        t.isGaming = [this] { return gaming; };
        t.topCoinChangeAnim = [this](int a, float d, bool ad) { topCoins.push_back({a, d, ad}); };
        t.gameCoinChangeAnim = [this](int a, float d, bool ad) { gameCoins.push_back({a, d, ad}); };
        t.expChangeAnim = [this](int a, float d, bool ad) {
            exps.push_back({a, d, ad});
            // Keeps a running total, so tests of interrupted flights can check the sum without
            // caring how many calls made it up.
            credited += a;
        };
        t.foodChangeAnim = [this](int a, float d, bool ad) { foods.push_back({a, d, ad}); };
        t.topCoinPos = [] { return engine::Vec3{500, 1200, 0}; };
        t.gameCoinPos = [] { return engine::Vec3{-500, 1200, 0}; };
        t.expPos = [] { return engine::Vec3{0, 1200, 0}; };
        t.fishPos = [] { return engine::Vec3{0, -1000, 0}; };
        t.feedButtonActive = [this] { return feedActive; };
        t.flyToFoodBtnComplete = [this] { ++feedClosed; };
        FlyItemSeam::Install(t);
    }
    void TearDown() override {
        // Flights are dropped before the targets are removed, because the callbacks in both point
        // into this fixture.
        FlyItem::ResetForTest();
        FlyItemSeam::Uninstall();
        FrameworkTest::TearDown();
    }
    engine::GameObject* part = nullptr;
    engine::GameObject* mask = nullptr;
    bool gaming = false, feedActive = true;
    std::vector<Call> topCoins, gameCoins, exps, foods;
    int credited = 0, completions = 0, feedClosed = 0;
};

// Without the ad flag, coins up to 10 get an icon each, and beyond that one more per full five
// coins: 14 still gives 10, 15 gives 11, and 60 gives 10 + 50 / 5 = 20. With the flag the same 100
// coins give 51 icons instead of 28, and 500 stops at 60. The other two types listed get one icon
// per unit.
TEST_F(FlyItemTest, icon_counts_thin_out_coins_and_cap_them) {
    struct Case {
        int type, price;
        bool ad;
        int icons;
    };
    for (const Case& c :
         {Case{0, 7, false, 7}, Case{0, 10, false, 10}, Case{0, 14, false, 10}, Case{0, 15, false, 11},
          Case{0, 20, false, 12}, Case{0, 60, false, 20}, Case{0, 100, false, 28}, Case{0, 100, true, 51},
          Case{0, 500, true, 60}, Case{1, 12, false, 12}, Case{4, 5, true, 5}})
        EXPECT_EQ(FlyItem::IconCount(c.type, c.price, c.ad), c.icons)
            << c.type << " " << c.price << " " << c.ad;
}

// Coins are credited in one call when the first icon lands, not per icon. Nothing has landed after
// 30 frames (0.5 s), the credit is there after 70, the completion has run by frame 90, and the
// mask stays up a while longer before it lifts by frame 125.
TEST_F(FlyItemTest, coins_reach_their_counter_with_the_whole_amount_and_the_mask_lifts_after_the_last) {
    FlyItem::FlyItemIcon(
        FlyItem::kCoin, 20, [&] { ++completions; }, false);
    EXPECT_TRUE(mask->activeSelf());
    Frames(30);
    EXPECT_TRUE(topCoins.empty());
    Frames(40);  // the first icon has arrived (1 s after launch)
    ASSERT_EQ(topCoins.size(), 1u);
    EXPECT_EQ(topCoins[0].amount, 20);
    // 20 coins fly as 12 icons, so the counter's animation is expected to last 12 * 0.02 + 0.2 =
    // 0.44 s.
    EXPECT_NEAR(topCoins[0].duration, 12 * 0.02f + 0.2f, 1e-5);
    EXPECT_FALSE(topCoins[0].isAD);
    EXPECT_EQ(completions, 0);
    Frames(20);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(topCoins.size(), 1u);
    EXPECT_TRUE(mask->activeSelf());
    Frames(35);
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_EQ(FlyItem::ActiveFlights(), 0);
}

TEST_F(FlyItemTest, experience_is_credited_one_point_per_icon_and_coins_go_to_the_game_window_while_gaming) {
    FlyItem::FlyItemIcon(
        FlyItem::kExp, 12, [&] { ++completions; }, false);
    Frames(120);
    ASSERT_EQ(exps.size(), 12u);
    for (const Call& c : exps) {
        EXPECT_EQ(c.amount, 1);
        // Here the duration is 12 * 0.02 = 0.24 s, without the extra 0.2 s that coins get.
        EXPECT_NEAR(c.duration, 0.24f, 1e-5);
        EXPECT_FALSE(c.isAD);
    }
    EXPECT_EQ(completions, 1);
    // The flag is switched between two flights, so the same coin type now goes to the other
    // counter and topCoins must stay empty.
    gaming = true;
    FlyItem::FlyItemIcon(FlyItem::kCoin, 3, nullptr, false);
    Frames(120);
    EXPECT_EQ(gameCoins.size(), 1u);
    EXPECT_TRUE(topCoins.empty());
}

// The pause lands in the middle of the arrivals, with some points credited and some still flying.
// The rest must be credited inside RaisePause itself, before another frame runs, and the 120
// frames after it must not credit or complete anything twice.
TEST_F(FlyItemTest, a_flight_cut_short_by_a_pause_credits_the_rest_at_once) {
    FlyItem::FlyItemIcon(
        FlyItem::kExp, 12, [&] { ++completions; }, false);
    Frames(65);  // a few icons have arrived
    EXPECT_GT(credited, 0);
    EXPECT_LT(credited, 12);
    engine::Application::RaisePause(true);
    EXPECT_EQ(credited, 12);
    EXPECT_EQ(completions, 1);
    Frames(120);
    EXPECT_EQ(credited, 12);
    EXPECT_EQ(completions, 1);
}

TEST_F(FlyItemTest, a_flight_whose_icons_are_torn_down_still_credits_everything) {
    FlyItem::FlyItemIcon(
        FlyItem::kExp, 10, [&] { ++completions; }, false);
    Frames(20);
    // After 20 frames no icon has landed yet, so all 10 points depend on the flight noticing that
    // its icons are gone. Clearing part right away keeps the callback from touching the destroyed
    // object.
    engine::GameObject::DestroyImmediate(part);
    part = nullptr;
    Frames(3);
    EXPECT_EQ(credited, 10);
    EXPECT_EQ(completions, 1);
    // Without a fly layer at all the flight arrives at once.
    FlyItem::FlyItemIcon(
        FlyItem::kExp, 4, [&] { ++completions; }, false);
    // 10 points from the first flight plus 4 from this one, credited before the call returns and
    // without a frame being stepped.
    EXPECT_EQ(credited, 14);
    EXPECT_EQ(completions, 2);
}

// With a price of 0 no icon would ever land to trigger the completion or lift the mask, so both
// are settled within the call.
TEST_F(FlyItemTest, nothing_to_fly_completes_at_once_without_blocking_input) {
    FlyItem::FlyItemIcon(
        FlyItem::kCoin, 0, [&] { ++completions; }, false);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_EQ(FlyItem::ActiveFlights(), 0);
}

// The second flight starts 30 frames after the first and has far more icons. At frame 100 the
// first is over, and its end must not lift the mask while the second still flies.
TEST_F(FlyItemTest, two_flights_keep_input_blocked_until_both_end) {
    FlyItem::FlyItemIcon(FlyItem::kCoin, 2, nullptr, false);
    Frames(30);
    FlyItem::FlyItemIcon(FlyItem::kExp, 60, nullptr, false);
    Frames(70);  // the first has ended and half a second passed
    EXPECT_EQ(FlyItem::ActiveFlights(), 1);
    EXPECT_TRUE(mask->activeSelf());
    Frames(120);
    EXPECT_EQ(credited, 60);
    EXPECT_FALSE(mask->activeSelf());
}

// Closing the button is an extra step at the end of the flight, so both counters must read 1:
// neither callback may replace the other. The amount arrives in one call, lasting 5 * 0.02 + 0.2 =
// 0.3 s.
TEST_F(FlyItemTest, fish_food_with_a_hidden_feed_button_closes_the_button_and_keeps_the_callers_completion) {
    feedActive = false;
    FlyItem::FlyItemIcon(
        FlyItem::kFishFood, 5, [&] { ++completions; }, true);
    Frames(120);
    ASSERT_EQ(foods.size(), 1u);
    EXPECT_EQ(foods[0].amount, 5);
    EXPECT_NEAR(foods[0].duration, 0.3f, 1e-5);
    EXPECT_EQ(feedClosed, 1);
    EXPECT_EQ(completions, 1);
}
