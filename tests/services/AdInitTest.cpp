// The ad start-up object: ad events as the three analytics count them, the attribution ad
// views, the adapters it builds, and the developer switch that forces bidding on.
#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "platform/CallLog.h"
#include "sdk/adapters/AdStandIn.h"
#include "sdk/core/AdConfig.h"
#include "sdk/core/AdSdk.h"
#include "sdk/core/PubSub.h"
#include "services/ads/AdInit.h"
#include "tests/framework/FrameworkTest.h"
#include "tests/sdk/MediationSupport.h"

namespace {

using KelvaraGame::AdInit;
using platform::CallLog;

// Takes one argument from each recorded call, in the order of the log. Comparing the whole vector
// therefore checks the number and order of the calls as well as their values, and an empty vector
// means that no such call was made.
std::vector<std::string> Names(const char* service, const char* call, const char* field) {
    std::vector<std::string> out;
    for (const auto& c : CallLog::Of(service, call)) out.push_back(c.args[field]);
    return out;
}

class AdInitTest : public FrameworkTest {
protected:
    // The bidding flags are static and the preferences are shared, so both are put back here
    // before a test creates its AdInit. Listeners on the bus are cleared too, as one left from an
    // earlier test could count an event a second time.
    void SetUp() override {
        FrameworkTest::SetUp();
        KelvaraSDK::PubSub::Cleanup();
        engine::PlayerPrefs::DeleteAll();
        KelvaraSDK::AdConfig::hasAdmobBidding = false;
        KelvaraSDK::AdConfig::admobBiddingReady = false;
    }
    // The provider factory and the switches are static and would outlive the test.
    // TheBiddingSwitchReplacesTheProvidersAndCountsEachGoogleAdapter sets several of them, and a
    // later test would then start with bidding on.
    void TearDown() override {
        KelvaraSDK::AdConfig::SetProviderFactory(nullptr);
        KelvaraSDK::AdConfig::hasAdmobBidding = false;
        KelvaraSDK::AdConfig::admobBiddingReady = false;
        AdInit::testAdmobBiding = AdInit::forTest = false;
        CaseSettings().clear();
        FrameworkTest::TearDown();
    }
    // Runs one frame before handing the component back, so that its start-up has had a frame to
    // run before a test fires events or reads the switches.
    AdInit& Create() {
        AdInit* init = engine::GameObject::Create("AdInit")->AddComponent<AdInit>();
        Frames(1);
        return *init;
    }
    // Sends the event over the message bus instead of calling AdInit, so the tests cover its
    // subscription as well as its handling.
    static void Fire(const std::shared_ptr<AdBase>& ad, AdBase::AdEvent e) {
        KelvaraSDK::PubSub::Broadcast(KelvaraSDK::Messages::MESSAGE_ADSDK_EVENT, ad, e);
    }
    // The name given here is what the handlers report: "fb" ends up as the log value and as the
    // last part of ADBanner:Loaded:fb.
    static std::shared_ptr<AdBase> Network(const std::string& name) {
        return std::make_shared<KelvaraSDK::AdStandIn>(name);
    }
};

TEST_F(AdInitTest, EveryCountedEventReachesTheLogAndGameAnalytics) {
    struct Row {
        AdBase::AdEvent event;
        const char* logKey;
        const char* flow;
    };
    const Row rows[] = {
        {AdBase::banner_loaded, "ad_banner_loaded", "ADBanner:Loaded:fb"},
        {AdBase::banner_failed, "ad_banner_fail", "ADBanner:Fail:fb"},
        {AdBase::interstitial_loaded, "ad_interstitial_loaded", "ADInterstitial:Loaded:fb"},
        {AdBase::interstitial_failed, "ad_interstitial_fail", "ADInterstitial:Fail:fb"},
        {AdBase::interstitial_opened, "ad_interstitial_open", "ADInterstitial:Open:fb"},
        {AdBase::rewardvideo_loaded, "ad_rewardvideo_loaded", "ADRewardVideo:Loaded:fb"},
        {AdBase::rewardvideo_failed, "ad_rewardvideo_fail", "ADRewardVideo:Fail:fb"},
        {AdBase::rewardvideo_opened, "ad_rewardvideo_open", "ADRewardVideo:Open:fb"},
        {AdBase::rewardvideo_finished, "ad_rewardvideo_finish", "ADRewardVideo:Finish:fb"},
        {AdBase::interstitial_request, "ad_interstitial_request", "ADInterstitial:Request:fb"},
        {AdBase::rewardvideo_request, "ad_rewardvideo_request", "ADRewardVideo:Request:fb"},
        {AdBase::banner_request, "ad_banner_request", "ADBanner:Request:fb"},
    };
    Create();
    auto fb = Network("fb");
    // One AdInit serves the whole table, so the rows follow one another as events of one session.
    // The interstitial and the rewarded open come with no close between them, and both must still
    // be counted.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flow);
        // Clearing for each row lets the exact comparison below prove that one event gives one
        // design event and no more.
        CallLog::Clear();
        enginetest::LogCapture log;
        Fire(fb, row.event);
        EXPECT_TRUE(log.Contains(std::string("ad event stat name=fb;event=") + AdBase::EventName(row.event)));
        EXPECT_TRUE(log.Contains(std::string("LogOnEvent key=") + row.logKey + " value=fb"));
        EXPECT_EQ(Names("game_analytics", "AddDesignEvent", "eventId"), std::vector<std::string>{row.flow});
    }
    CallLog::Clear();
    // These four mark the course of a show and have no design event of their own, so the log must
    // stay empty.
    for (auto e :
         {AdBase::interstitial_closed, AdBase::rewardvideo_closed, AdBase::ad_will_open, AdBase::ad_closed})
        Fire(fb, e);
    EXPECT_TRUE(CallLog::Of("game_analytics", "AddDesignEvent").empty());
}

