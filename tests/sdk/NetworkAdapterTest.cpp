// The three network adapters against their local stand-in networks: the events each reports
// in every order its network can end a show in, reloads after failures, consent in the
// requests, and answers from a network's worker thread reaching the facade on the main thread.
#include <gtest/gtest.h>

#include <thread>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "platform/AdNetworkKit.h"
#include "platform/CallLog.h"
#include "platform/EngineAds.h"
#include "platform/GoogleAds.h"
#include "platform/Later.h"
#include "platform/SocialAds.h"
#include "sdk/adapters/AdAdmob.h"
#include "sdk/adapters/AdEngineAds.h"
#include "sdk/adapters/AdFacebook.h"
#include "sdk/adapters/ShowWatch.h"
#include "tests/sdk/MediationSupport.h"

namespace {

using platform::adkit::Ending;
using platform::adkit::Fill;
using Events = std::vector<std::string>;

// The adapters with what the cases look at.
struct Admob : KelvaraSDK::AdAdmob {
    using AdAdmob::bannerRequesting;
    using AdAdmob::rewardedAd;
};
// The cases need only public members of these two, so unlike Admob they open nothing up.
struct Facebook : KelvaraSDK::AdFacebook {};
struct EngineAds : KelvaraSDK::AdEngineAds {};

// Settings in which the named network is the only provider and has all three formats switched on
// at priority 1. For "fb" the last entry is "fb_ids" with the units banner, inter and video; those
// unit names are what the cases later script and count by.
std::map<std::string, std::string> Settings(const std::string& name) {
    return {
        {"ad_provider", name + "=1"},
        {"ad_opts", "banner_on=1;full_on=1;rewardedvideo_on=1"},
        {"banner_opts", name + "_b=1"},
        {"full_opts", name + "_f=1"},
        {"video_opts", name + "_v=1"},
        {name + "_ids", "app_key=key;" + name + "_b=banner;" + name + "_f=inter;" + name + "_v=video"},
    };
}

// Adapters are built here directly, without the facade choosing between them, and every event they
// raise lands in one list. Shows are held open, so a case decides when an ad ends by calling
// EndShow or PressClose.
class NetworkAdapterTest : public MediationTest {
protected:
    void SetUp() override {
        MediationTest::SetUp();
        platform::ResetStandInsForTest();
        platform::CallLog::Clear();
        engine::Audio::SetMasterVolume(1);
        platform::adkit::HoldShows(true);
        // This switch and the banner position are static and outlive a case, so each case starts
        // from known values.
        KelvaraSDK::AdAdmob::forTest = false;
        KelvaraSDK::Config::BANNER_POSITION = 0;
    }
    void TearDown() override {
        platform::ResetStandInsForTest();
        engine::Audio::SetMasterVolume(1);
        KelvaraSDK::Config::BANNER_POSITION = 0;
        MediationTest::TearDown();
    }

    // An adapter started on its own settings; its events are kept from then on with the
    // thread each came on.
    template <class A>
    std::shared_ptr<A> Build(const std::string& name, bool consent = true) {
        // The settings have to be in place before conf->Init() reads them, and the handler goes in
        // with Init, so the requests an adapter makes while starting are already recorded.
        UseRemoteSettings(Settings(name));
        auto conf = std::make_shared<KelvaraSDK::AdConfig>();
        conf->Init();
        auto ad = std::make_shared<A>();
        ad->Init(canvas, conf, consent, [this](AdBase&, AdBase::AdEvent e) {
            events.push_back(AdBase::EventName(e));
            // Once set, the flag stays set, so one check at the end of a case covers every event
            // since the adapter was built.
            if (std::this_thread::get_id() != main) offMain = true;
        });
        return ad;
    }
    // The events from now on.
    Events Take() { return std::exchange(events, {}); }
    // Shows the video, lets it run to its scripted end (the player leaves one that stays on
    // screen), waits out the network's time to answer, and answers the events it brought.
    template <class A>
    Events PlayVideo(A& ad, bool earned = true) {
        Take();
        ad.ShowRewardedVideo();
        return EndPlay(earned);
    }
    // The first frames let the ad open. EndShow then plays the scripted ending, and an ad that
    // ignores it is closed by hand. The long wait outlasts ShowWatch::kAnswerSeconds by five
    // frames, so a network that never answers has been given up on before the events are taken;
    // without it the silent endings would seem to report no close.
    Events EndPlay(bool earned = true) {
        Frames(2);
        platform::adkit::EndShow(earned);
        if (platform::adkit::Showing()) platform::adkit::PressClose();
        Frames(static_cast<int>(KelvaraSDK::ShowWatch::kAnswerSeconds * 60) + 5);
        return Take();
    }

