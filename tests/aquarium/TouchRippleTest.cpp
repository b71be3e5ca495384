// Touch ripples: drag ripples spaced by the device's tier, taps that make new ripples only while
// all are running and reuse ended ones with their baked curves, and the caps on both kinds.
#include "aquarium/AddRipper.h"
#include "aquarium/RipperPostEffect.h"
#include "engine/GameObject.h"
#include "framework/DeviceLevel.h"
#include "tests/aquarium/AquariumTest.h"

namespace {

class TouchRippleTest : public AquariumTest {
protected:
    void SetUp() override {
        AquariumTest::SetUp();
        ripples = gc->mainCamera->gameObject()->GetComponent<AddRipper>();
        ASSERT_NE(ripples, nullptr);
    }
    void TearDown() override {
        DeviceLevel::level = eDeviceLevel::Mid;
        AquariumTest::TearDown();
    }
    static int Running(const auto& list) {
        int n = 0;
        for (const auto* r : list) n += r->enabled();
        return n;
    }
    // A press at x, then a drag of `length` pixels to the right, a pixel a step.
    void Drag(float x, float length) {
        ripples->OnTap({x, 500});
        for (int i = 1; i <= static_cast<int>(length); ++i) ripples->OnDrag({x + i, 500});
    }
    AddRipper* ripples = nullptr;
};

TEST_F(TouchRippleTest, ADragStartsRipplesByTheDevicesTier) {
    struct Case {
        eDeviceLevel level;
        float spacing;
        int ripples;
    };
    for (const Case& c :
         {Case{eDeviceLevel::High, 30, 3}, Case{eDeviceLevel::Mid, 45, 2}, Case{eDeviceLevel::Low, 60, 1}}) {
        DeviceLevel::level = c.level;
        auto* fresh = engine::GameObject::Create("Camera")->AddComponent<AddRipper>();
        Frames(1);
        EXPECT_EQ(fresh->dragAddTimer, c.spacing);
        fresh->OnTap({0, 500});
        for (int i = 1; i <= 100; ++i) fresh->OnDrag({static_cast<float>(i), 500});
        EXPECT_EQ(static_cast<int>(fresh->drags().size()), c.ripples) << c.spacing;
    }
}

TEST_F(TouchRippleTest, TapsMakeRipplesOnlyWhileAllRunAndReuseEndedOnesWithTheirCurves) {
    for (int i = 0; i < 3; ++i) ripples->OnTap({100.0f * i, 300});
    ASSERT_EQ(ripples->taps().size(), 3u);
    EXPECT_EQ(Running(ripples->taps()), 3);
    Frames(1);
    const int bakes = RipperEffectBase::bakes();
    RipperPostEffect* first = ripples->taps()[0];
    const auto grad = first->gradTexture;
    ASSERT_NE(grad, nullptr);
    ASSERT_NE(first->colorTexture, nullptr);
    EXPECT_EQ(first->reflection, engine::Color::White());
    EXPECT_FLOAT_EQ(first->startPos.x, 0);
    EXPECT_FLOAT_EQ(first->startPos.y, 300.0f / 1920);
    Seconds(1.35);
    EXPECT_EQ(Running(ripples->taps()), 0);
    EXPECT_EQ(first->time, 0);
    ripples->OnTap({540, 960});
    EXPECT_EQ(ripples->taps().size(), 3u);
    EXPECT_TRUE(first->enabled());
    EXPECT_FLOAT_EQ(first->startPos.x, 0.5f);
    Frames(1);
    EXPECT_EQ(first->gradTexture, grad);
    EXPECT_EQ(RipperEffectBase::bakes(), bakes);
    // The baked waveform: pixel i holds the curve at i / 128.
    EXPECT_NEAR(grad->GetPixel(0, 0).a, 0.5f, 0.01f);
    EXPECT_NEAR(grad->GetPixel(32, 0).a, 0.2f, 0.01f);
}

TEST_F(TouchRippleTest, BothKindsStopAtTheirCapUntilOneEnds) {
    for (int i = 0; i < AddRipper::kMaxTaps + 5; ++i) ripples->OnTap({10.0f * i, 100});
    EXPECT_EQ(static_cast<int>(ripples->taps().size()), AddRipper::kMaxTaps);
    Seconds(1.4);
    DeviceLevel::level = eDeviceLevel::High;
    ripples->dragAddTimer = 30;
    Drag(0, 31 * 40);  // 40 stretches
    EXPECT_EQ(static_cast<int>(ripples->drags().size()), AddRipper::kMaxDrags);
    EXPECT_EQ(Running(ripples->drags()), AddRipper::kMaxDrags);
    Seconds(0.8);  // past a drag ripple's 0.75 s
    EXPECT_EQ(Running(ripples->drags()), 0);
    ripples->OnDrag({2000, 500});
    EXPECT_EQ(Running(ripples->drags()), 1);
    EXPECT_EQ(static_cast<int>(ripples->drags().size()), AddRipper::kMaxDrags);
}

}  // namespace