TEST_F(AdInitTest, AnAdCountsAsOpenedOncePerShowAndEveryFinishAddsToTheVideoCount) {
    Create();
    auto admob = Network("admob");
    CallLog::Clear();
    // The facade reports the open, and this network reports it again.
    Fire(admob, AdBase::interstitial_opened);
    Fire(admob, AdBase::interstitial_opened);
    Fire(admob, AdBase::ad_will_open);
    Fire(admob, AdBase::interstitial_closed);
    Fire(admob, AdBase::ad_closed);
    Fire(admob, AdBase::interstitial_opened);  // the next show
    Fire(admob, AdBase::ad_closed);
    Fire(admob, AdBase::rewardvideo_opened);
    Fire(admob, AdBase::rewardvideo_opened);
    Fire(admob, AdBase::rewardvideo_finished);
    Fire(admob, AdBase::ad_closed);
    Fire(admob, AdBase::rewardvideo_finished);  // a late second report still counts a finish
    EXPECT_EQ(
        Names("event_analytics", "Track", "name"),
        (std::vector<std::string>{"ad_opened", "ad_opened", "ad_opened", "ad_finished", "ad_finished"}));
    // The index follows the order checked above: 0 is the first interstitial open, 2 is the
    // rewarded one.
    const auto track = CallLog::Of("event_analytics", "Track");
    EXPECT_EQ(track[0].args["properties"]["ad_type"], "interstitial");
    EXPECT_EQ(track[2].args["properties"]["ad_type"], "rewardedVideo");
    EXPECT_EQ(Names("game_analytics", "AddDesignEvent", "eventId"),
              (std::vector<std::string>{"ADInterstitial:Open:admob", "ADInterstitial:Open:admob",
                                        "ADRewardVideo:Open:admob", "ADRewardVideo:Finish:admob",
                                        "ADRewardVideo:Finish:admob"}));
    const auto added = CallLog::Of("event_analytics", "UserAdd");
    ASSERT_EQ(added.size(), 2u);
    // The property is an increment and not a running total, so the second finish also sends 1.
    EXPECT_EQ(added[1].args["properties"].dump(), R"({"rewardad_times":1})");
}

