/*
 * Checks easing formulas and keyframed curves as plain functions, then runs tweens on scene
 * objects and captured variables frame by frame. The tween tests share one object, `go`, and a log
 * of events; they start a tween, step a known number of 1/60 s frames and compare the value with
 * one worked out by hand. With a linear ease, half the frames give half the way, which is why many
 * tests choose it. Frame numbers in the log count from the Time::Reset in SetUp. TearDown resets
 * the tweens and coroutines before it clears the scene, since their callbacks may refer to locals
 * of a test that has already returned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        go = GameObject::Create("Card");
    }
    void TearDown() override {
        Tweens::Reset();
        Flows::Reset();
        Scene::Current().Clear();
        Time::Reset();
    }
    void Frames(int n) { Engine::Get().StepFrames(n, 1.0 / 60.0); }
    static void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }

    GameObject* go = nullptr;
    std::vector<std::string> events;
};

TEST(EaseTest, EndsAndKnownValues) {
    // Walks the enum by number, so it relies on the eases lying without gaps between Linear and
    // InOutBounce. Whatever happens in between, each must start at 0 and end at 1.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0, 1e-5) << e;
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-5) << e;
    }
    // Expected values come from the closed formulas. OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
    // InExpo is 2^(10 * (0.5 - 1)) = 1/32, and InBack is 0.25 * (1.35079 - 1.70158), about -0.088,
    // so a value below 0 is right there.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InSine, 0.5f, 1 - std::cos(kPi / 4)},
        {Ease::OutSine, 0.5f, std::sin(kPi / 4)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 1.0f / 32},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        // back: t^2 ((s + 1) t - s)
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5) << static_cast<int>(c.ease);
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 2), 1) << "time is clamped";
}

TEST(EaseTest, BackEaseGoesTenPercentPastItsEndAtTheDefaultOvershoot) {
    float peak = 0, dip = 0, peakOne = 0;
    // The extremes lie inside the range, not at its ends, so they are found by sampling. For an
    // overshoot s the swing is 4s^3 / (27(s + 1)^2): 0.1 for s = 1.70158, and about 0.037 for s =
    // 1.
    for (int i = 0; i <= 10000; ++i) {
        const float t = i / 10000.0f;
        peak = std::max(peak, EaseValue(Ease::OutBack, t));
        dip = std::min(dip, EaseValue(Ease::InBack, t));
        peakOne = std::max(peakOne, EaseValue(Ease::OutBack, t, 1.0f));
    }
    EXPECT_NEAR(peak, 1.1f, 1e-3);
    EXPECT_NEAR(dip, -0.1f, 1e-3);
    EXPECT_LT(peakOne, peak) << "a smaller overshoot swings less";
    EXPECT_GT(peakOne, 1.0f);
    // A given overshoot goes into the same formula.
    const float s = 1;
    const float u = 0.6f - 1;
    // With u = -0.4 this is 0.16 * (-0.8 + 1) + 1 = 1.032.
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.6f, s), u * u * ((s + 1) * u + s) + 1, 1e-6);
}

TEST(AnimationCurveTest, HermiteBetweenKeysAndHeldOutsideThem) {
    // Each key is time, value, incoming tangent, outgoing tangent.
    AnimationCurve curve({{0, 0, 0, 0}, {1, 1, 2, 2}, {2, 0, 0, 0}});
    EXPECT_FLOAT_EQ(curve.Evaluate(-5), 0) << "held before the first key";
    EXPECT_FLOAT_EQ(curve.Evaluate(9), 0) << "held after the last key";
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 1);
    // Between keys 0 and 1 at s = 0.5: h01 * 1 + h11 * dt * inTangent = 0.5 + (-0.125) * 2.
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.25f, 1e-6);
    // Between keys 1 and 2 at s = 0.25: h00 * 1 + h10 * 1 * 2.
    const float s = 0.25f, h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
    // h00 = 0.84375 and h10 = 0.140625, which gives 1.125: the slope of 2 leaving key 1 carries
    // the curve above that key's value. The other two Hermite terms vanish because key 2 has value
    // 0 and incoming tangent 0.
    EXPECT_NEAR(curve.Evaluate(1.25f), h00 + h10 * 2, 1e-6);

    // From value 2 at time 0 to value 10 at time 4 the slope is 2, so time 1 gives 4.
    const AnimationCurve line = AnimationCurve::Linear(0, 2, 4, 10);
    EXPECT_NEAR(line.Evaluate(1), 4, 1e-5);
    const AnimationCurve step({{0, 1, 0, INFINITY}, {1, 5, INFINITY, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 1) << "an infinite tangent holds the value";
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
}

TEST_F(TweenTest, AMoveEndsExactlyOnItsTargetAndRunsOnCompleteOnce) {
    int completed = 0;
    Tweens::Move(go->transform(), {100, 50, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(15);
    ExpectNear(go->transform()->position(), {50, 25, 0}, 1e-2f);
    Frames(15);
    // Compared exactly, unlike the halfway point: the last frame must land on the target itself,
    // with no rounding left over from the interpolation.
    EXPECT_EQ(go->transform()->position(), (Vec3{100, 50, 0}));
    EXPECT_EQ(completed, 1);
    Frames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheTweenBeginsAfterItsDelay) {
    Tween t = Tweens::LocalMoveX(go->transform(), 10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(10);
    go->transform()->setLocalPosition({4, 0, 0});  // moved during the delay
    Frames(20);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 4) << "still delayed";
    // Frames 31 to 45 are half of the move, so x = 4 + (10 - 4) / 2 = 7. A start value read when
    // the tween was made would give 5.
    Frames(15);
    EXPECT_NEAR(go->transform()->localPosition().x, 7, 1e-3);
    Frames(15);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ScaleRotateRelativeAndShortestTurns) {
    Tweens::Scale(go->transform(), 1.5f, 1).SetEase(Ease::OutBack);
    GameObject* middle = GameObject::Create("MiddleGo", go);
    middle->transform()->setLocalEulerAngles({0, 0, 30});
    // Relative and beyond 360, so the target is 30 + 360 = 390 and the full turn is kept. Treated
    // as a plain angle, 390 would be the same as 30.
    Tweens::LocalRotate(middle->transform(), {0, 0, 360}, 1, RotateMode::Beyond360).SetRelative();
    GameObject* needle = GameObject::Create("Needle");
    needle->transform()->setLocalEulerAngles({0, 0, 350});
    // From 350 to 10 the short way is 20 degrees upwards, so halfway reads 360. The long way down
    // would pass 180 instead.
    Tweens::Rotate(needle->transform(), {0, 0, 10}, 1).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(needle->transform()->eulerAngles().z, 360, 1e-2) << "turned the short way, through 360";
    Frames(30);
    ExpectNear(go->transform()->localScale(), {1.5f, 1.5f, 1.5f});
    EXPECT_NEAR(middle->transform()->localEulerAngles().z, 390, 1e-3);
}

TEST_F(TweenTest, PathPassesThroughEveryPointAndEndsOnTheLast) {
    std::vector<Vec3> points{{100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    std::vector<Vec3> seen;
    Tween t = Tweens::Path(go->transform(), points, 1).SetEase(Ease::Linear).OnUpdate([&] {
        seen.push_back(go->transform()->position());
    });
    Frames(60);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (Vec3{0, 100, 0}));
    for (Vec3 p : {points[0], points[1]}) {
        // The straight legs from the origin through the points add up to 300, so 60 frames lie at
        // least 5 apart on average. No frame has to fall exactly on a point, hence the nearest one
        // is looked for with some tolerance.
        float best = 1e9f;
        for (Vec3 s : seen) best = std::min(best, Vec3::Distance(s, p));
        EXPECT_LT(best, 6.0f) << "the path goes by " << p.x << "," << p.y;
    }
    // Even speed: equal steps of time cover nearly equal distances.
    const float first = Vec3::Distance(seen[10], seen[11]);
    const float mid = Vec3::Distance(seen[30], seen[31]);
    EXPECT_NEAR(first, mid, 0.25f * mid);
}

TEST_F(TweenTest, GenericNumberAndRectTweens) {
    float alpha = 0;
    // The getter supplies the start value and the setter receives each new one, so any variable
    // can be driven. `go` is passed as the object the tween belongs to.
    Tweens::To<float>(
        go, [&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.5f);
    std::vector<int> shown;
    Tweens::Number(0, 10, 1, [&](float v) {
        shown.push_back(static_cast<int>(std::floor(v)));
    }).SetEase(Ease::Linear);
    GameObject* bar = GameObject::Create("Bar");
    auto* rt = bar->AddComponent<RectTransform>();
    rt->setSizeDelta({400, 40});
    Tweens::Width(rt, 200, 1).SetEase(Ease::Linear);
    Tweens::AnchorPos(rt, {-300, 20}, 1).SetEase(Ease::Linear);
    Frames(60);
    EXPECT_FLOAT_EQ(alpha, 1);
    // The value is floored, so even 9.9999 at the end would show 9: this needs the last call to
    // pass exactly 10.
    EXPECT_EQ(shown.back(), 10);
    // One setter call per frame, with no extra call at the start or the end.
    EXPECT_EQ(shown.size(), 60u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_FLOAT_EQ(rt->size().x, 200);
    EXPECT_FLOAT_EQ(rt->size().y, 40);
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{-300, 20}));
}

TEST_F(TweenTest, SequenceAppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    // Builds a callback that logs its name with the current frame, such as "scale@15". Just the
    // pointer is kept, so `what` has to be a string literal or something else that lives as long.
    auto note = [&](const char* what) {
        return
            [this, what] { events.push_back(std::string(what) + "@" + std::to_string(Time::frameCount())); };
    };
    Transform* tr = go->transform();
    float alpha = 0;
    Sequence seq = Sequence::Create();
    seq.Append(Tweens::To<float>(
                   go, [&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.5f)
                   .OnComplete(note("fade")))
        .Join(Tweens::Scale(tr, 2, 0.25f).OnComplete(note("scale")))
        .Append(Tweens::Move(tr, {10, 0, 0}, 0.5f).SetEase(Ease::InBack).OnComplete(note("move")))
        .AppendInterval(0.25f)
        .AppendCallback(note("callback"))
        .Insert(0.25f, Tweens::LocalMoveY(tr, 5, 0.25f).OnComplete(note("insert")))
        .OnComplete(note("sequence"));
    // The fade takes 0 to 0.5 s, the move 0.5 to 1 and the interval runs to 1.25. The joined scale
    // starts with the fade, and the insert covers 0.25 to 0.5, so neither makes the sequence
    // longer.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
    Frames(30);
    EXPECT_NEAR(tr->position().y, 5, 1e-3) << "the inserted move ended before the next move read its start";
    Frames(50);
    // At 60 frames a second the ends fall on frames 15, 30, 60 and 75. Where two share a frame the
    // order counts too: the fade before the insert, the callback before the sequence's own
    // completion.
    EXPECT_EQ(events, (std::vector<std::string>{"scale@15", "fade@30", "insert@30", "move@60", "callback@75",
                                                "sequence@75"}));
    EXPECT_EQ(tr->position(), (Vec3{10, 0, 0}));
}

TEST_F(TweenTest, TheMoveInASequenceStartsFromWhereTheObjectIsWhenItBegins) {
    Transform* tr = go->transform();
    Sequence seq = Sequence::Create();
    seq.AppendInterval(0.5f).Append(Tweens::Move(tr, {10, 0, 0}, 0.5f).SetEase(Ease::Linear));
    Frames(10);
    tr->setPosition({-10, 0, 0});
    Frames(35);  // 15 frames into the move
    // Halfway from -10 to 10 is 0; starting from the old position 0 it would be 5.
    EXPECT_NEAR(tr->position().x, 0, 1e-3);
}

TEST_F(TweenTest, KillByTargetOrIdStopsThoseTweensWithOrWithoutCompleting) {
    GameObject* other = GameObject::Create("Other");
    int completions = 0;
    Tweens::Move(go->transform(), {10, 0, 0}, 1).OnComplete([&] { ++completions; });
    Tweens::Scale(go->transform(), 3, 1).OnComplete([&] { ++completions; });
    Tween kept = Tweens::Move(other->transform(), {5, 0, 0}, 1).SetId("fly");
    Frames(10);
    const Vec3 whereStopped = go->transform()->position();
    // The target is the transform, so both its move and its scale are counted, while the move of
    // `other` runs on to its end.
    EXPECT_EQ(Tweens::Kill(go->transform()), 2);
    EXPECT_FALSE(Tweens::IsTweening(go->transform()));
    Frames(60);
    EXPECT_EQ(go->transform()->position(), whereStopped);
    EXPECT_EQ(completions, 0) << "a kill does not complete";
    EXPECT_EQ(other->transform()->position(), (Vec3{5, 0, 0}));

    Tween a =
        Tweens::LocalMove(other->transform(), {0, 0, 0}, 1).SetId("back").OnComplete([&] { ++completions; });
    Frames(5);
    // Passing true completes the tween on the way out: the position jumps to the target and
    // OnComplete runs within this call, before another frame is stepped.
    EXPECT_EQ(Tweens::KillById("back", true), 1);
    EXPECT_EQ(other->transform()->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(a.IsActive());
}

TEST_F(TweenTest, ATweenIsKilledWithTheObjectItDrives) {
    int calls = 0, kills = 0;
    Tween t = Tweens::Move(go->transform(), {10, 0, 0}, 1)
                  .OnComplete([&] { ++calls; })
                  .OnUpdate([&] { ++calls; })
                  .OnKill([&] { ++kills; });
    // A value tween of a plain model, linked to the scene object that shows it.
    GameObject* view = GameObject::Create("View");
    float modelX = 0;
    bool awaited = false;
    // This tween just calls a setter and has no scene object of its own, so SetLink is what ties
    // its life to `view`.
    Tween linked =
        Tweens::Number(0, 5, 1, [&](float v) { modelX = v; }).SetLink(view).OnKill([&] { ++kills; });
    // The lambda captures nothing because it is a temporary that is gone after this statement. A
    // coroutine keeps its parameters in its own frame, so the tween handle stays valid, while
    // `done` is a reference and needs `awaited` to live on.
    auto waiter = [](Tween tw, bool& done) -> Task<> {
        co_await tw;
        done = true;
    }(linked, awaited);
    Frames(5);
    GameObject::Destroy(go);  // gone at the end of the next frame
    GameObject::Destroy(view);
    Frames(1);
    const int before = calls;
    const float whereLeft = modelX;
    // 70 frames are longer than either tween would have taken, so a survivor would have shown
    // itself by completing.
    Frames(70);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(calls, before + 0) << "no update or completion after the target died";
    EXPECT_EQ(kills, 2) << "both are killed, each once";
    EXPECT_FLOAT_EQ(modelX, whereLeft);
    EXPECT_TRUE(awaited) << "whoever waits on a killed tween goes on";
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    float a = 0, b = 0;
    Tweens::Number(0, 1, 0.5f, [&](float v) { a = v; }).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
    Tweens::Number(0, 1, 0.5f, [&](float v) { b = v; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Frames(45);  // 1.5 loops in
    // Both are in the middle of their second pass: the restart has climbed again from 0 to 0.5,
    // the yoyo has come down from 1 to 0.5.
    EXPECT_NEAR(a, 0.5f, 1e-3);
    EXPECT_NEAR(b, 0.5f, 1e-3) << "on its way back";
    Frames(15);
    EXPECT_FLOAT_EQ(b, 0) << "a yoyo of two loops ends where it began";
    Frames(30);
    EXPECT_FLOAT_EQ(a, 1);
    int ticks = 0;
    Tween forever = Tweens::Number(0, 1, 0.1f, [&](float) { ++ticks; }).SetLoops(-1);
    Frames(120);
    EXPECT_TRUE(forever.IsActive());
    // A pass lasts six frames, so 120 frames cross many loop ends, and still the setter runs once
    // per frame.
    EXPECT_EQ(ticks, 120);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    Time::setTimeScale(0);
    float scaled = 0, unscaled = 0;
    Tweens::Number(0, 1, 0.5f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tweens::Number(0, 1, 0.5f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
    Frames(30);
    EXPECT_FLOAT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 1);
}

TEST_F(TweenTest, EaseAsAKeyframedCurve) {
    // Starts outside the range 10 to 20, so a setter that never ran would be noticed.
    float v = -1;
    // A curve over 0..2 that rises to 1 halfway, then falls back: the tween ends where it began.
    AnimationCurve bump({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
    // The one second of the tween is stretched over the curve's two: after 15 frames the curve is
    // read at 0.5, where it gives 0.5, so v is 15.
    Tweens::Number(10, 20, 1, [&](float x) { v = x; }).SetEase(bump);
    Frames(15);
    EXPECT_NEAR(v, 10 + 10 * bump.Evaluate(0.5f), 1e-3);
    Frames(15);
    EXPECT_NEAR(v, 20, 1e-3);
    Frames(30);
    EXPECT_NEAR(v, 10, 1e-4);
}

TEST_F(TweenTest, ATaskAwaitsATweenAndGoesOnInTheFrameItEnds) {
    auto routine = [&]() -> Task<> {
        co_await Tweens::Move(go->transform(), {3, 0, 0}, 0.5f);
        events.push_back("moved@" + std::to_string(Time::frameCount()));
        Tween killed = Tweens::Scale(go->transform(), 2, 5);
        co_await killed;
        events.push_back("killed@" + std::to_string(Time::frameCount()));
    };
    Task<> t = routine();
    Frames(30);
    EXPECT_EQ(events, (std::vector<std::string>{"moved@30"}));
    Frames(2);
    // The kill comes between frames 32 and 33. The waiting routine is not resumed inside Kill but
    // during the next frame, which is why the log says 33.
    Tweens::Kill(go->transform());
    Frames(1);
    EXPECT_EQ(events.back(), "killed@33");
    EXPECT_TRUE(t.IsDone());
}

}  // namespace
