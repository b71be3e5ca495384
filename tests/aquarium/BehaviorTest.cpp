// The behaviour director and the behaviours: which row runs next, how guide changes, feedings,
// new decorations and the top bar's tabs move it, and what each behaviour shows and pays.
#include "aquarium/BehaviorBase.h"
#include "aquarium/BehaviorManager.h"
#include "aquarium/FishFoodBase.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/GuideManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/EventManager.h"
#include "framework/PoolManager.h"
#include "tests/aquarium/AquariumTest.h"

using engine::Vec3;
using State = BehaviorManager::State;
using Kind = BehaviorInfo::BehaviorType;

namespace {

// Every row string must follow this column order and end in its own newline, since Start glues it
// straight on behind. presentGuide holds two numbers, so its comma needs the quotes; a row with
// fewer than three contents keeps the empty fields, as in "a,b," for content1 and content2 alone.
const std::string kHead =
    "id,type,startTime,presentGuide,priority,isOnce,fishCount,content1,content2,content3\n";

class BehaviorTest : public AquariumTest {
protected:
    void SetUp() override {
        AquariumTest::SetUp();
        StartRecordsAndPools();
        // Fetched only after the base SetUp, whose Fresh resets the singletons; a pointer taken
        // earlier would belong to the previous case.
        director = BehaviorManager::Instance();
    }
    // The shipped tables with these behaviour rows; the guide at a step; the director started.
    void Start(const std::string& rows, int step = 999) {
        // Only the behaviour table is replaced; any other table the loader asks for is read from
        // the source assets. The tables come first, then the guide and its step, then the
        // director, so that its first rows already fit the step. The default 999 lies inside the
        // "0,1000" range that most cases use.
        LoadTables({{"csv/BehaviorConfig", kHead + rows}});
        GuideManager* guide = GuideManager::Instance();
        ASSERT_TRUE(Run(guide->Init()));
        guide->SetGuideStep(step);
        ASSERT_TRUE(Run(director->Init()));
    }
    std::vector<FishBase*> Shoal(int n) {
        // Each fish costs a quarter of a second of stepped frames inside WanderingFish, so a shoal
        // of two moves the engine on by half a second before the case goes on.
        std::vector<FishBase*> fish;
        for (int i = 0; i < n; ++i) fish.push_back(WanderingFish({-1.0f + i, 0.5f, -1.0f + 0.5f * i}));
        return fish;
    }
    std::vector<int> RowIds() const {
        std::vector<int> ids;
        for (const BehaviorInfo& r : director->rows()) ids.push_back(r.id);
        return ids;
    }
    BehaviorManager* director = nullptr;
};

TEST_F(BehaviorTest, TheRotationSkipsRowsItMayNotRunAndWrapsAround) {
    Start(
        "10,1,8,\"0,1000\",9,0,2,a,b,\n"       // R0: a chat of two fish
        "11,4,1,\"0,1000\",8,0,1,look,,\n"     // R1: only for new decorations
        "12,0,2,\"0,1000\",7,1,1,once,,\n"     // R2: once
        "13,0,3,\"0,1000\",6,0,1,hello,,\n");  // R3
    auto fish = Shoal(1);
    director->SetState(State::prepare, 0);
    // R0 wants two fish, R1 is type 4 and R2 is marked once, which leaves position 3. The timer is
    // that row's own startTime of 3.
    EXPECT_EQ(director->curPos(), 3);
    EXPECT_FLOAT_EQ(director->startTimer(), 3);
    director->SetState(State::prepare, 0);
    EXPECT_EQ(director->curPos(), 3) << "with one fish R3 every time";
    // This adds a second fish to the one already there, which makes R0 eligible.
    Shoal(1);
    director->SetState(State::prepare, 0);
    EXPECT_EQ(director->curPos(), 0) << "two fish: past R3 it wraps to R0";
    EXPECT_EQ(director->state(), State::prepare);
}

TEST_F(BehaviorTest, ARowListWithNothingToRunWaits) {
    // Each row is refused for a different reason: 12 is marked once, 11 is type 4, and 13 is a
    // chat whose own fishCount is 1. The tank holds two fish, so a lack of fish is not what stops
    // the chat.
    Start(
        "12,0,2,\"0,1000\",7,1,1,once,,\n11,4,1,\"0,1000\",8,0,1,look,,\n13,1,2,\"0,1000\",5,0,1,only "
        "one,,\n");
    Shoal(2);
    director->SetState(State::prepare, 0);
    EXPECT_EQ(director->state(), State::wait);
    // No row here has a startTime of 3, so this is the director's own waiting time.
    EXPECT_FLOAT_EQ(director->startTimer(), 3);
    // An empty tank turns any request into wait, and no fish is asked to enter.
    Thing::ResetAll();
    FishBase::fishDict.clear();
    director->SetState(State::enterCenter, 0);
    EXPECT_EQ(director->state(), State::wait);
}

TEST_F(BehaviorTest, AGuideChangeReplacesTheRowsAndTheListenersAreRegisteredOnce) {
    // The range includes its lower bound and excludes its upper one. At step 0 the rows "0,1" and
    // "0,2" fit; at step 1 "0,1" drops out and "1,2" comes in.
    Start("5,0,2,\"0,1\",9,0,1,five,,\n6,0,2,\"0,2\",8,0,1,six,,\n7,0,2,\"1,2\",7,0,1,seven,,\n", 0);
    EXPECT_EQ(RowIds(), (std::vector<int>{5, 6}));
    GuideManager::Instance()->SetGuideStep(1);
    EXPECT_EQ(RowIds(), (std::vector<int>{6, 7}));
    // The top bar sets the same step again each time it shows: nothing piles up.
    GuideManager::Instance()->SetGuideStep(1);
    GuideManager::Instance()->SetGuideStep(1);
    EXPECT_EQ(RowIds(), (std::vector<int>{6, 7}));
    // Counted after Init and three further step settings, so a listener added on each rebuild of
    // the rows would show here as more than one.
    EXPECT_EQ(EventManager<eEventType>::instance().ListenerCount(eEventType::newEvent), 1u);
}

TEST_F(BehaviorTest, ATalkRunsItsFiveSecondsWithItsBubbleOnTheFishThenTheNextRowComes) {
    Start("1,0,2,\"0,1000\",9,0,1,Hello there,,\n2,0,2,\"0,1000\",8,0,1,Again,,\n");
    auto fish = Shoal(1);
    director->SetState(State::prepare, 0);
    // The row's startTime is 2 s, so the talk is about 0.2 s old here.
    Seconds(2.2);
    ASSERT_EQ(director->state(), State::running);
    auto* talk = dynamic_cast<BehaviorTalkMySelf*>(director->behavior());
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->go()->name(), "Behavior| id: 1");
    EXPECT_EQ(talk->go()->parent(), gc->BehaviorPart);
    EXPECT_EQ(talk->fish(), fish[0]);
    EXPECT_EQ(fish[0]->fishHeadState(), FishBase::eFishHeadState::behavior);
    Seconds(0.2);
    ASSERT_NE(talk->bubble(), nullptr);
    EXPECT_TRUE(talk->bubble()->activeSelf());
    EXPECT_EQ(talk->bubble()->FindChild("content")->GetComponent<engine::Text>()->text(), "Hello there");
    // About 7.4 s have now passed: the talk began near 2 s and ended near 7 s, while row 2 waits
    // its own 2 s until about 9 s. A much longer step would find the second talk already on the
    // fish.
    Seconds(5);
    EXPECT_FALSE(talk->bubble()->activeSelf()) << "completed after 5 s";
    EXPECT_EQ(fish[0]->fishHeadState(), FishBase::eFishHeadState::empty);
    EXPECT_EQ(director->curPos(), 1) << "the next row is prepared";
}