TEST_F(AdInitTest, AnAdAboutToOpenIsAnAttributionAdView) {
    struct Case {
        const char* provider;
        // The expected events, in order. A known network sends the general view and then its own;
        // a name without its own event, such as "other", sends the general one alone, and "own"
        // sends nothing.
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"own", {}},
        {"u3d", {"af_all_ad_view", "af_unity_ad_view"}},
        {"fb2", {"af_all_ad_view", "af_fb_ad_view"}},
        {"admobbid", {"af_all_ad_view", "af_admob_ad_view"}},
        {"other", {"af_all_ad_view"}},
    };
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.provider);
        CallLog::Clear();
        auto ad = Network(c.provider);
        Fire(ad, AdBase::ad_closed);  // only the open counts
        Fire(ad, AdBase::ad_will_open);
        EXPECT_EQ(Names("attribution", "SendEvent", "name"), c.events);
    }
}

TEST_F(AdInitTest, AProviderListedTwiceBuildsOneAdapterAndOneGoogleFamilyAtATime) {
    AdInit& init = Create();
    auto* sdk = KelvaraSDK::AdSdk::Instance();
    // Calls OnAdInit directly, as if the SDK had announced a provider with this name.
    auto announce = [&](const char* name) {
        KelvaraSDK::AdInitObject obj;
        obj.adName = name;
        init.OnAdInit(obj);
    };
    // Seven announcements leave three adapters. The second "fb" and the last "admob" are repeats,
    // "admobbid" is refused because "admob" already holds the Google place, and "own" builds no
    // adapter.
    for (const char* name : {"fb", "fb", "admob", "admobbid", "own", "u3d", "admob"}) announce(name);
    std::vector<std::string> built;
    for (const auto& ad : sdk->adList) built.push_back(ad->ToString());
    EXPECT_EQ(built, (std::vector<std::string>{"fb", "admob", "u3d"}));
}

TEST_F(AdInitTest, TheBiddingSwitchReplacesTheProvidersAndCountsEachGoogleAdapter) {
    // The switch has to be saved before Create, because testAdmobBiding is already expected to be
    // true when Create returns.
    engine::PlayerPrefs::SetInt("testAdmobBidding", 1);
    // Two lists are offered to show which one is read. With bidding on, ad_provider is ignored and
    // ad_provider_abid is used; its "fb=0" is switched off, which leaves admobbid and u3d in their
    // listed order.
    CaseSettings() = {{"ad_provider", "fb=1"}, {"ad_provider_abid", "admobbid=1;fb=0;u3d=1"}};
    KelvaraSDK::AdConfig::SetProviderFactory([]() -> std::unique_ptr<KelvaraSDK::RemoteConfigProvider> {
        return std::make_unique<CaseSettingsProvider>();
    });
    enginetest::LogCapture log;
    AdInit& init = Create();
    EXPECT_TRUE(AdInit::testAdmobBiding);
    // Drops the calls made during start-up, so the design events compared below come from
    // config.Init and the frames after it.
    CallLog::Clear();
    KelvaraSDK::AdConfig config;
    config.Init();
    ASSERT_TRUE(config.isInit());
    EXPECT_EQ(config.providers, (std::vector<std::string>{"admobbid", "u3d"}));
    EXPECT_TRUE(log.Contains("AdmobBid provideradmobbid"));
    EXPECT_TRUE(log.Contains("AdmobBid provideru3d"));
    Frames(3);  // the network's start answers in a later frame
    EXPECT_TRUE(KelvaraSDK::AdConfig::admobBiddingReady) << "the network's start let the SDK go on";
    EXPECT_EQ(Names("game_analytics", "AddDesignEvent", "eventId"),
              (std::vector<std::string>{"ADAdmobBidding:Ready:FacebookMediationAdapter",
                                        "ADAdmobBidding:Ready:GADMobileAds",
                                        "ADAdmobBidding:NotReady:UnityMediationAdapter"}));
    EXPECT_TRUE(log.Contains("AdmobBid Adapter: UnityMediationAdapter not ready."));

    // Announcing "admob" built an adapter in the test before this one; here the same call must
    // leave the list empty.
    KelvaraSDK::AdInitObject admob;
    admob.adName = "admob";
    init.OnAdInit(admob);
    EXPECT_TRUE(KelvaraSDK::AdSdk::Instance()->adList.empty()) << "the plain units wait while bidding is on";
}

}  // namespace
