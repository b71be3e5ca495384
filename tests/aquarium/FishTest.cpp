// A fish in the tank: how it is built, enters and leaves, answers taps, crosses behind the
// cards during a deal, keeps its hunger in the player's records, how its body shows a turn,
// and what its look-ahead sees in a crowd.
#include <cmath>
#include <map>

#include "aquarium/AnimationClipInfo.h"
#include "aquarium/BehaviorManager.h"
#include "aquarium/FishBody.h"
#include "aquarium/FishTouchFlag.h"
#include "data/ClientManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "framework/Helper.h"
#include "framework/ScheduleManager.h"
#include "framework/Utils.h"
#include "tests/aquarium/AquariumTest.h"

using engine::Quat;
using engine::Vec3;

namespace {

// Builds fish in a test tank, steps the frames by a set time and compares positions, states,
// records and events with values worked out from the tank's geometry and timings. Fish come from
// MakeFish, which leaves them entering, or from WanderingFish, which places them ready to act.
// FishBase::fishDict, the list of things, the scheduler and the director are shared by all fish,
// so tests that go through several cases clear them or destroy their fish in between. The later
// tests leave the fish's behaviour for its parts: the shown body, clip effects, the life of a
// Thing and the look-ahead ray.
TEST_F(AquariumTest, AFishIsBuiltFromItsTemplateAndEntersFromTheSide) {
    FishBase* fish = MakeFish();
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->go()->name(), "Fish| uid: " + std::to_string(fish->uid()));
    EXPECT_EQ(fish->go()->parent(), gc->fishPart);
    EXPECT_EQ(Thing::GetThingByUID(fish->uid()), fish);
    ASSERT_NE(fish->MiddleTrans(), nullptr);
    EXPECT_EQ(fish->model()->parent()->name(), "MiddleGo");
    EXPECT_NE(fish->model()->FindChild("mouth"), nullptr);
    EXPECT_NE(fish->model()->FindChild("brain"), nullptr);
    EXPECT_NE(fish->model()->GetComponent<engine::SphereCollider>(), nullptr);
    EXPECT_FLOAT_EQ(fish->model()->transform()->localScale().x, 0.85f);
    EXPECT_EQ(fish->State(), eFishState::enter);
    // It starts 0.5 beyond the side of the view at depth -2, in its upper half.
    const Vec3 p = fish->position();
    EXPECT_FLOAT_EQ(p.z, -2);
    // The half-width at depth -2 is 2.8125 / 10 * 8 = 2.25, and 0.5 more gives 2.75. The absolute
    // value is taken because the fish may start on either side.
    EXPECT_NEAR(std::fabs(p.x), 2.8125f / 10 * 8 + 0.5f, 1e-4f);
    EXPECT_GE(p.y, 0);
    // A kind that is not Normal makes no fish.
    FishInfo other = Kind();
    // Everything but the type is the same as the kind that works, so the null result comes from
    // the type alone.
    other.fishType = 1;
    EXPECT_EQ(FishBase::CreateInstance(other, FishData("9", 1, "x")), nullptr);
    // It swims in: within the entering swim's time it is inside the view and wanders.
    Seconds(12);
    EXPECT_EQ(fish->State(), eFishState::wander);
    // The extra 1 leaves room for a wandering fish that strays a little past the edge.
    EXPECT_LT(std::fabs(fish->position().x), gc->geometry().W(fish->position().z) + 1);
}

TEST_F(AquariumTest, EnteringFishGoToTheBottomUnlessTheTankIsFull) {
    for (int count : {5, 8}) {
        // The list of things and fishDict are separate, so both are emptied; fish left from the
        // round of five would otherwise count towards the round of eight.
        Thing::ResetAll();
        FishBase::fishDict.clear();
        std::vector<FishBase*> fish;
        // All are made in the same frame, so they are all in the tank before time moves on and
        // their waits end.
        for (int i = 0; i < count; ++i) fish.push_back(MakeFish());
        Seconds(0.3);  // the waits (up to 0.2 s with no fish counted) are over
        for (FishBase* f : fish) {
            const int area = f->fishMoveRule()->GetTargetArea();
            if (count < 6)
                EXPECT_EQ(area, TankArea::Bottom);
            else
                EXPECT_NE(area, TankArea::Top) << "a full tank enters at the bottom or the back";
        }
    }
}

