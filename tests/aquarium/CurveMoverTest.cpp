// The curve movers: the sampled quadratic curve, the derived anchor (also on a level chord),
// the timed walk that ends on its end point, and the glide that can be run again.
#include <algorithm>

#include "aquarium/BMove.h"
#include "aquarium/BezierMove.h"
#include "aquarium/BezierUtils.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "tests/aquarium/AquariumTest.h"
#include "tests/engine/TestSupport.h"

using engine::Vec3;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(BezierUtilsTest, SamplesLeaveOutTheStartAndEndOnTheEnd) {
    const auto points = BezierUtils::GetBeizerList({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 4);
    ASSERT_EQ(points.size(), 4u);
    const Vec3 want[] = {{0.5f, 0.75f, 0}, {1, 1, 0}, {1.5f, 0.75f, 0}, {2, 0, 0}};
    for (size_t i = 0; i < 4; ++i) ExpectNear(points[i], want[i]);
    EXPECT_TRUE(BezierUtils::GetBeizerList({}, {}, {}, 0).empty());
}

TEST_F(AquariumTest, ADerivedAnchorLiesOnTheChordsPerpendicularAndNeverTooLow) {
    auto* move = engine::GameObject::Create("Mover")->AddComponent<BMove>();
    struct Case {
        Vec3 start, end;
        float rate, offsetX;
        Vec3 anchor;
    };
    for (const Case& c : {
             Case{{0, 0}, {10, 10}, 0.5f, 0, {5, 5, 0}},
             Case{{0, 0}, {10, 10}, 0.5f, 2, {7, 3, 0}},
             // A chord that barely falls pushes the anchor far down: it stops at MaxOffsetY.
             Case{{0, 0}, {1000, -1}, 0.5f, -300, {200, -800, 0}},
             // A level chord: on the vertical through its middle, the offset's size below it.
             Case{{-200, 100}, {200, 100}, 0.5f, 60, {0, 40, 0}},
             Case{{-200, 100}, {200, 100}, 0.5f, -60, {0, 40, 0}},
         }) {
        move->StartPos = c.start;
        move->EndPos = c.end;
        move->OffsetRate = c.rate;
        ExpectNear(move->AnchorPoint(c.offsetX), c.anchor);
    }
}

TEST_F(AquariumTest, AWalkTakesOnePointAStepEndsOnItsEndAndCallsBackOnce) {
    engine::GameObject* card = engine::GameObject::Create("Card");
    auto* move = card->AddComponent<BMove>();
    move->StartPos = {0, 0, 0};
    move->EndPos = {300, -120, 0};
    move->anchorPoint = {150, 200, 0};
    int calls = 0;
    move->CompleteCallback = [&] { ++calls; };
    move->Init();
    ASSERT_EQ(move->linepointList().size(), 100u);
    // Each 1/60 s frame passes the 0.01 s interval: one point a frame.
    Frames(50);
    EXPECT_TRUE(move->walking());
    ExpectNear(card->transform()->localPosition(), move->linepointList()[49]);
    Frames(60);
    EXPECT_FALSE(move->walking());
    ExpectNear(card->transform()->localPosition(), {300, -120, 0});
    EXPECT_EQ(calls, 1);
    // A second walk over the same mover starts from its first point again.
    move->EndPos = {0, -50, 0};
    move->Init();
    Frames(110);
    ExpectNear(card->transform()->localPosition(), {0, -50, 0});
    EXPECT_EQ(calls, 2);
}

TEST_F(AquariumTest, AGlideLogsUntilInitialisedAndCanBeRunAgain) {
    engine::GameObject* target = engine::GameObject::Create("Target");
    auto* glide = engine::GameObject::Create("Glide")->AddComponent<BezierMove>();
    {
        enginetest::LogCapture log;
        glide->Move(nullptr);
        glide->Move(nullptr);
        EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "没有初始化贝赛尔曲线的所有的路径点"), 2)
            << log.lines().size();
    }
    ExpectNear(target->transform()->position(), {0, 0, 0});

    int done = 0;
    auto run = [&](Vec3 from, Vec3 control, Vec3 to) {
        target->transform()->setPosition(from);
        glide->Init(from, control, to, target->transform(), 30, 10);
        for (int i = 0; i < 2000 && !glide->isMoveComplete(); ++i) {
            Frames(1);
            glide->Move([&] { ++done; });
        }
    };
    run({0, 0, 0}, {1, 2, 0}, {2, 0, 0});
    EXPECT_EQ(done, 1);
    ExpectNear(target->transform()->position(), {2, 0, 0}, 0.1f);
    // The same mover on a new curve starts at that curve's first point, not at the old end.
    run({2, 0, 0}, {3, -2, 0}, {4, 0, 0});
    EXPECT_EQ(done, 2);
    ExpectNear(target->transform()->position(), {4, 0, 0}, 0.1f);
}

}  // namespace
