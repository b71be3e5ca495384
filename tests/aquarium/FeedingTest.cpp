// Feeding: a drop of pellets, hungry fish that chase and eat them, the saved hunger, the hunger
// displays, and the drop's end and its reuse from the food pool.
#include <algorithm>

#include "aquarium/BehaviorManager.h"
#include "aquarium/FishEatFlag.h"
#include "aquarium/FishFoodBase.h"
#include "data/ClientManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "framework/PoolManager.h"
#include "framework/UIManager.h"
#include "tests/aquarium/AquariumTest.h"

using engine::Vec3;

namespace {

// Runs the feeding cycle through the director and watches it from outside. A test puts fish with
// player-owned records in the tank, has Feed ask the BehaviorManager for food and wait, then steps
// frames and reads the fish, their records and the drop. Fish are made before Feed is called,
// because the director needs fish in the tank to act on. The tests share the director and a count
// of finished drops; a full fish serves wherever the pellets must stay uneaten.
class FeedingTest : public AquariumTest {
protected:
    void SetUp() override {
        AquariumTest::SetUp();
        StartRecordsAndPools();
        director = BehaviorManager::Instance();
        // The event belongs to the class, not to one drop, so one listener counts the end of each
        // drop. Googletest builds a new fixture per test, so the count starts at 0.
        finished = FishFoodBase::feetFishFinishEvent.Add([this] { ++finishes; });
    }
    // A wandering fish whose record the player owns, at a hunger.
    FishBase* OwnedFish(int hunger, Vec3 at = {0, 1, -2}) {
        ClientManager* client = ClientManager::Instance();
        // The counter keeps uids apart: the first fish is "170000011", the second "170000012".
        // With equal uids the second record would overwrite the first in FishDataDict.
        FishData record("17000001" + std::to_string(++owned), 1, "fish");
        record.hunger = hunger;
        // A meal at the present second keeps the hunger clock from lowering the value the test
        // asked for; three hours without food would take a full fish to 0.
        record.eatTime = std::to_string(engine::WallClock::NowUnixSeconds());
        record.sceneID = client->UserData().CurSceneID;
        // The record goes in before the fish is made, since bites are written back to the entry
        // under this uid.
        client->FishDataDict()[record.uid] = record;
        FishBase* f = FishBase::CreateInstance(Kind(), record);
        // Outlasts the entering wait of up to 0.2 s, so that wait is over before the position and
        // state are forced.
        Seconds(0.25);
        f->SetPosition(at);
        f->SetState(eFishState::wander);
        return f;
    }
    // Feeds, and waits until the pellets are in the water and the fish have heard of them.
    FishFoodBase* Feed() {
        director->SetState(BehaviorManager::State::eatFood, 0);
        Seconds(0.8);
        return LiveDrop();
    }
    // A parked drop stays among the created things with its object inactive, so being active is
    // what marks a drop as live. Returns null when none is, which callers must check.
    static FishFoodBase* LiveDrop() {
        for (const auto& [uid, thing] : Thing::CreatedThings())
            if (auto* food = dynamic_cast<FishFoodBase*>(thing);
                food && food->go() && food->go()->activeSelf())
                return food;
        return nullptr;
    }
    // Counts hidden drops too, unlike LiveDrop, so a drop left behind after a feeding would show
    // here.
    static int FoodObjects() {
        int n = 0;
        for (const auto& [uid, thing] : Thing::CreatedThings())
            n += dynamic_cast<FishFoodBase*>(thing) ? 1 : 0;
        return n;
    }
    BehaviorManager* director = nullptr;
    engine::ListenerToken finished;
    int finishes = 0;
    int owned = 0;
};

TEST_F(FeedingTest, AHungryFishEatsUpToFullAndEveryBiteIsSaved) {
    FishBase* hungry = OwnedFish(5);
    FishBase* full = OwnedFish(10, {1, 0, -1});
    FishFoodBase* drop = Feed();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->go()->name(), "Food| uid: " + std::to_string(drop->uid()));
    EXPECT_GT(drop->PelletCount(), 3);
    EXPECT_EQ(hungry->fishEatFlag()->state(), FishEatFlag::eFishEatState::eatting);
    EXPECT_NE(full->State(), eFishState::eat) << "a full fish does not start eating";
    EXPECT_FALSE(full->fishEatFlag()->isStart());