TEST_F(AquariumTest, ALeavingFishGoesOutTheNearerSideAndOneAtTheMiddleGoesLeft) {
    struct Case {
        float x;
        float side;
    };
    for (const Case& c : {Case{0, -1}, Case{0.4f, 1}, Case{-0.4f, -1}}) {
        FishBase* fish = WanderingFish({c.x, 0.5f, -1});
        fish->SetState(eFishState::exit);
        // The edge is taken at the fish's own depth, plus 1.2 scaled by the fringe factor, and
        // side gives the sign: x 0.4 leaves to the right, while -0.4 and the tie at 0 leave to the
        // left.
        const float expect = c.side * (gc->geometry().W(-1) + 1.2f * Helper::GetFringeFitPer());
        EXPECT_NEAR(fish->tarPos().x, expect, 1e-4f) << c.x;
        Seconds(1.2);
        EXPECT_NEAR(fish->position().x, expect, 1e-3f) << c.x;
        EXPECT_EQ(fish->State(), eFishState::exit) << "it stays outside";
        // Removes the fish so that the next case has the tank to itself.
        fish->OnDestroy();
    }
}

TEST_F(AquariumTest, TheHungerClockRunsOnThePlayersRecordAndIsSaved) {
    // Set up before the client and the fish, so both read this clock and hours can pass without
    // waiting.
    engine::ManualWallClock clock(1'700'000'000);
    ASSERT_TRUE(Run(ClientManager::Instance()->Init()));
    ClientManager* client = ClientManager::Instance();
    FishData record("1699990000", 1, "Nemo");
    record.hunger = 10;
    record.sceneID = client->UserData().CurSceneID;
    record.eatTime = std::to_string(1'700'000'000 - 3 * 3600);  // three hours ago
    client->FishDataDict()[record.uid] = record;
    client->SaveFishData();
    // Creating the fish is enough to run its hunger clock: three hours since the meal take 10 down
    // to 0, in the fish and in the player's record, without a call to CheckHunger.
    FishBase* fish = FishBase::CreateInstance(Kind(), record);
    EXPECT_EQ(fish->fishData().hunger, 0);
    EXPECT_EQ(client->FishDataDict()[record.uid].hunger, 0);
    EXPECT_NE(engine::PlayerPrefs::GetString("FishData", "").find("\"hunger\":0"), std::string::npos)
        << "written to the store";
    // Set the clock back: nothing falls, and the meal counts from now.
    clock.Set(1'600'000'000);
    // The recorded meal now lies in the future, which makes the time since it negative. Hunger
    // must stay as it is and eatTime must move to the present; otherwise the fish would not get
    // hungry until the clock caught up.
    fish->CheckHunger();
    EXPECT_EQ(client->FishDataDict()[record.uid].hunger, 0);
    EXPECT_EQ(client->FishDataDict()[record.uid].eatTime, "1600000000");
}

TEST(FishTouchTest, TheReactionOddsFollowTheKind) {
    struct Case {
        int fishId;
        std::map<std::string, double> share;
    };
    // Codes 0, 1 and 2 keep the ratio 2:2:1 for both fish. For fish 3, code 3 takes a third first
    // and the others divide the remaining two thirds: 2/3 * 0.4 = 4/15.
    const Case cases[] = {
        {1, {{"0", 0.4}, {"1", 0.4}, {"2", 0.2}, {"3", 0}}},
        {3, {{"0", 4.0 / 15}, {"1", 4.0 / 15}, {"2", 2.0 / 15}, {"3", 1.0 / 3}}},
    };
    for (const Case& c : cases) {
        // The fixed seed makes the draws the same on each run, so the result cannot change by
        // chance.
        engine::Random::InitState(7);
        std::map<std::string, int> counts;
        // With 9000 draws a share of 0.4 has a standard error of about 0.005, so the tolerance of
        // 0.02 is wide enough for chance and still tells the shares apart.
        const int n = 9000;
        for (int i = 0; i < n; ++i) ++counts[FishTouchFlag::ChooseReaction(c.fishId)];
        // Goes over the expected codes, not the drawn ones, so the code with share 0 is checked
        // too: counts gives 0 for a code that was not drawn.
        for (const auto& [code, share] : c.share)
            EXPECT_NEAR(static_cast<double>(counts[code]) / n, share, 0.02)
                << "fish " << c.fishId << " code " << code;
    }
}

TEST_F(AquariumTest, TapsReactCountAndTheTenthStartsATour) {
    engine::PlayerPrefs::DeleteAll();
    ASSERT_TRUE(Run(ClientManager::Instance()->Init()));
    // Gives the level field of the tap event a known value, 7, written as 000007.
    ClientManager::Instance()->UserData().Level = 7;
    FishBase* fish = WanderingFish({0, 0.5f, -1});
    FishTouchFlag* touch = fish->fishTouchFlag();
    // Not while it leaves, eats, takes part in a behaviour or swims a scripted way.
    for (eFishState s : {eFishState::exit, eFishState::eat, eFishState::behavior, eFishState::createFish}) {
        fish->setState(s);
        touch->OnTouch();
    }
    EXPECT_TRUE(taps.empty());
    // Refused taps must not count either, or the tour would start before the tenth tap that was
    // answered.
    EXPECT_EQ(touch->touchFishNum(), 0);
    fish->setState(eFishState::wander);
    int ignored = 0;
    for (int i = 1; i <= 9; ++i) {
        touch->OnTouch();
        // Exactly one event per answered tap; the size also shows that the tap after the previous
        // reaction was not refused.
        ASSERT_EQ(taps.size(), static_cast<size_t>(i));
        EXPECT_EQ(taps.back().substr(0, 9), "1/000007/") << "the level is written with six digits";
        // A tap while the roll, growth or dash runs is ignored altogether.
        if (!touch->isCanTouch()) {
            touch->OnTouch();
            ++ignored;
            EXPECT_EQ(taps.size(), static_cast<size_t>(i));
            // The ignored tap leaves the count alone as well, so quick tapping does not bring the
            // tour closer.
            EXPECT_EQ(touch->touchFishNum(), i);
        }
        Seconds(5.5);  // the longest reaction is over
        // A reaction may leave the fish in another state, and some states refuse taps, so it is
        // put back to wandering before the next one.
        fish->setState(eFishState::wander);
    }
    // The reactions are drawn at random, so this makes sure that at least one of the nine blocked
    // further taps and the branch above was really tested.
    EXPECT_GT(ignored, 0);
    touch->OnTouch();
    EXPECT_EQ(taps.size(), 9u) << "the tenth tap sends no event";
    EXPECT_EQ(fish->State(), eFishState::createFish) << "it starts the tour";
    // The count goes back to 0 with the tour, so a new run of taps starts from the beginning.
    EXPECT_EQ(touch->touchFishNum(), 0);
    // Long enough for the tour to end and the fish to wander again, which the next tap needs.
    Seconds(15);
    ASSERT_EQ(fish->State(), eFishState::wander);
    touch->OnTouch();
    EXPECT_EQ(taps.size(), 10u) << "the eleventh reacts again";
}

TEST_F(AquariumTest, APressOnAFishGoesThroughItsColliderAndMissesGoToTheWater) {
    FishBase* fish = WanderingFish({0.5f, 0.5f, 0});
    engine::GameObject* water = engine::GameObject::Create("Water");
    int waterPresses = 0;
    water->AddComponent<engine::EventTrigger>()->Add(engine::EventTrigger::Type::PointerDown,
                                                     [&](engine::PointerEventData&) { ++waterPresses; });
    // The background receives a press that meets no collider, so the two counters together show
    // where each press went.
    engine::EventSystem::SetBackground(water);
    Frames(1);
    // The list is filled once, before the first press, and that press and release come before the
    // next frame, so the fish is still at the point pressed. The second point lies well away from
    // it.
    for (Vec3 at : {fish->position(), Vec3{-2, -3, 0}}) {
        const Vec3 s = gc->mainCamera->WorldToScreenPoint(at);
        engine::Input::PointerDown(s.xy());
        engine::Input::PointerUp(s.xy());
        Frames(1);
    }
    // One tap and one water press from two presses: the press on the fish did not reach the water
    // too.
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_EQ(waterPresses, 1);
}

TEST_F(AquariumTest, StoppingAndStartingTheCrossingInOneWaitLeavesOneLoop) {
    for (int i = 0; i < 3; ++i) MakeFish();
    FishMoveRuleManager* moves = FishMoveRuleManager::Instance();
    moves->StartGamingMove();
    // Brings the running loop into one of its waits, where it cannot notice at once that it was
    // stopped.
    Seconds(0.5);
    moves->StopGamingMove();
    // Started again in the same frame, while the old loop still waits. That loop must not take the
    // new start for its own and go on beside the new one, and the second start must add nothing.
    moves->StartGamingMove();
    moves->StartGamingMove();
    Frames(1);
    EXPECT_EQ(FishMoveRuleManager::RunningLoops(), 1);
    moves->StopGamingMove();
    Frames(1);
    EXPECT_EQ(FishMoveRuleManager::RunningLoops(), 0);
}

TEST_F(AquariumTest, ACrossingPassSkipsAFishSoldWhileItWaits) {
    std::vector<FishBase*> fish;
    for (int i = 0; i < 3; ++i) fish.push_back(MakeFish());
    for (FishBase* f : fish) f->SetState(eFishState::exit);  // a deal starts: they leave first
    FishMoveRuleManager::Instance()->StartGamingMove();
    Seconds(1.1);  // the first fish (in uid order) has set off; the loop waits 3 to 5 s
    const int first = FishBase::fishDict.begin()->first;
    EXPECT_FALSE(FishBase::fishDict.begin()->second->fishMoveRule()->IsTweenComplete);
    // fishDict is ordered by uid and the pass follows that order, so the second entry is the fish
    // whose turn comes after the present wait.
    FishBase* sold = std::next(FishBase::fishDict.begin())->second;
    // Copied now, because the fish must not be touched once it is sold.
    const int soldUid = sold->uid();
    sold->OnSell();
    // Longer than two waits of at most 5 s, so the pass has time to get beyond the sold fish to
    // the last one.
    Seconds(11);
    EXPECT_EQ(FishMoveRuleManager::RunningLoops(), 1);
    EXPECT_EQ(FishBase::fishDict.count(soldUid), 0u);
    FishBase* last = std::prev(FishBase::fishDict.end())->second;
    // An unfinished tween means the fish is on its way across. A pass that broke off at the
    // missing fish would leave this one where it was.
    EXPECT_FALSE(last->fishMoveRule()->IsTweenComplete) << "the fish after the sold one crosses";
    EXPECT_GT(last->position().z, 0) << "behind the middle, under the cards";
    EXPECT_EQ(FishBase::fishDict.begin()->first, first);
    FishMoveRuleManager::Instance()->StopGamingMove();
}

TEST_F(AquariumTest, TheShoalLeavesForADealCrossesAndComesBack) {
    for (int i = 0; i < 2; ++i) MakeFish();
    Seconds(8);
    BehaviorManager* director = BehaviorManager::Instance();
    director->SetState(BehaviorManager::State::exitCenter, 1);
    for (auto& [uid, f] : FishBase::fishDict) EXPECT_EQ(f->State(), eFishState::exit);
    // The crossing must not start along with the exit: there is no loop right after the request
    // and one 1.6 s later, when the fish have had time to leave.
    EXPECT_EQ(FishMoveRuleManager::RunningLoops(), 0);
    Seconds(1.6);
    EXPECT_EQ(FishMoveRuleManager::RunningLoops(), 1);
    director->SetState(BehaviorManager::State::enterCenter, 0);
    Frames(1);
    EXPECT_EQ(FishMoveRuleManager::RunningLoops(), 0);
    // Coming back is checked after a single frame: the loop has ended and each fish has dropped
    // its exit state, so nothing still sends it out.
    for (auto& [uid, f] : FishBase::fishDict) EXPECT_NE(f->State(), eFishState::exit);
    Seconds(10);
    for (auto& [uid, f] : FishBase::fishDict) {
        EXPECT_TRUE(f->State() == eFishState::wander || f->State() == eFishState::enter);
        EXPECT_LT(std::fabs(f->position().x), gc->geometry().W(f->position().z)) << "back in view";
    }
    // With no fish every request is a wait.
    Thing::ResetAll();
    FishBase::fishDict.clear();
    director->SetState(BehaviorManager::State::enterCenter, 0);
    // The state asked for is not kept: without fish the director falls back to wait.
    EXPECT_EQ(director->state(), BehaviorManager::State::wait);
}

TEST_F(AquariumTest, ATurnShowsThroughTheNarrowViewNotAsAPop) {
    FishBase* fish = WanderingFish({0, 1, -1});
    fish->setState(eFishState::idle);  // nothing but this test turns it
    auto* body = fish->model()->GetComponent<FishBody>();
    ASSERT_NE(body, nullptr);
    Seconds(0.5);  // the turn from its first facing has shown
    EXPECT_NEAR(body->shownWidth(), 1, 1e-3f) << "facing +x shows the right side";
    fish->SetRotation(Quat::Euler({0, -90, 0}));  // at once to -x, as the crossing does
    // The most the shown width may change in one frame at 60 frames a second; the small addition
    // allows for rounding.
    const float step = body->turnRate / 60 + 1e-4f;
    // Starts at 2, above any shown width, so the first frame already replaces it.
    float last = body->shownWidth(), narrowest = 2;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        EXPECT_LE(std::fabs(body->shownWidth() - last), step);
        last = body->shownWidth();
        narrowest = std::min(narrowest, std::fabs(last));
    }
    // The sign tells the side: 1 shows the right one and -1 the left, so a full turn moves the
    // width by 2 and has to pass 0.
    EXPECT_NEAR(body->shownWidth(), -1, 1e-3f);
    EXPECT_LT(narrowest, 0.1f) << "it passed through the head-on view";
    // Facing the glass or the back it stays a narrow body, never nothing.
    for (float yaw : {180.0f, 0.0f}) {
        fish->SetRotation(Quat::Euler({0, yaw, 0}));
        Seconds(1);
        // Only the size is compared, since the sign depends on which side was showing before the
        // turn.
        EXPECT_NEAR(std::fabs(body->shownWidth()), body->minWidth, 1e-3f) << yaw;
    }
}

TEST_F(AquariumTest, ClipEffectsFollowTheStartClipAndNamedSetsShowTheFirstOfAName) {
    // Each list tries one special case: swim has two entries whose effects must both show, the
    // effects of eat hold a 0 beside a name, and love is defined twice, where the first set wins.
    const auto model = nlohmann::ordered_json::parse(R"({
        "name": "Model",
        "components": [{"type": "ModelAnimation", "clips": [{"name": "swim"}, {"name": "eat"}]},
                       {"type": "AnimationClipInfo", "animationClips": ["swim", "eat"], "startPlayAnimationClip": "swim",
                        "clipEffects": [{"clip": "swim", "effects": ["A"]}, {"clip": "eat", "effects": ["B", 0]},
                                        {"clip": "swim", "effects": ["C"]}, {"clip": "", "effects": ["D"]}],
                        "namedEffectSets": [{"name": "love", "effects": ["E"]}, {"name": "love", "effects": ["F"]}]}],
        "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"},
                     {"name": "E", "active": false}, {"name": "F", "active": false}]})");
    engine::GameObject* go = engine::Template::FromJson(model);
    ASSERT_NE(go, nullptr);
    auto* info = go->GetComponent<AnimationClipInfo>();
    auto active = [go](const char* n) { return go->FindChild(n)->activeSelf(); };
    EXPECT_TRUE(active("A"));
    EXPECT_TRUE(active("C")) << "both entries of the start clip show";
    EXPECT_FALSE(active("B"));
    EXPECT_TRUE(active("D")) << "an entry without a clip does not count";
    EXPECT_EQ(go->GetComponent<ModelAnimation>()->current()->name, "swim");
    // Changing the clip swaps the effects: those of eat appear and those of the clip before it are
    // hidden.
    info->PlayEffectForClip("eat", true, false);
    EXPECT_TRUE(active("B"));
    EXPECT_FALSE(active("A"));
    info->setEnabled(false);
    info->setEnabled(true);
    EXPECT_TRUE(active("A")) << "enabling again replays the start clip";
    EXPECT_FALSE(active("B"));
    // The number is the scale given to the effects of the set, as the check on E's localScale
    // shows.
    info->ShowEffectSet("love", 2.0f);
    EXPECT_TRUE(active("E"));
    EXPECT_FALSE(active("F"));
    EXPECT_FLOAT_EQ(go->FindChild("E")->transform()->localScale().x, 2);
    std::string heard;
    info->eventHandler = [&](const std::string& m) { heard = m; };
    info->OnAnimationEvent("bite");
    EXPECT_EQ(heard, "bite");
}