TEST_F(BehaviorTest, ATouchBubblePaysOnePointPerRunAndAnUntappedOnePaysNothing) {
    Start("2,3,1,\"0,1000\",1,0,1,Tap me,,\n");
    Shoal(1);
    ClientManager* client = ClientManager::Instance();
    const double exp0 = client->UserData().Exp;
    for (int run = 0; run < 2; ++run) {
        director->SetState(State::prepare, 0);
        Seconds(1.5);
        auto* bubble = dynamic_cast<BehaviorTouchBubble*>(director->behavior());
        ASSERT_NE(bubble, nullptr) << run;
        bubble->OnBubbleDown();
        bubble->OnBubbleDown();  // the same press twice, or a second finger
        // With run 0 the total is exp0 + 1 and with run 1 it is exp0 + 2, although each run is
        // pressed twice. The second run also shows that the paid mark is cleared when the
        // behaviour starts again.
        EXPECT_EQ(client->UserData().Exp, exp0 + run + 1) << "one point per run, also from the reused bubble";
        EXPECT_NE(director->behavior(), bubble) << "it completed at once";
        Frames(1);
    }
    director->SetState(State::prepare, 0);
    // The first 1.5 s bring the bubble up as in the paid runs; the other 5.2 s pass without a
    // press.
    Seconds(1.5 + 5.2);
    EXPECT_EQ(client->UserData().Exp, exp0 + 2) << "left alone it pays nothing";
}

