// The fish-unlock teaser on the card side: which win shows which fish, and how the unlock
// hands over to the result window.
#include "aquarium/GameFishUnlock.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "tests/aquarium/AquariumTest.h"

namespace {

// Checks which wins make the teaser show a fish, and how an unlock then hides the teaser and waits
// for the interstitial. The fixture loads the client data and the tables before it installs its
// own interstitial hook and calls the teaser's Init. Each test sets level and experience through
// At, asks Show, and moves time forward to see the delayed effects. The hook counts its calls and
// keeps the callback without running it, so the wait can be seen from outside.
class FishUnlockTest : public AquariumTest {
protected:
    void SetUp() override {
        AquariumTest::SetUp();
        ASSERT_TRUE(Run(ClientManager::Instance()->Init()));
        LoadTables();
        // The services are copied, one hook is replaced and the set is installed again, so the
        // other hooks stay as the base fixture left them.
        AquariumServices s = AquariumSeam::Get();
        s.waitForInterstitial = [this](std::function<void()> done) {
            ++interstitials;
            pending = std::move(done);
        };
        AquariumSeam::Install(s);
        ASSERT_NE(gc->gameFishUnlock, nullptr);
        teaser = gc->gameFishUnlock;
        teaser->Init();
    }
    void At(int level, double exp) {
        ClientManager::Instance()->UserData().Level = level;
        ClientManager::Instance()->UserData().Exp = exp;
    }
    GameFishUnlock* teaser = nullptr;
    int interstitials = 0;
    std::function<void()> pending;
};

TEST_F(FishUnlockTest, OnlyAWinThatReachesAFishUnlockingLevelShowsThatFish) {
    // The shipped levels: a win is worth 10; level 1 needs 10 and level 2 unlocks fish 3 first,
    // level 3 unlocks nothing, level 4 unlocks fish 4.
    struct Case {
        const char* what;
        int level;
        double exp;
        int fish;  // 0: nothing shown
    };
    // Level 1 with 0 gives 0 + 10 = 10, just enough for level 2 and fish 3. Level 2 with 5 gives
    // 15 and reaches level 3, which has no fish. The order matters: the rows for fish 3 must run
    // before the one that replaces its prefab.
    const Case cases[] = {
        {"the win levels up to a fish", 1, 0, 3},      {"the same fish again", 1, 5, 3},
        {"a win that stays below the level", 2, 0, 0}, {"the next level unlocks no fish", 2, 5, 0},
        {"another fish replaces the first", 3, 5, 4},
    };
    engine::GameObject* first = nullptr;
    for (const Case& c : cases) {
        At(c.level, c.exp);
        const bool shown = teaser->Show();
        EXPECT_EQ(shown, c.fish != 0) << c.what;
        if (!shown) continue;
        ASSERT_NE(teaser->info(), nullptr);
        EXPECT_EQ(teaser->info()->id, c.fish) << c.what;
        EXPECT_TRUE(teaser->gameObject()->activeSelf()) << c.what;
        ASSERT_NE(teaser->chatFrame(), nullptr);
        EXPECT_TRUE(teaser->chatFrame()->activeSelf()) << "the Help bubble";
        EXPECT_FLOAT_EQ(teaser->animFlag()->playing(), 0.1f) << "caught: barely moving";
        if (!first) first = teaser->fishPrefab();
        if (c.fish == 3) {
            EXPECT_EQ(teaser->fishPrefab(), first) << "reused";
        } else {
            EXPECT_NE(teaser->fishPrefab(), first) << "replaced";
        }
    }
    // The bubble goes after 3 s.
    Seconds(3.1);
    EXPECT_FALSE(teaser->chatFrame()->activeSelf());
}

TEST_F(FishUnlockTest, TheUnlockLiftsTheNetAndHandsOverAfterTheInterstitial) {
    At(1, 0);
    ASSERT_TRUE(teaser->Show());
    engine::Task<> unlock = teaser->Unlock();
    // The steps of 1.4 s and 0.2 s put the checks on both sides of the hand-over at 1.5 s.
    Seconds(1.4);
    EXPECT_NEAR(teaser->net()->localPosition().y, 3, 1e-4f);
    EXPECT_EQ(interstitials, 0);
    Seconds(0.2);
    EXPECT_EQ(interstitials, 1) << "1.5 s after the unlock began";
    EXPECT_FALSE(teaser->gameObject()->activeSelf());
    EXPECT_TRUE(static_cast<bool>(pending)) << "the result window waits for the ad";
}

}  // namespace
