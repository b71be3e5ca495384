// A fish destroyed while something of it still waits: its entering wait, a tap's growth or
// dash, the wait before it eats, a bought fish's entrance. Nothing of it may run afterwards;
// the sanitizers of the dev build see a freed fish touched at once.
#include <functional>
#include <string>

#include "aquarium/FishTouchFlag.h"
#include "engine/Engine.h"
#include "tests/aquarium/AquariumTest.h"

namespace {

class FishLifetimeTest : public AquariumTest {
protected:
    // Taps the fish until it answers with the reaction asked for (each tap draws one).
    bool TapUntil(FishBase* fish, const std::string& code) {
        for (int i = 0; i < 9; ++i) {
            fish->setState(eFishState::wander);
            fish->fishTouchFlag()->OnTouch();
            if (!taps.empty() && taps.back().ends_with("/" + code)) return true;
            Seconds(5.5);  // the reaction is over, so the next tap counts
        }
        return false;
    }
};

TEST_F(FishLifetimeTest, FishDestroyedWhileTheirWaitsRunAreNeverTouchedAgain) {
    struct Path {
        const char* name;
        std::function<std::vector<FishBase*>()> start;
    };
    const std::vector<Path> paths = {
        {"entering wait",
         [this] {
             std::vector<FishBase*> fish;
             for (int i = 0; i < 30; ++i) fish.push_back(MakeFish());
             return fish;
         }},
        {"growth after a tap",
         [this] {
             FishBase* f = WanderingFish({0, 0.5f, -1}, 3);
             EXPECT_TRUE(TapUntil(f, FishTouchFlag::kGrow));
             return std::vector<FishBase*>{f};
         }},
        {"dash after a tap",
         [this] {
             FishBase* f = WanderingFish({0, 0.5f, -1});
             EXPECT_TRUE(TapUntil(f, FishTouchFlag::kDash));
             return std::vector<FishBase*>{f};
         }},
        {"wait before eating",
         [this] {
             FishBase* f = WanderingFish({0, 0.5f, -1});
             f->SetHunger(1);
             f->OnFeetFish({0, 0, -1});
             return std::vector<FishBase*>{f};
         }},
        {"a bought fish's entrance",
         [this] {
             FishData record("1700000900", 1, "fish");
             record.eatTime = std::to_string(engine::WallClock::NowUnixSeconds());
             return std::vector<FishBase*>{FishBase::CreateInstance(Kind(), record, true)};
         }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        for (FishBase* f : path.start()) {
            ASSERT_NE(f, nullptr);
            f->OnDestroy();
        }
        Frames(1);
        EXPECT_EQ(FishBase::fishDict.size(), 0u);
        Seconds(4);  // every wait above is over
    }
}

TEST_F(FishLifetimeTest, AFishSoldInTheFrameItsDashEndsIsNotWrittenInto) {
    FishBase* fish = WanderingFish({0, 0.5f, -1});
    ASSERT_TRUE(TapUntil(fish, FishTouchFlag::kDash));
    const double ends = engine::Time::time() + 3;
    // Sold in that frame's update, before its dash's wait resumes.
    FishBase* sold = fish;
    const auto hook = engine::Engine::Get().AddHook(engine::FramePhase::AfterUpdate, [&] {
        if (sold && engine::Time::time() + 1e-5 >= ends) {
            sold->OnDestroy();
            sold = nullptr;
        }
    });
    Seconds(3.5);
    engine::Engine::Get().RemoveHook(hook);
    EXPECT_EQ(sold, nullptr);
    EXPECT_TRUE(FishBase::fishDict.empty());
}

}  // namespace