TEST_F(BehaviorTest, AChatSendsBothFishToTheRowsPlacesAndAStopHidesBothBubbles) {
    Start("8,1,1,\"0,1000\",9,0,2,Did you see it?,Yes!,\n");
    auto fish = Shoal(2);
    director->SetState(State::prepare, 0);
    Seconds(1.2);
    auto* chat = dynamic_cast<BehaviorChat*>(director->behavior());
    ASSERT_NE(chat, nullptr);
    Seconds(3.5);
    ASSERT_EQ(chat->views().size(), 2u);
    EXPECT_TRUE(chat->views()[0]->activeSelf());
    EXPECT_TRUE(chat->views()[1]->activeSelf());
    EXPECT_EQ(chat->fish1()->State(), eFishState::behavior);
    // The first fish swims to the row's first place (the kind's own when the table names none).
    const Vec3 p1 = chat->Get3DPosByScreenPos(BehaviorInfo::DefaultPlaces(Kind::Chat)[0]);
    // The fish is asked of the chat, not taken from the shoal by index, because the case does not
    // rely on which of the two becomes the first speaker.
    EXPECT_LT((chat->fish1()->position() - p1).Length(), 0.3f);
    director->SetState(State::stop, 0);
    EXPECT_FALSE(chat->views()[0]->activeSelf());
    EXPECT_FALSE(chat->views()[1]->activeSelf());
    for (FishBase* f : fish) EXPECT_EQ(f->State(), eFishState::wander);
    // Run again: the pooled chat comes back with its bubbles.
    const auto views = chat->views();
    // The list of views was copied before this restart, so the comparison below is between the old
    // bubble objects and the current ones, not of one list with itself.
    director->SetState(State::prepare, 0);
    Seconds(1.2);
    EXPECT_EQ(director->behavior(), chat);
    EXPECT_EQ(chat->views(), views) << "no new bubbles";
}

TEST_F(BehaviorTest, AFeedingLeavesABehaviourRunningUntilTheFoodEnds) {
    Start("10,2,3,\"0,1000\",9,0,1,Hmm,A pebble,Mine now\n");
    auto fish = Shoal(2);
    for (FishBase* f : fish) f->SetHunger(10);  // full fish: the drop lives its 10 s
    director->SetState(State::prepare, 0);
    Seconds(3.2);
    BehaviorBase* running = director->behavior();
    ASSERT_NE(dynamic_cast<BehaviorEvent1*>(running), nullptr);
    // The request arrives while the behaviour is running, and the director must keep that same
    // object instead of ending it as a stop would.
    director->SetState(State::eatFood, 0);
    Seconds(10);
    EXPECT_EQ(director->behavior(), running);
    EXPECT_TRUE(running->running()) << "the feeding did not stop it";
    Seconds(1.3);  // the drop has faded and ended
    EXPECT_FALSE(running->running());
    EXPECT_EQ(director->state(), State::prepare) << "the drop's end prepared the next row";
}

