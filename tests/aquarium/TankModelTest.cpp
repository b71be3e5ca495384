// The tank's rules without a picture: the visible tank, the depth areas and the floor, the
// shadow, the hunger clock, the area balance, and the motion parts with their worked cases,
// including targets and profiles that could divide by zero.
#include <cmath>

#include "tests/aquarium/AquariumTest.h"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// Checks the tank's arithmetic and the parts that move a fish against numbers worked out by hand.
// Geometry, hunger, area balance, speed and turning are called directly with tables of cases; the
// tests that need a fish place one in the tank and step its parts or the frames. Time is passed in
// as a number or advanced by the test, and the random seed is set where a choice is random, so
// results can be repeated. Inputs with no distance, time or direction appear throughout, since
// they end in divisions by zero.
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST_F(AquariumTest, TheTankCameraGivesTheVisibleTankAndItsDepthRules) {
    // The tank template's camera at z -10 on a 1080 x 1920 screen.
    EXPECT_NEAR(gc->ConfinePos().x, 2.8125f, 1e-4f);
    EXPECT_NEAR(gc->ConfinePos().y, 5, 1e-4f);
    // The angle is built so that its half has a tangent of 0.5. At distance 10 this gives a half
    // height of 5 and a half width of 5 * 1080 / 1920 = 2.8125, the same as the camera's own
    // result.
    const Vec2 byFieldOfView =
        TankGeometry::ConfineFor(2 * std::atan(0.5f) * engine::kRad2Deg, 10, 1080, 1920);
    EXPECT_NEAR(byFieldOfView.x, 2.8125f, 1e-4f);
    EXPECT_NEAR(byFieldOfView.y, 5, 1e-4f);
    const TankGeometry& g = gc->geometry();
    EXPECT_FLOAT_EQ(g.d, 10);
    struct Case {
        float z, w, h, floor;
    };
    // Width and height grow with the distance from the camera: z -5 is 5 away and gives half the
    // values at z 0, while z 5 is 15 away and gives 1.5 times as much.
    for (const Case& c :
         {Case{0, 2.8125f, 5, 0}, Case{-5, 1.40625f, 2.5f, -2.5f}, Case{5, 4.21875f, 7.5f, 2}}) {
        EXPECT_NEAR(g.W(c.z), c.w, 1e-4f) << c.z;
        EXPECT_NEAR(g.H(c.z), c.h, 1e-4f) << c.z;
        // Front and back floor are separate functions that meet at z 0, which is tested here on
        // the front one.
        EXPECT_NEAR(c.z > 0 ? g.BackFloorY(c.z) : g.FrontFloorY(c.z), c.floor, 1e-4f) << c.z;
    }
    EXPECT_FLOAT_EQ(g.zFront(), -4.25f);
    EXPECT_FLOAT_EQ(g.zBack(), 5);
    // Bottom and Top share most of their depth range, so depth alone does not tell them apart.
    EXPECT_EQ(g.AreaDepth(TankArea::Bottom), (Vec2{-4.25f, -1}));
    EXPECT_EQ(g.AreaDepth(TankArea::Top), (Vec2{-4.25f, 1}));
    EXPECT_EQ(g.AreaDepth(TankArea::Back), (Vec2{1, 5}));
    struct AreaCase {
        Vec3 at;
        int area;
    };
    // Height decides first: y 0 or below is Bottom at either depth tried, even at z 4. Above that,
    // z -2 is Top and z 0 is Back, although 0 still lies inside Top's depth range, so AreaAt and
    // AreaDepth cannot be swapped for each other.
    for (const AreaCase& c : {AreaCase{{0, 0, -2}, TankArea::Bottom}, AreaCase{{0, 0.1f, -2}, TankArea::Top},
                              AreaCase{{0, 0.1f, 0}, TankArea::Back}, AreaCase{{3, -1, 4}, TankArea::Bottom}})
        EXPECT_EQ(TankGeometry::AreaAt(c.at), c.area);
}

TEST_F(AquariumTest, TheShadowLiesOnTheFrontFloorAndFadesWithHeight) {
    const TankGeometry& g = gc->geometry();
    const float floor = g.FrontFloorY(-2) - 0.2f;  // -1.8
    struct Case {
        Vec3 fish;
        bool visible;
        float alpha;
    };
    // Height is counted in multiples of the floor's own distance from 0. The three visible rows
    // fit the cube of 1 - h / 2: h 0 gives 1, h 1 gives 0.5 cubed = 0.125, h 2 gives 0. A fish
    // below the shadow's floor, or behind z 0, has no shadow.
    for (const Case& c :
         {Case{{1, floor, -2}, true, 1}, Case{{1, floor + std::fabs(floor), -2}, true, 0.125f},
          Case{{1, floor + 2 * std::fabs(floor), -2}, true, 0}, Case{{1, floor - 0.1f, -2}, false, 0},
          Case{{1, 0, 0.5f}, false, 0}}) {
        const auto s = g.ShadowOf(c.fish);
        EXPECT_EQ(s.visible, c.visible) << c.fish.y << " " << c.fish.z;
        // Alpha and position have no expected value when there is no shadow, so they are not
        // looked at.
        if (!c.visible) continue;
        EXPECT_NEAR(s.alpha, c.alpha, 1e-4f);
        EXPECT_NEAR(s.position.y, floor, 1e-4f);
        EXPECT_EQ(s.position.x, 1);
    }
}