// A Thing with two scheduled methods, kept by the test rather than by Thing::Create.
class Counter : public Thing {
public:
    int ticks = 0, others = 0;
    ThingType type() const override { return ThingType::thing; }
    void Update(float) override { ++ticks; }
    void Other(float) { ++others; }
    // Update goes on the scheduler through ScheduleUpdate, Other directly through the manager.
    // OnDestroy takes off only the first, so the two counts can drift apart.
    void Begin() {
        Init({});
        ScheduleUpdate(0);
        ScheduleManager::Instance()->On(0, ScheduleManager::ScheduleUpdateHandler(this, &Counter::Other),
                                        ScheduleManager::kForever);
    }
    // Off gets a handler built anew from the same object and method. Call this before the Counter
    // goes out of scope, since OnDestroy leaves Other scheduled and its next tick would use a dead
    // object.
    void End() {
        ScheduleManager::Instance()->Off(ScheduleManager::ScheduleUpdateHandler(this, &Counter::Other));
    }
};

TEST_F(AquariumTest, AThingIsDestroyedOnceAndOnlyItsTickStops) {
    Counter thing;
    thing.Begin();
    const int uid = thing.uid();
    EXPECT_EQ(Thing::GetThingByUID(uid), &thing);
    int handlers = 0;
    thing.setOnDestroyHandler([&](Thing*) { ++handlers; });
    Frames(2);
    EXPECT_EQ(thing.ticks, 2);
    thing.OnDestroy();
    // The second call must do nothing; the handler count of 1 below shows it.
    thing.OnDestroy();
    EXPECT_EQ(handlers, 1);
    EXPECT_TRUE(thing.isDestroyed());
    EXPECT_EQ(Thing::GetThingByUID(uid), nullptr);
    Frames(3);
    EXPECT_EQ(thing.ticks, 2) << "its Update is off the scheduler";
    // Two frames before the destruction and three after it make 5, while ticks stays at 2.
    EXPECT_EQ(thing.others, 5) << "its other method keeps running";
    thing.End();
    Frames(1);
    // The Counter lives on the stack, so it must already be out of the list here: the earlier
    // OnDestroy took its uid out.
    Thing::DestroyAllThing();
    EXPECT_TRUE(Thing::CreatedThings().empty());
}