TEST_F(BehaviorTest, ANewDecorationWithNoFreeFishLeavesTheRunningBehaviourAlone) {
    // Row 11 has the higher priority, yet prepare passes over it and starts the talk, because type
    // 4 runs only on the decoration event.
    Start("1,0,1,\"0,1000\",9,0,1,Hello,,\n11,4,1,\"0,1000\",20,1,1,Ooh,,\n");
    auto fish = Shoal(1);
    director->SetState(State::prepare, 0);
    Seconds(1.2);
    BehaviorBase* talk = director->behavior();
    ASSERT_NE(talk, nullptr);
    ASSERT_EQ(fish[0]->State(), eFishState::wander) << "a talk leaves its fish swimming";
    fish[0]->setState(eFishState::eat);  // busy
    // The cast gives the null its pointer type; a bare nullptr would be an argument of another
    // type. The row needs no real decoration to start.
    EventManager<eEventType>::instance().TriggerEvent(eEventType::newEvent,
                                                      {static_cast<ArchitectureCollider*>(nullptr)});
    EXPECT_EQ(director->behavior(), talk);
    EXPECT_TRUE(talk->running());
    // With the fish free again the decoration's row takes over, and the rotation keeps its place.
    fish[0]->setState(eFishState::wander);
    const int pos = director->curPos();
    EventManager<eEventType>::instance().TriggerEvent(eEventType::newEvent,
                                                      {static_cast<ArchitectureCollider*>(nullptr)});
    EXPECT_FALSE(talk->running());
    ASSERT_NE(dynamic_cast<BehaviorNewEvent*>(director->behavior()), nullptr);
    EXPECT_EQ(director->curPos(), pos);
    // No frame has been stepped since the event, so the decoration's row runs at once without
    // waiting out its startTime of 1 s.
    EXPECT_EQ(director->state(), State::running);
}

TEST_F(BehaviorTest, BackOnTheHomeTabTheRotationGoesOn) {
    bool home = true;
    // A copy of the installed services, so the fixture's other fakes stay in place. The new answer
    // reads home by reference, and flipping the variable is enough to change tabs.
    AquariumServices s = AquariumSeam::Get();
    s.isMainWnd = [&home] { return home; };
    AquariumSeam::Install(s);
    Start("1,0,1,\"0,1000\",9,0,1,Hello,,\n");
    Shoal(1);
    director->SetState(State::prepare, 0);
    Seconds(1.2);
    BehaviorBase* talk = director->behavior();
    ASSERT_NE(talk, nullptr);
    home = false;  // the fish shop's tab
    Frames(2);
    EXPECT_FALSE(talk->running()) << "ended off the home tab";
    // The state stays at running although the talk has ended, so the state alone does not tell
    // whether a behaviour is active.
    EXPECT_EQ(director->state(), State::running);
    home = true;
    Seconds(1.5);
    EXPECT_NE(director->behavior(), nullptr) << "a behaviour runs again";
    EXPECT_TRUE(director->behavior()->running());
}

TEST_F(BehaviorTest, ScreenPositionsMapToTheBehaviourDepth) {
    BehaviorTalkMySelf probe;
    // A camera at z -10 and a view of (3, 5) at z 0.
    probe.fishConfinePosZ = -5;
    probe.mTanX = 0.3f;
    probe.mTanY = 0.5f;
    struct Case {
        Vec3 screen, tank;
    };
    // The row's z is added to fishConfinePosZ, and x and y are the doubled offset from the centre,
    // times the tangent, times the size of that z. First case: z is -5, x is -1 * 0.3 * 5 = -1.5
    // and y is 1 * 0.5 * 5 = 2.5. Third: z is -5 + 2 = -3, so x is 0.3 * 3 = 0.9 and y is 0.5 * 3
    // = 1.5.
    for (const Case& c : {Case{{0, 1, 0}, {-1.5f, 2.5f, -5}}, Case{{0.5f, 0.5f, 0}, {0, 0, -5}},
                          Case{{1, 1, 2}, {0.9f, 1.5f, -3}}}) {
        const Vec3 p = probe.Get3DPosByScreenPos(c.screen);
        EXPECT_NEAR(p.x, c.tank.x, 1e-5f);
        EXPECT_NEAR(p.y, c.tank.y, 1e-5f);
        EXPECT_NEAR(p.z, c.tank.z, 1e-5f);
    }
}

}  // namespace