    // 5 -> 7 -> 9 -> 10: three bites, and never above the maximum.
    for (int i = 0; i < 60 * 8 && hungry->fishData().hunger < 10; ++i) Frames(1);
    // The loop above steps single frames, 480 at most, and stops in the frame of the last bite.
    // That is why eatTime can be compared with the present second below.
    EXPECT_EQ(hungry->fishData().hunger, 10);
    ClientManager* client = ClientManager::Instance();
    EXPECT_EQ(client->FishDataDict()[hungry->fishData().uid].hunger, 10);
    EXPECT_EQ(client->FishDataDict()[hungry->fishData().uid].eatTime,
              std::to_string(engine::WallClock::NowUnixSeconds()));
    EXPECT_NE(engine::PlayerPrefs::GetString("FishData", "").find("\"hunger\":10"), std::string::npos);
    // The bar shows after a bite, green when full; eating then stops.
    ASSERT_NE(hungry->HungerBar(), nullptr);
    EXPECT_TRUE(hungry->HungerBar()->activeSelf());
    EXPECT_EQ(hungry->HungerSlider()->sprite()->name, "bar_greenh35");
    Frames(2);
    EXPECT_FALSE(hungry->fishEatFlag()->isStart());
    EXPECT_EQ(full->fishData().hunger, 10);
}

TEST_F(FeedingTest, DropsArePooledUnderOneKeyAndTheNextFeedingReusesOne) {
    OwnedFish(10);  // a full fish: nothing eats, so every drop lives its 10 s
    FishFoodBase* first = Feed();
    ASSERT_NE(first, nullptr);
    // Read once the first drop exists, so a later feeding that built another drop instead of
    // reusing it would raise the count.
    const int made = FishFoodBase::madeCount();
    // 10 s in the water, then a 0.5 s fade, then the end.
    Seconds(9.8);
    // Feed has already used 0.8 s, so this is 10.6 s after the request and the next check 11.4 s
    // after it. The 10.5 s of water and fade thus run from the drop's appearance, a little after
    // the request.
    EXPECT_EQ(finishes, 0);
    Seconds(0.8);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(LiveDrop(), nullptr) << "parked hidden";
    // Each round takes 0.8 + 11 = 11.8 s, long enough for its drop to end and be parked before the
    // next request. Three rounds and the first drop make the 4 finishes below.
    for (int round = 0; round < 3; ++round) {
        FishFoodBase* next = Feed();
        EXPECT_EQ(next, first) << "the parked drop comes back";
        Seconds(11);
    }
    EXPECT_EQ(FishFoodBase::madeCount(), made);
    EXPECT_EQ(FoodObjects(), 1) << "no hidden drop is left behind per feeding";
    EXPECT_EQ(finishes, 4);
}

TEST_F(FeedingTest, ADropWhosePelletsAreAllEatenEndsAtOnce) {
    OwnedFish(10);
    FishFoodBase* drop = Feed();
    ASSERT_NE(drop, nullptr);
    // Hiding the pellets by hand stands for eating them: an inactive child counts as gone. The
    // full fish takes no part.
    for (size_t i = 0; i < drop->visualGo()->childCount(); ++i) drop->visualGo()->child(i)->SetActive(false);
    Frames(2);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(director->state(), BehaviorManager::State::wait) << "prepare, with no row to run";
}