    Events events;
    std::thread::id main = std::this_thread::get_id();
    bool offMain = false;
};

TEST_F(NetworkAdapterTest, a_google_video_pays_once_in_every_order_its_reward_and_close_come) {
    struct Case {
        const char* what;
        Ending ending;
        Events expected;
    };
    // The tail shared by the endings in which nothing follows the next request: the close, then
    // the request for the next video. The late reward comes after that request, so its row is
    // written out in full.
    const Events request{"rewardvideo_closed", "ad_closed", "rewardvideo_request"};
    auto with = [&](Events head, bool late = false) {
        if (!late) head.insert(head.end(), request.begin(), request.end());
        return head;
    };
    for (const Case& c :
         {Case{"reward, then close", Ending::rewardThenClose,
               with({"ad_will_open", "rewardvideo_opened", "rewardvideo_finished"})},
          Case{"close, then a late reward", Ending::closeThenLateReward,
               Events{"ad_will_open", "rewardvideo_opened", "rewardvideo_closed", "ad_closed",
                      "rewardvideo_request", "rewardvideo_loaded", "rewardvideo_finished"}},
          Case{"close without reward", Ending::closeWithoutReward,
               with({"ad_will_open", "rewardvideo_opened"})},
          Case{"never closes", Ending::neverCloses, with({"ad_will_open", "rewardvideo_opened"})},
          Case{"no result", Ending::noResult, with({"ad_will_open", "rewardvideo_opened"})}}) {
        SCOPED_TRACE(c.what);
        // Fresh networks for each row, so no script or loaded ad carries over from the one before.
        platform::ResetStandInsForTest();
        auto ad = Build<Admob>("admob");
        Frames(2);
        ASSERT_TRUE(ad->IsVideoLoaded());
        platform::google::Network().ScriptShows("video", {{c.ending}});
        Events got = PlayVideo(*ad);
        // When the next video finishes loading is not what this case is about, so that event is
        // dropped from both lists; that it did load is checked separately below.
        std::erase(got, "rewardvideo_loaded");
        Events want = c.expected;
        std::erase(want, "rewardvideo_loaded");
        EXPECT_EQ(got, want);
        EXPECT_TRUE(ad->IsVideoLoaded()) << "the next video is ready";
    }
}

TEST_F(NetworkAdapterTest, a_google_video_closed_unpaid_leaves_nothing_that_pays_in_the_next) {
    auto ad = Build<Admob>("admob");
    Frames(2);
    // The endings are used up in order: the first show closes unpaid, the second stays open.
    platform::google::Network().ScriptShows("video", {{Ending::closeWithoutReward}, {Ending::neverCloses}});
    PlayVideo(*ad);
    // One object for the closed video and one for the video requested after it.
    EXPECT_EQ(platform::google::Network().Count("create", "video"), 2);
    Frames(2);
    ad->ShowRewardedVideo();
    Frames(2);
    EXPECT_EQ(platform::google::Network().Count("destroy", "video"), 1)
        << "the closed video goes when the next opens";
    // The network still earns a reward for the old one, and the new one's reward arrives
    // while it plays: neither finishes anything before the close.
    Take();
    // The reward is fired by hand on the object now playing. Take() just above removed the opening
    // events, so a finish reported too early would be the only entry.
    ad->rewardedAd->OnUserEarnedReward();
    EXPECT_EQ(Take(), Events{}) << "a reward inside a video waits for its close";
}

TEST_F(NetworkAdapterTest,
       a_google_banner_fails_three_times_then_waits_and_a_new_request_clears_its_loaded_flag) {
    // The first load and both immediate reloads use up one script each, which gives three loads
    // and three failures. The load started by LoadBannerAgain() has no script left and fills.
    platform::google::Network().ScriptLoads("banner", {{Fill::fails}, {Fill::noFill}, {Fill::fails}});
    auto ad = Build<Admob>("admob");
    Frames(6);
    EXPECT_EQ(platform::google::Network().Count("load", "banner"), 3) << "two reloads at once, then none";
    EXPECT_EQ(std::count(events.begin(), events.end(), "banner_failed"), 3);
    EXPECT_FALSE(ad->bannerRequesting);
    ad->LoadBannerAgain();
    Frames(2);
    ASSERT_TRUE(ad->IsBannerLoaded());
    ad->ShowBanner();
    EXPECT_TRUE(platform::adkit::BannerShown());
    EXPECT_FALSE(platform::adkit::BannerAtTop());
    // Asking again while a banner is on screen gives up the old one at once, so until the new one
    // arrives there is neither a loaded banner nor a visible one.
    ad->RequestBanner();
    EXPECT_FALSE(ad->IsBannerLoaded()) << "the new request's banner is not loaded yet";
    EXPECT_FALSE(platform::adkit::BannerShown()) << "the old view went";
}

TEST_F(NetworkAdapterTest, google_requests_carry_the_consent_and_the_test_switch_picks_the_public_units) {
    for (bool consent : {true, false}) {
        SCOPED_TRACE(consent);
        platform::CallLog::Clear();
        auto ad = Build<Admob>("admob", consent);
        Frames(2);
        const auto loads = platform::CallLog::Of("google_ads", "load");
        // One load each for banner, interstitial and video. The loop below would pass on an empty
        // list, so the count is asserted first.
        ASSERT_EQ(loads.size(), 3u);
        // The "npa" extra is there exactly when consent was refused; with consent the key itself
        // must be missing.
        for (const auto& call : loads)
            EXPECT_EQ(call.args["extras"].contains("npa"), !consent) << call.args.dump();
    }
    // Set before Build because the ad objects are created during Init. The settings still name
    // their own units, so finding the kTest ones shows that the switch overrides them.
    KelvaraSDK::AdAdmob::forTest = true;
    platform::CallLog::Clear();
    auto ad = Build<Admob>("admob");
    std::vector<std::string> units;
    for (const auto& call : platform::CallLog::Of("google_ads", "create")) units.push_back(call.args["unit"]);
    EXPECT_EQ(units, (std::vector<std::string>{KelvaraSDK::AdAdmob::kTestBanner,
                                               KelvaraSDK::AdAdmob::kTestInterstitial,
                                               KelvaraSDK::AdAdmob::kTestVideo}));
    KelvaraSDK::AdAdmob::forTest = false;
}

TEST_F(NetworkAdapterTest, an_interstitial_closing_reloads_the_same_object_on_android_and_a_new_one_on_ios) {
    // Both platforms load twice, once at start and once after the close. They differ in the
    // objects made: Android loads again on the first, so it creates 1, while iOS creates 2.
    for (auto [platformId, creates] :
         {std::pair{platform::Platform::Android, 1}, {platform::Platform::IOS, 2}}) {
        platform::ResetStandInsForTest();
        platform::CallLog::Clear();
        // The identity is switched before the adapter is built, so its start and its reload after
        // the close both run as the same platform.
        platform::ScopedIdentity as(platformId);
        auto ad = Build<Admob>("admob");
        Frames(2);
        Take();
        ad->ShowInterstitial();
        Frames(2);
        platform::adkit::EndShow(true);
        Frames(3);
        EXPECT_EQ(Take(), (Events{"ad_will_open", "interstitial_opened", "interstitial_closed", "ad_closed",
                                  "interstitial_loaded"}));
        EXPECT_EQ(platform::google::Network().Count("create", "inter"), creates);
        EXPECT_EQ(platform::google::Network().Count("load", "inter"), 2);
    }
}

TEST_F(NetworkAdapterTest, every_adapter_reports_on_the_main_thread_when_its_network_answers_on_a_worker) {
    // Set before the adapters exist, since their first loads start inside Init and have to answer
    // on the worker too.
    for (auto* net :
         {&platform::google::Network(), &platform::social::Network(), &platform::engineads::Network()})
        net->answerOnWorker = true;
    auto google = Build<Admob>("admob");
    auto social = Build<Facebook>("fb");
    auto engineAds = Build<EngineAds>("u3d");
    engineAds->IsVideoLoaded();  // its network fills a placement once asked about
    Frames(3);
    ASSERT_TRUE(google->IsVideoLoaded() && social->IsVideoLoaded() && engineAds->IsVideoLoaded());
    // Two, not three: the engine network's adapter sends no loaded event, and its readiness shows
    // only when it is asked.
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewardvideo_loaded"), 2);
    // The elements of a braced list are evaluated from left to right, so each video has ended and
    // its events are taken before the next one opens. They share one screen and one event list.
    for (const Events& played : {PlayVideo(*google), PlayVideo(*social), PlayVideo(*engineAds)})
        EXPECT_EQ(std::count(played.begin(), played.end(), "rewardvideo_finished"), 1);
    EXPECT_FALSE(offMain);
}

TEST_F(NetworkAdapterTest, a_social_video_reloads_at_its_impression_and_finishes_before_its_close) {
    auto ad = Build<Facebook>("fb");
    Frames(2);
    ASSERT_TRUE(ad->IsVideoLoaded());
    // Loads are counted from here, so start-up does not matter: one more comes at the impression
    // and a second by the end of the show.
    const int loads = platform::social::Network().Count("load", "video");
    Take();
    ad->ShowRewardedVideo();
    Frames(1);
    EXPECT_EQ(Take(), Events{"ad_will_open"}) << "no opening event of its own";
    EXPECT_EQ(platform::social::Network().Count("load", "video"), loads + 1)
        << "the next loads while this plays";
    EXPECT_FALSE(ad->IsVideoLoaded());
    platform::adkit::EndShow(true);
    Frames(3);
    Events played = Take();
    std::erase(played, "rewardvideo_loaded");
    EXPECT_EQ(played, (Events{"rewardvideo_finished", "rewardvideo_closed", "ad_closed"}));
    EXPECT_EQ(platform::social::Network().Count("load", "video"), loads + 2);
    // Three loads in all, but still a single object: the adapter loads again on the one it has.
    EXPECT_EQ(platform::social::Network().Count("create", "video"), 1);
}

TEST_F(NetworkAdapterTest, a_social_ad_whose_network_never_says_it_ended_closes_unpaid_once_the_app_is_back) {
    struct Case {
        const char* what;
        bool video;
        Ending ending;
        Events expected;
    };
    // Neither list holds a finish. EndPlay() says the reward was earned, but the network never
    // passes that on, so the show closes unpaid.
    const Events video{"ad_will_open", "rewardvideo_closed", "ad_closed"};
    const Events inter{"ad_will_open", "interstitial_closed", "ad_closed"};
    for (const Case& c : {Case{"video never closes", true, Ending::neverCloses, video},
                          Case{"video without result", true, Ending::noResult, video},
                          Case{"interstitial never closes", false, Ending::neverCloses, inter},
                          Case{"interstitial without result", false, Ending::noResult, inter}}) {
        SCOPED_TRACE(c.what);
        platform::ResetStandInsForTest();
        auto ad = Build<Facebook>("fb");
        Frames(2);
        platform::social::Network().ScriptShows(c.video ? "video" : "inter", {{c.ending}});
        Take();
        c.video ? ad->ShowRewardedVideo() : ad->ShowInterstitial();
        Frames(2);
        Events got = Take();
        std::erase(got, "rewardvideo_loaded");  // the next loads while this one plays
        EXPECT_EQ(got, Events{"ad_will_open"}) << "nothing ends it while the ad is up";
        got = EndPlay();
        // The opening event was taken by the check above, so it is put back to compare the whole
        // show with the expected list.
        got.insert(got.begin(), "ad_will_open");
        std::erase_if(got, [](const std::string& e) { return e.ends_with("_loaded"); });
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(c.video ? ad->IsVideoLoaded() : ad->IsInterstitalLoaded()) << "the next one loaded";
    }
}

TEST_F(NetworkAdapterTest, a_social_banner_hidden_is_disposed_and_requested_anew_at_its_edge) {
    for (int position : {1, 0}) {
        platform::ResetStandInsForTest();
        platform::CallLog::Clear();
        // Set before Build, because the first banner is requested there and already needs its
        // edge: 1 is the top, 0 the bottom.
        KelvaraSDK::Config::BANNER_POSITION = position;
        auto ad = Build<Facebook>("fb");
        Frames(2);
        ASSERT_TRUE(ad->IsBannerLoaded());
        ad->ShowBanner();
        EXPECT_TRUE(platform::adkit::BannerShown());
        EXPECT_EQ(platform::adkit::BannerAtTop(), position == 1);
        ad->HideBanner();
        EXPECT_FALSE(platform::adkit::BannerShown());
        EXPECT_FALSE(ad->IsBannerLoaded());
        Frames(2);
        EXPECT_TRUE(ad->IsBannerLoaded()) << "a fresh banner for the next show";
        // Destroying the adapter disposes the replacement banner. With the one disposed by
        // HideBanner() that makes two, so neither is left behind.
        ad.reset();
        EXPECT_EQ(platform::social::Network().Count("dispose", "banner"), 2);
    }
}

TEST_F(NetworkAdapterTest,
       a_social_interstitial_show_clears_its_flag_at_once_and_missing_ids_request_nothing) {
    auto ad = Build<Facebook>("fb");
    Frames(2);
    ASSERT_TRUE(ad->IsInterstitalLoaded());
    ad->ShowInterstitial();
    EXPECT_FALSE(ad->IsInterstitalLoaded());
    Take();
    ad->ShowInterstitial();
    EXPECT_EQ(Take(), Events{}) << "a second show before the reload does nothing";
    platform::adkit::EndShow(true);
    Frames(3);
    // A single close, although a show was asked for twice.
    EXPECT_EQ(Take(), (Events{"interstitial_closed", "ad_closed", "interstitial_loaded"}));

    // Every format is switched on, but there is no "fb_ids" entry, so the adapter has no unit to
    // ask for.
    UseRemoteSettings({{"ad_opts", "banner_on=1;full_on=1;rewardedvideo_on=1"},
                       {"banner_opts", "fb_b=1"},
                       {"full_opts", "fb_f=1"},
                       {"video_opts", "fb_v=1"}});
    // Built by hand instead of with Build, so that the log can be cleared right before Init and
    // holds only what this adapter does. It also gets no event handler.
    auto bare = std::make_shared<Facebook>();
    auto conf = std::make_shared<KelvaraSDK::AdConfig>();
    conf->Init();
    platform::CallLog::Clear();
    bare->Init(canvas, conf, true, nullptr);
    EXPECT_TRUE(platform::CallLog::Of("social_ads").empty());
}

TEST_F(NetworkAdapterTest, an_engine_video_sets_its_volume_back_by_every_end_and_only_a_finish_pays) {
    struct Case {
        const char* what;
        Ending ending;
        // Whether the player stays to the end. "closed early" has the same scripted ending as
        // "finished" and differs only here, yet must not pay.
        bool watched;
        Events expected;
    };
    for (bool muted : {true, false}) {
        for (const Case& c :
             {Case{"finished", Ending::rewardThenClose, true, {"rewardvideo_finished", "ad_closed"}},
              Case{"skipped", Ending::closeWithoutReward, true, {"ad_closed"}},
              Case{"closed early", Ending::rewardThenClose, false, {"ad_closed"}},
              Case{"failed", Ending::failsToShow, true, {"ad_closed", "rewardvideo_failed"}},
              Case{"never closes", Ending::neverCloses, true, {"ad_closed"}},
              Case{"no result", Ending::noResult, true, {"ad_closed"}}}) {
            SCOPED_TRACE(std::string(c.what) + (muted ? " muted" : ""));
            platform::ResetStandInsForTest();
            // 0.7 differs from both the muted 0 and the usual 1, so a volume that was never
            // restored, or was reset to the default, would be noticed.
            engine::Audio::SetMasterVolume(0.7f);
            auto ad = Build<EngineAds>("u3d");
            if (muted) ad->SetMute();
            // The question also has a purpose: the network starts to fill a placement only once
            // asked, so without it the check two frames later would fail.
            ASSERT_FALSE(ad->IsVideoLoaded()) << "the network fills its placements by itself";
            Frames(2);
            ASSERT_TRUE(ad->IsVideoLoaded());
            platform::engineads::Network().ScriptShows("video", {{c.ending}});
            Events played = PlayVideo(*ad, c.watched);
            EXPECT_EQ(played.front(), "ad_will_open");
            played.erase(played.begin());
            EXPECT_EQ(played, c.expected);
            // A show that fails never plays, so there is no volume at show time to compare.
            if (c.ending != Ending::failsToShow) {
                EXPECT_FLOAT_EQ(platform::engineads::Advertisement::VolumeAtLastShow(), muted ? 0.0f : 0.7f);
            }
            // Checked for every ending, the silent ones included, since a volume left at 0 would
            // mute the game after the ad.
            EXPECT_FLOAT_EQ(engine::Audio::masterVolume(), 0.7f);
        }
    }
}

TEST_F(NetworkAdapterTest, an_engine_interstitial_that_plays_to_its_end_reports_no_video_finish) {
    auto ad = Build<EngineAds>("u3d");
    EXPECT_EQ(Take(), (Events{"banner_request", "interstitial_request", "rewardvideo_request"}));
    // The answer is ignored; asking is what starts the fill that the next check relies on.
    ad->IsInterstitalLoaded();
    Frames(2);
    ASSERT_TRUE(ad->IsInterstitalLoaded());
    ad->ShowInterstitial();
    Frames(2);
    platform::adkit::EndShow(true);
    Frames(3);
    // The network reports an interstitial played to its end just as it does a video, so this exact
    // list shows that no rewardvideo_finished slips out and pays.
    EXPECT_EQ(Take(), (Events{"ad_will_open", "ad_closed"}));
    EXPECT_FALSE(ad->IsBannerLoaded());
}

TEST_F(NetworkAdapterTest,
       an_engine_placement_fills_after_a_while_and_never_where_the_platform_is_unsupported) {
    platform::engineads::Network().ScriptLoads("video", {{Fill::fills, 1.0}});
    auto ad = Build<EngineAds>("u3d");
    // This first question starts the one-second fill. After 30 frames half a second has passed and
    // it is still empty; after 70 the second is over.
    EXPECT_FALSE(ad->IsVideoLoaded());
    Frames(30);
    EXPECT_FALSE(ad->IsVideoLoaded());
    Frames(40);
    EXPECT_TRUE(ad->IsVideoLoaded());

    platform::ResetStandInsForTest();
    // Switched off after the reset and before Build, so the adapter never meets a supported
    // platform. Asking must then start no fill, and a show must put nothing on screen.
    platform::engineads::Advertisement::SetSupportedForTest(false);
    auto unsupported = Build<EngineAds>("u3d");
    Frames(5);
    EXPECT_FALSE(unsupported->IsVideoLoaded());
    EXPECT_FALSE(unsupported->IsInterstitalLoaded());
    unsupported->ShowRewardedVideo();
    EXPECT_FALSE(platform::adkit::Showing());
}

}  // namespace