// The look-ahead ray looks only near the fish: in a crowded tank, at a point of the scheduler's
// walk with half the fish moved and half not yet, every fish's ray meets what a test of every
// collider meets, so the fish swim the paths they swam when each ray tested them all.
TEST_F(AquariumTest, InACrowdEveryLookAheadMeetsWhatATestOfEveryColliderMeets) {
    engine::Random::InitState(3);
    // Twenty fish are scheduled before the probe and twenty after it, which places the probe's
    // call in the middle of the scheduler's walk.
    for (int i = 0; i < 20; ++i) MakeFish();
    int checked = 0, met = 0;
    bool mismatched = false;
    auto* probe = engine::GameObject::Create("probe");
    ScheduleManager::Instance()->On(
        0,
        ScheduleManager::ScheduleUpdateHandler(
            probe, "look-ahead",
            [&](float) {
                for (auto& [uid, f] : FishBase::fishDict) {
                    const Vec3 at = f->position(), ahead = f->forward();
                    std::vector<engine::Collider*> short_, every;
                    for (const auto& h :
                         engine::Physics::RaycastAll(at, ahead, 2, Define::FishAndArchitecutLayerMask))
                        short_.push_back(h.collider);
                    // The reference result: a ray without a length tests everything, and the hits
                    // beyond 2 are dropped afterwards. The direction is normalized so that
                    // distance is measured in the same units as that limit.
                    for (const auto& h : engine::Physics::RaycastAll(engine::Ray{at, ahead.Normalized()},
                                                                     Define::FishAndArchitecutLayerMask))
                        if (h.distance <= 2) every.push_back(h.collider);
                    if (!mismatched) {
                        // Compares the order of the hits as well as the colliders. After the first
                        // difference it stays silent, or one fault would be reported thousands of
                        // times.
                        EXPECT_EQ(short_, every) << "fish " << uid;  // once is enough
                    }
                    mismatched = mismatched || short_ != every;
                    ++checked;
                    met += !every.empty();
                }
            }),
        ScheduleManager::kForever);
    for (int i = 0; i < 20; ++i) MakeFish();
    Seconds(20);
    // 40 fish over 20 s at 60 frames a second make about 48,000 checks, so 40,000 shows that the
    // probe ran throughout.
    EXPECT_GT(checked, 40 * 1000);
    EXPECT_GT(met, 100);  // the crowd did meet
}

}  // namespace