TEST_F(FeedingTest, AFishThatHasComeToAStopStillPicksItsNextPellet) {
    // At hunger 2 one bite brings it to 4, far from full, so the fish still has a reason to pick
    // again.
    FishBase* fish = OwnedFish(2);
    FishFoodBase* drop = Feed();
    ASSERT_NE(drop, nullptr);
    Seconds(0.6);  // the pellets have fallen and can be picked
    FishEatFlag* eat = fish->fishEatFlag();
    for (int i = 0; i < 60 && !eat->target(); ++i) Frames(1);
    engine::GameObject* pellet = eat->target();
    ASSERT_NE(pellet, nullptr);
    // The pellet comes to the fish while the fish stands still: the bite finds it at speed 0.
    engine::Tweens::Kill(pellet->transform());
    pellet->transform()->setPosition(fish->position());
    fish->speedFlag()->SetCurSpeed(0);
    fish->speedFlag()->StartVarSpeed(0, 0, nullptr);  // no profile to speed it up again
    // Both values are read before the frame with the bite, so the checks below measure what that
    // bite and the pick after it add.
    const int hunger = fish->fishData().hunger, picks = eat->checkIndex();
    Frames(1);
    ASSERT_EQ(fish->fishData().hunger, hunger + 2);
    // If the fish had started moving, the later pick would prove nothing about a fish at rest, so
    // the test stops here.
    ASSERT_EQ(fish->speedFlag()->CurSpeed(), 0);
    Seconds(1);
    EXPECT_GT(eat->checkIndex(), picks) << "the next pick came";
}

TEST_F(FeedingTest, TheHungerFrameShowsOverAVeryHungryFishAtTheFront) {
    struct Case {
        int hunger;
        float z;
        bool onFeed;
        bool frameBefore;
        bool shown;
    };
    // The limit lies between 2 and 3 at the front, and during a feed even hunger 0 hides the
    // frame. At z 1 both starting values are tried, since the refresh must leave either one alone.
    const Case cases[] = {
        {2, -1, false, false, true}, {3, -1, false, true, false}, {0, -1, true, true, false},
        {2, 1, false, false, false}, {2, 1, false, true, true},  // behind the middle it keeps what it had
    };
    for (const Case& c : cases) {
        FishBase* fish = OwnedFish(c.hunger, {0, 1, c.z});
        FishEatFlag* eat = fish->fishEatFlag();
        ASSERT_NE(eat->hungerFrame(), nullptr);
        eat->hungerFrame()->SetActive(c.frameBefore);
        eat->isOnFeed = c.onFeed;
        const int shows = feedButtonShows;
        eat->RefreshHungerFrame();
        EXPECT_EQ(eat->hungerFrame()->activeSelf(), c.shown) << c.hunger << " at z " << c.z;
        if (c.shown && !c.frameBefore) {
            EXPECT_EQ(fish->fishHeadState(), FishBase::eFishHeadState::hunger);
            EXPECT_EQ(feedButtonShows, shows) << "no home window to show the feed button on";
        }
        fish->OnDestroy();
    }
    // The bar's colour by hunger.
    for (auto [hunger, sprite] : {std::pair{8, "bar_greenh35"},
                                  {7, "bar_yelllowh35"},
                                  {3, "bar_yelllowh35"},
                                  {2, "bar_redh35"},
                                  {0, "bar_redh35"}})
        EXPECT_STREQ(FishEatFlag::HungerBarSprite(hunger), sprite) << hunger;
}

TEST_F(FeedingTest, OffTheHomeTabEatingWaitsAndTheDisplaysHide) {
    bool home = true;
    // Works on a copy of the installed services and replaces one entry, so the rest behave as
    // before. The lambda holds home by reference, so changing the variable later switches the tab.
    AquariumServices s = AquariumSeam::Get();
    s.isMainWnd = [&home] { return home; };
    AquariumSeam::Install(s);
    UIManager::Instance();
    FishBase* fish = OwnedFish(3);
    Feed();
    Seconds(0.6);
    // Both displays are turned on by hand, so finding them hidden later shows that leaving the tab
    // hid them.
    fish->fishEatFlag()->hungerFrame()->SetActive(true);
    fish->HungerBar()->SetActive(true);
    home = false;
    const int hunger = fish->fishData().hunger;
    // Ends about 5.4 s after the request, while the drop still has pellets in the water, so the
    // missing bite is not for lack of food.
    Seconds(4);
    EXPECT_EQ(fish->fishData().hunger, hunger) << "no bite while off the home tab";
    EXPECT_FALSE(fish->HungerBar()->activeSelf());
    EXPECT_FALSE(fish->fishEatFlag()->hungerFrame()->activeSelf());
}

}  // namespace
