// The interstitial wait at the game's natural breaks, against the real facade and stand-in
// networks: what ends a request, and that an ad on screen is never cut short by the time-out.
#include <gtest/gtest.h>

#include "engine/DrawingTypes.h"
#include "engine/TimedTasks.h"
#include "services/ads/InterstitalController.h"
#include "tests/sdk/MediationSupport.h"

namespace {

using KelvaraGame::InterstitalController;

// A network whose show request is never answered: no open, no close, no failure.
class SilentNetwork : public AdStandIn {
public:
    SilentNetwork() : AdStandIn("silent") {}
    void ShowInterstitial() override { ++shows; }
    int shows = 0;
};

class InterstitialTest : public MediationTest {
protected:
    void SetUp() override {
        MediationTest::SetUp();
        engine::RegisterDrawingTypes();  // the loading dialog's template names them
    }
    // One interstitial per request unless the case says otherwise; only fb shows them.
    void StartAds(const std::string& extra = "times=1;delay=0", bool hasLoading = false) {
        auto settings = BaseSettings();
        settings["full_opts_extra"] = extra;
        settings["full_opts"] = "fb_f=1;u3d_f=0";
        Start(settings);
        Controller().Init(canvas->transform(), hasLoading);
    }
    static InterstitalController& Controller() { return *InterstitalController::Instance(); }
    // Runs the wait as a natural break does; counts the continuation.
    void Wait() {
        engine::TimedTasks::Run(Controller().WaitForInterstitial([this] { ++continued; }), {}, &Controller());
    }
    int continued = 0;
};

TEST_F(InterstitialTest, ARefusalContinuesAtOnceAndStillCountsTheRequest) {
    StartAds("times=3;delay=0");
    Wait();
    EXPECT_EQ(continued, 1) << "inside the starting call";
    EXPECT_EQ(Controller().times, 1);
    Wait();
    EXPECT_EQ(continued, 2);
    Wait();  // the third request is the one the pacing lets through
    Frames(2);
    EXPECT_EQ(Ad("fb").Count("ShowInterstitial"), 1);
    EXPECT_EQ(Controller().times, 3);
}

TEST_F(InterstitialTest, AnAdOnScreenIsWaitedForPastTheTimeOutAndItsCloseContinues) {
    scripts["fb"].show = AdStandIn::Play::hangs;
    StartAds();
    Wait();
    Frames(10 * 60);
    ASSERT_TRUE(Ad("fb").Showing());
    EXPECT_EQ(continued, 0) << "the player is still watching";
    Ad("fb").Complete(false);
    Frames(8);  // the close is relayed a frame later, and the wait looks every 0.1 s
    EXPECT_EQ(continued, 1);
    Frames(10 * 60);
    EXPECT_EQ(continued, 1) << "once";
}

TEST_F(InterstitialTest, AnAdThatShowsAndClosesContinuesRightAfterItsClose) {
    scripts["fb"].showSeconds = 2.0;
    StartAds();
    Wait();
    Frames(2 * 60);
    EXPECT_EQ(continued, 0);
    Frames(10);
    EXPECT_EQ(continued, 1);
}

TEST_F(InterstitialTest, AFailedShowContinuesWithoutWaitingForTheTimeOut) {
    scripts["fb"].show = AdStandIn::Play::fails;
    StartAds();
    Wait();
    Frames(10);
    EXPECT_EQ(continued, 1);
}

TEST_F(InterstitialTest, ANetworkThatNeverAnswersContinuesAfterFiveSeconds) {
    StartAds();
    auto silent = std::make_shared<SilentNetwork>();
    silent->priorityInterstitial = 1;
    silent->Raise(AdBase::interstitial_loaded);
    Sdk().adList = {silent};
    Wait();
    Frames(2);
    EXPECT_EQ(silent->shows, 1);
    Frames(5 * 60 - 10);
    EXPECT_EQ(continued, 0);
    Frames(20);
    EXPECT_EQ(continued, 1);
}

TEST_F(InterstitialTest, TheLoadingDialogShowsForTheLoadingTimeAndClosesWithTheAd) {
    scripts["fb"].show = AdStandIn::Play::hangs;
    StartAds("times=1;delay=0", true);
    KelvaraSDK::UIDialog* dialog = Controller().uiLoadingAds.get();
    ASSERT_NE(dialog, nullptr) << "made from its template";
    Wait();
    EXPECT_TRUE(dialog->GetDialogActiveSelf());
    Frames(50);
    EXPECT_EQ(Ad("fb").Count("ShowInterstitial"), 0) << "the default loading time is 1 s";
    Frames(20);
    EXPECT_EQ(Ad("fb").Count("ShowInterstitial"), 1);
    Ad("fb").Complete(false);
    Frames(8);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(dialog->GetDialogActiveSelf());
}

TEST_F(InterstitialTest, ASecondInitChangesNothing) {
    StartAds();
    const size_t listeners = KelvaraSDK::PubSub::ListenerCount(KelvaraSDK::Messages::MESSAGE_ADSDK_EVENT);
    Controller().Init(nullptr, true);
    EXPECT_EQ(KelvaraSDK::PubSub::ListenerCount(KelvaraSDK::Messages::MESSAGE_ADSDK_EVENT), listeners);
    EXPECT_FALSE(Controller().isShowAdloading);
}

}  // namespace