TEST(HungerClockTest, EveryWholePeriodSinceTheMealTakesOnePoint) {
    const int64_t meal = 1'700'000'000;
    struct Case {
        const char* what;
        int hunger;
        std::string eatTime;
        int64_t now;
        int hungerAfter;
        std::string eatTimeAfter;
    };
    // A period is 1080 s, so 3 h are 10800 / 1080 = 10 points. The meal time moves on by whole
    // periods, and the rest is kept: 400,000,000 s hold 370,370 periods and leave 400 s. Hunger
    // stops at 0. A meal in the future or an unreadable one becomes now and costs nothing.
    const Case cases[] = {
        {"3 h after a full meal", 10, std::to_string(meal), meal + 3 * 3600, 0,
         std::to_string(meal + 10 * 1080)},
        {"one period", 10, std::to_string(meal), meal + 1080, 9, std::to_string(meal + 1080)},
        {"not yet a period", 7, std::to_string(meal), meal + 1079, 7, std::to_string(meal)},
        {"the clock set back", 6, std::to_string(meal), meal - 5000, 6, std::to_string(meal - 5000)},
        {"a meal time that cannot be read", 6, "soon", meal, 6, std::to_string(meal)},
        {"years later", 10, std::to_string(meal), meal + 400'000'000, 0,
         std::to_string(meal + 370'370 * 1080)},
    };
    for (const Case& c : cases) {
        FishData record("1", 1, "a");
        record.hunger = c.hunger;
        record.eatTime = c.eatTime;
        HungerClock::Check(record, c.now);
        EXPECT_EQ(record.hunger, c.hungerAfter) << c.what;
        EXPECT_EQ(record.eatTime, c.eatTimeAfter) << c.what;
    }
    // Two checks one second apart in the same period lower the hunger once.
    FishData record("1", 1, "a");
    record.eatTime = std::to_string(meal);
    // The first check takes one point and moves the meal to meal + 1080. The second then sees 421
    // s, less than a period; with the meal time left as it was, it would take another point.
    HungerClock::Check(record, meal + 1500);
    HungerClock::Check(record, meal + 1501);
    EXPECT_EQ(record.hunger, 9);
}

TEST(AreaBalanceTest, TheShoalSpreadsOverTheAreas) {
    using A = TankArea;
    struct Case {
        const char* what;
        std::vector<int> areas;
        std::vector<std::pair<int, int>> movedFromTo;  // area before, area after
    };
    // The share at the bottom steers the result: 4 of 10 and 6 of 15 are both 40 % and give two
    // moves, while 3 of 10 gives only one, from the back to the top. Two fish at the bottom are
    // too few for a move.
    const Case cases[] = {
        {"six at the bottom",
         {A::Bottom, A::Bottom, A::Bottom, A::Bottom, A::Bottom, A::Bottom},
         {{A::Bottom, A::Top}}},
        {"two at the bottom, three at the back",
         {A::Bottom, A::Back, A::Bottom, A::Back, A::Back},
         {{A::Back, A::Top}}},
        {"40 % of ten at the bottom",
         {A::Bottom, A::Bottom, A::Bottom, A::Bottom, A::Top, A::Back, A::Back, A::Back, A::Back, A::Back},
         {{A::Bottom, A::Top}, {A::Top, A::Back}}},
        {"a quiet bottom with someone on top", {A::Bottom, A::Top, A::Back}, {{A::Top, A::Bottom}}},
        {"crowded, with most at the back",
         {A::Bottom, A::Bottom, A::Bottom, A::Bottom, A::Bottom, A::Bottom, A::Back, A::Back, A::Back,
          A::Back, A::Back, A::Back, A::Back, A::Back, A::Back},
         {{A::Bottom, A::Top}, {A::Back, A::Top}}},
        {"few at the bottom and none on top",
         {A::Bottom, A::Bottom, A::Bottom, A::Back, A::Back, A::Back, A::Back, A::Back, A::Back, A::Back},
         {{A::Back, A::Top}}},
        {"everyone at the bottom but few", {A::Bottom, A::Bottom}, {}},
        {"nobody", {}, {}},
    };
    for (const Case& c : cases) {
        // The seed may change which fish is picked, but not the areas it leaves and enters, so
        // each seed must meet the same expectation.
        for (int seed : {1, 2, 3}) {
            engine::Random::InitState(seed);
            const auto moves = FishMoveRuleManager::AreaBalance(c.areas);
            ASSERT_EQ(moves.size(), c.movedFromTo.size()) << c.what;
            for (size_t i = 0; i < moves.size(); ++i) {
                // The first part of a move is an index into the list of areas, not an area. The
                // second part is the area to go to.
                EXPECT_EQ(c.areas[moves[i].first], c.movedFromTo[i].first) << c.what;
                EXPECT_EQ(moves[i].second, c.movedFromTo[i].second) << c.what;
            }
            if (moves.size() == 2) {
                EXPECT_NE(moves[0].first, moves[1].first) << c.what;
            }
        }
    }
}

TEST(SpeedFlagTest, ProfilesCoverTheirWayAndNeverDivideByZero) {
    struct Case {
        const char* what;
        float start, minSpeed, up, down, distance, time;
        float endSpeedMin, endSpeedMax;  // where the speed is when the callback comes
        float calledBy;                  // seconds
    };
    // In the default row the slow-down is 0.3 * 4 = 1.2 s long and begins at 2.8 s, so half of it
    // is over at 3.4 s, just before the 3.45 s allowed. In the third row 0.1 in 2 s is an average
    // of 0.05, far below the minimum speed of 1, so the start speed is kept.
    const Case cases[] = {
        {"both shares 0 keep the start speed", 1.5f, 1, 0, 0, 6, 4, 1.5f, 1.5f, 4},
        {"default shares end with half the slow-down left", 0, 1, 0.3f, 0.3f, 10, 4, 1.0f, 4.0f, 3.45f},
        {"too short a way for the speeds", 3, 1, 0.5f, 0.25f, 0.1f, 2, 3, 3, 2},
        {"no time at all", 2, 1, 0.5f, 0.25f, 3, 0, 2, 2, 0.02f},
        {"no way at all", 1, 1, 0.5f, 0.25f, 0, 0, 1, 1, 0.02f},
    };
    for (const Case& c : cases) {
        SpeedFlag s;
        s.SetCurSpeed(c.start);
        s.SetVarMinSpeed(c.minSpeed);
        s.SetVarSpeedConfig(c.up, c.down);
        float calledAt = -1, t = 0;
        // The callback reads t by reference, and t is advanced before each Update, so the time
        // noted includes the current frame. -1 means it has not been called.
        s.StartVarSpeed(c.distance, c.time, [&] { calledAt = t; });
        // The limit of 600 frames is 10 s, so a callback that never comes fails the check below
        // and does not hang the test.
        for (int i = 0; i < 600 && calledAt < 0; ++i) {
            t += 1.0f / 60;
            s.Update(1.0f / 60);
            ASSERT_TRUE(std::isfinite(s.CurSpeed())) << c.what;
        }
        EXPECT_GE(calledAt, 0) << c.what << ": the callback comes";
        EXPECT_LE(calledAt, c.calledBy + 1.0f / 60) << c.what;
        EXPECT_GE(s.CurSpeed(), c.endSpeedMin - 1e-3f) << c.what;
        EXPECT_LE(s.CurSpeed(), c.endSpeedMax + 1e-3f) << c.what;
        // In the default row the slow-down is only half done at this point. The profile still ends
        // with the callback, and one more second must not finish the rest.
        const float after = s.CurSpeed();
        s.Update(1);
        EXPECT_EQ(s.CurSpeed(), after) << c.what << ": the speed stays once the profile ended";
    }
}

TEST(RotateFlagTest, TurnsCallBackEarlyAndSnapWithoutNaN) {
    struct Case {
        const char* what;
        Vec3 dir;
        float rate;
        int callbackFrameMax;
    };
    const Case cases[] = {
        {"the direction it already faces", {0, 0, 1}, 1, 1},
        {"no direction at all", {0, 0, 0}, 1, 1},
        {"no turn rate", {1, 0, 0}, 0, 1},
        {"a quarter turn", {1, 0, 0}, 5, 10},
    };
    for (const Case& c : cases) {
        Quat q = Quat::Identity();
        // The flag turns the quaternion through this pointer, so q has to outlive it and holds the
        // result.
        RotateFlag r(&q);
        int frames = 0, calls = 0;
        r.SetRotate(c.rate, c.dir, [&] { ++calls; });
        while (calls == 0 && frames < 600) {
            r.Update(1.0f / 60);
            ++frames;
        }
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_LE(frames, c.callbackFrameMax) << c.what;
        EXPECT_TRUE(q.IsFinite()) << c.what;
        // The callback comes before the turn is complete. These 10 s let the turn finish, so that
        // the end direction and the single call can be checked.
        for (int i = 0; i < 600; ++i) r.Update(1.0f / 60);
        EXPECT_EQ(calls, 1) << c.what << ": once only";
        EXPECT_FALSE(r.rotating()) << c.what;
        // Without a direction or a turn rate there is no direction the turn could end in, so only
        // the rows with both are compared.
        if (c.dir.Length() > 0 && c.rate > 0) {
            EXPECT_NEAR(q.Forward().x, c.dir.x, 1e-4f) << c.what;
        }
    }
}

TEST_F(AquariumTest, AFishSentToWhereItIsGetsNoNaN) {
    FishBase* fish = WanderingFish({0.5f, 0.5f, -1});
    const Vec3 here = fish->position();
    bool arrived = false;
    // Distance and direction to the target are both zero here, the two values that a speed profile
    // and a turn would divide by. Arrival must still be reported within three frames.
    fish->fishMoveRule()->ToMoveByTargetPos(
        here, 0.5f, 0, 1, [&] { arrived = true; }, nullptr, 1.5f, 1);
    Frames(3);
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(Finite(fish->position()));
    EXPECT_TRUE(fish->rotation().IsFinite());
    EXPECT_TRUE(std::isfinite(fish->speedFlag()->CurSpeed()));
    // And a glass target straight ahead from where it stands is reached without one either.
    fish->fishMoveRule()->GetTargetPos(true, {});
    Seconds(5);
    EXPECT_TRUE(Finite(fish->position()));
    EXPECT_TRUE(fish->rotation().IsFinite());
}

TEST_F(AquariumTest, TheClipSpeedStaysInItsRangeAndTheDepthDims) {
    FishBase* fish = WanderingFish({0, 1, -1});
    AnimFlag* anim = fish->animFlag();
    anim->SetSpeed(2);
    // No time passes in this update, so it only applies the limit: the 2 asked for becomes 1.5,
    // both as the wish and as the speed played.
    anim->Update(0);
    EXPECT_FLOAT_EQ(anim->playing(), 1.5f);
    EXPECT_FLOAT_EQ(anim->wanted(), 1.5f);
    // A forced speed takes effect at once and may lie below the range, but only until the next
    // update lifts it to the lower limit of 0.2.
    anim->SetSpeedForce(0.1f);
    EXPECT_FLOAT_EQ(anim->playing(), 0.1f);
    anim->Update(0);
    EXPECT_FLOAT_EQ(anim->playing(), 0.2f);

    AlphaFlag* alpha = fish->alphaFlag();
    const float posZ = alpha->posZ;
    EXPECT_FLOAT_EQ(posZ, 5);
    struct Case {
        float z, brightness;
    };
    // Brightness falls as 1 - z / posZ and stops at 0.3. With posZ 5, z 2.5 gives 0.5 and z 3.5
    // gives 0.3; z 4.5 would give 0.1 and is held at 0.3. At z 0 and in front of it the fish keeps
    // full brightness.
    for (const Case& c :
         {Case{posZ / 2, 0.5f}, Case{0.7f * posZ, 0.3f}, Case{0.9f * posZ, 0.3f}, Case{0, 1}, Case{-3, 1}}) {
        fish->SetPosition({0, 1, c.z});
        alpha->Update(0);
        EXPECT_NEAR(alpha->brightness(), c.brightness, 1e-5f) << c.z;
    }
}

TEST_F(AquariumTest, ATourVisitsFiveDifferentPointsThenWanders) {
    FishBase* fish = WanderingFish({0, 1, -1});
    fish->ranMoveFlag()->StartRanMove();
    std::vector<Vec3> visited;
    // The state is tested before the target is read, so the first target of the wandering that
    // follows is not counted as a stop. The limit is 20 s of frames.
    for (int i = 0; i < 60 * 20 && fish->State() != eFishState::wander; ++i) {
        const Vec3 t = fish->fishMoveRule()->tarPos();
        // The target stays exactly the same during one leg, so a changed value means a new leg.
        // Two equal targets in a row would be counted once, and the size check below would then
        // fail.
        if (visited.empty() || !(visited.back() == t)) visited.push_back(t);
        Frames(1);
    }
    EXPECT_EQ(fish->State(), eFishState::wander);
    ASSERT_EQ(visited.size(), 5u);
    EXPECT_EQ(fish->ranMoveFlag()->left().size(), 1u) << "one of the six is left out";
    for (size_t i = 0; i < visited.size(); ++i)
        for (size_t k = i + 1; k < visited.size(); ++k) EXPECT_FALSE(visited[i] == visited[k]);
}

}  // namespace
