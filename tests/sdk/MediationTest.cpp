// The mediation facade against stand-in networks: start-up, the event relay, rewarded
// videos and interstitials, banners and the opening ad.
#include <gtest/gtest.h>

#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "sdk/core/GameSaveData.h"
#include "tests/sdk/MediationSupport.h"

namespace {

using Script = AdStandIn::Script;

// ------------------------------------------------------------------ start-up

TEST_F(MediationTest, providers_are_announced_one_per_frame_in_the_order_of_the_settings) {
    // Four names cover the three ways a provider entry can go: fb and u3d are built, unknown is
    // switched on but has no builder, and admob=0 is switched off. Three are therefore announced
    // and two end up in adList.
    auto settings = BaseSettings();
    settings["ad_provider"] = "fb=1;unknown=1;admob=0;u3d=1";
    settings["app_opts"] = "switch_menu=abc;ad_after_rate=1;contact_email=a@b.c";
    OpenGate();
    UseRemoteSettings(settings);
    Sdk().InitAds(canvas, true);
    // The first parse comes 0.1 s after the start; then one provider per frame.
    for (int i = 0; i < 600 && announced.empty(); ++i) Frames(1);
    ASSERT_TRUE(Sdk().IsAdConfInited());
    // The loop above stops at the first announcement, so a second one made in the same frame would
    // already show here as a size of 2.
    ASSERT_EQ(announced.size(), 1u);
    Frames(1);
    EXPECT_EQ(announced.size(), 2u);
    // One more frame would bring u3d; the spare ones show that nothing follows it and that admob
    // is left out.
    Frames(5);
    EXPECT_EQ(announced, (std::vector<std::string>{"fb", "unknown", "u3d"}));
    ASSERT_EQ(Sdk().adList.size(), 2u) << "a name no builder knows builds nothing";
    EXPECT_EQ(Sdk().adList[0]->ToString(), "fb");
    EXPECT_EQ(Sdk().adList[1]->ToString(), "u3d");
    EXPECT_EQ(Sdk().switchMenu, 1) << "a bad value keeps the default";
    EXPECT_EQ(Sdk().adAfterRate, 1);
    EXPECT_EQ(Sdk().GetContactEmail(), "a@b.c");

    auto config = Sdk().adConfig;
    Sdk().InitAds(canvas, true);
    Frames(10);
    EXPECT_EQ(Sdk().adConfig, config) << "a second start makes no second configuration";
    EXPECT_EQ(announced.size(), 3u) << "nor announces again";
}

// The version to skip is taken from AppVersion() itself, so the entry matches whatever build runs
// the case. switch_menu stands after skip_ad in the same text, which shows that parsing goes on
// past the match.
TEST_F(MediationTest, a_skipped_version_starts_no_network_but_still_reads_the_app_options) {
    auto settings = BaseSettings();
    settings["app_opts"] = "skip_ad=" + AdSdk::AppVersion() + ";switch_menu=0";
    Start(settings);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(Sdk().switchMenu, 0);
}

TEST_F(MediationTest, a_desktop_has_no_settings_and_refuses_every_show) {
    platform::Identity::Set(platform::Platform::Desktop);
    Start();
    EXPECT_EQ(Sdk().adConfig, nullptr);
    EXPECT_TRUE(announced.empty());
    Sdk().ShowRewardedVideo(Paying());
    Sdk().ShowInterstitial();
    // Each refused show answers with its own cancel, one for the video and one for the
    // interstitial, so a caller waiting for an outcome still gets one without any configuration.
    EXPECT_EQ(cancels, 2);
    EXPECT_FLOAT_EQ(Sdk().GetAdLoadingDuration(), 1.0f);
    EXPECT_FALSE(Sdk().canWatchVideo());
}

TEST_F(MediationTest, the_consent_answer_reaches_every_adapter_and_its_requests) {
    Start(BaseSettings(), false);
    // One entry for each adapter that was built, both carrying the false given to Start.
    EXPECT_EQ(consents, (std::vector<bool>{false, false}));
    for (const char* name : {"fb", "u3d"})
        for (const auto& call : Ad(name).Calls()) EXPECT_FALSE(call.personalised) << name << " " << call.name;
    // The loops above would also pass on an empty call list; this proves there was at least one
    // video request to look at.
    EXPECT_GT(Ad("fb").Count("RequestVideo"), 0);
}

// ------------------------------------------------------------------ the event relay

TEST_F(MediationTest, adapter_events_are_relayed_a_frame_later_in_the_order_they_came) {
    Start();
    // Start-up may have relayed events of its own, and the comparison below is exact.
    relayed.clear();
    Ad("fb").Raise(AdBase::banner_failed);
    Ad("u3d").Raise(AdBase::interstitial_failed);
    EXPECT_TRUE(relayed.empty());
    Frames(1);
    EXPECT_EQ(relayed, (std::vector<std::string>{"fb:banner_failed", "u3d:interstitial_failed"}));
}

// ------------------------------------------------------------------ rewarded videos

TEST_F(MediationTest, only_the_finished_report_of_the_open_show_pays_and_only_once) {
    scripts["fb"].show = AdStandIn::Play::hangs;
    auto settings = BaseSettings();
    // With u3d_v=0 only fb can be picked for a video, so the case knows whose reports count.
    settings["video_opts"] = "fb_v=1;u3d_v=0";
    Start(settings);
    ASSERT_TRUE(Sdk().canWatchVideo());
    Sdk().ShowRewardedVideo(Paying());
    EXPECT_EQ(Ad("fb").Count("ShowRewardedVideo"), 1);

    Ad("u3d").Raise(AdBase::rewardvideo_finished);  // another network's report
    Frames(2);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(unclaimed, 1);

    Sdk().ShowRewardedVideo(Paying());  // while one shows
    EXPECT_EQ(cancels, 1) << "one full-screen ad at a time";

    // Both reports are queued before a frame runs, so the relay meets them back to back. The first
    // has to use up the claim of the open show: paid goes to 1 and the second report only raises
    // unclaimed from 1 to 2.
    Ad("fb").Raise(AdBase::rewardvideo_finished);
    Ad("fb").Raise(AdBase::rewardvideo_finished);
    EXPECT_EQ(paid, 0) << "paid with the relay, a frame later";
    Frames(2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(unclaimed, 2) << "the second report pays nothing";

    // A show closed before its report never pays.
    Ad("fb").Raise(AdBase::ad_closed);
    Ad("fb").Raise(AdBase::rewardvideo_loaded);
    Sdk().ShowRewardedVideo(Paying());
    // The close is raised ahead of the finish and the relay keeps that order, so by the time the
    // report is handled there is no show left for it to pay.
    Ad("fb").Raise(AdBase::rewardvideo_closed);
    Ad("fb").Raise(AdBase::rewardvideo_finished);
    Frames(2);
    EXPECT_EQ(paid, 1);
}

TEST_F(MediationTest, the_video_cap_counts_the_videos_started_in_this_run) {
    auto settings = BaseSettings();
    // A cap of 0 still lets one video through: with none started canWatchVideo() is true, and it
    // turns false once PopVideoTimes is 1.
    settings["full_opts_extra"] = "times=1;video_cap=0";
    Start(settings);
    ASSERT_TRUE(Sdk().canWatchVideo());
    Sdk().ShowRewardedVideo(Paying());
    Frames(2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Sdk().PopVideoTimes, 1);
    EXPECT_TRUE(Sdk().IsVideoReady()) << "the network loaded the next one";
    EXPECT_FALSE(Sdk().canWatchVideo()) << "but the cap is reached";
    Sdk().ShowRewardedVideo(Paying());
    Frames(2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(cancels, 1);
}

TEST_F(MediationTest, a_blocked_install_has_videos_loaded_but_starts_none) {
    Start(BaseSettings(), true, false);
    EXPECT_TRUE(Sdk().IsVideoReady());
    EXPECT_FALSE(Sdk().canWatchVideo());
    Sdk().ShowRewardedVideo(Paying());
    EXPECT_EQ(cancels, 1);
    // Either network could have been picked, so the two counts are summed.
    EXPECT_EQ(Ad("fb").Count("ShowRewardedVideo") + Ad("u3d").Count("ShowRewardedVideo"), 0);
}

// ------------------------------------------------------------------ the weighted pick

TEST_F(MediationTest, the_pick_weighs_the_loaded_adapters_by_priority) {
    auto settings = BaseSettings();
    settings["ad_provider"] = "fb=1;u3d=1;admob=1";
    settings["full_opts"] = "fb_f=2;u3d_f=5;admob_f=3";
    Start(settings);
    // u3d stays in adList with the largest priority, 5, but must take no share of the range once
    // it has nothing loaded.
    Ad("u3d").SetLoaded(false, false, false);
    struct Case {
        int r;
        const char* picked;
    };
    // The loaded weights are fb 2 and admob 3, so r runs from 0 to 4: 0 and 1 fall to fb, 2 to 4
    // to admob. If u3d still counted, r = 2 would land on it, since it comes second in the list.
    // The false argument asks for the interstitial priorities.
    for (Case c : {Case{0, "fb"}, {1, "fb"}, {2, "admob"}, {4, "admob"}})
        EXPECT_EQ(KelvaraSDK::PickWeighted(Sdk().adList, false, c.r)->ToString(), c.picked) << c.r;
    for (auto& ad : Sdk().adList) ad->priorityInterstitial = 0;
    EXPECT_EQ(KelvaraSDK::PickWeighted(Sdk().adList, false, 0), nullptr) << "all at priority 0 picks none";
    // The facade turns an empty pick into a cancel instead of calling an adapter.
    Sdk().ShowInterstitial();
    EXPECT_EQ(cancels, 1);
}

// ------------------------------------------------------------------ interstitials

TEST_F(MediationTest, the_pacing_rule_lets_every_nth_request_through) {
    auto settings = BaseSettings();
    settings["full_opts_extra"] = "times=3";
    Start(settings);
    for (int times : {3, 6, 9}) EXPECT_TRUE(Sdk().CanShowInterstitial(times)) << times;
    for (int times : {1, 2, 4}) EXPECT_FALSE(Sdk().CanShowInterstitial(times)) << times;
    // CanShowInterstitial only answers the question, so a caller that gets false has to deal with
    // the refusal itself. ShowSmartInterstitial(4) below is refused by the same rule, 4 not being
    // a multiple of 3, and does send the cancel.
    EXPECT_EQ(cancels, 0) << "the pacing refusal sends no cancel";
    Sdk().ShowSmartInterstitial(4);
    EXPECT_EQ(cancels, 1) << "but the smart show does";
}

TEST_F(MediationTest, a_remote_delay_is_clamped_and_the_delayed_show_checks_its_ad_again) {
    auto settings = BaseSettings();
    settings["full_opts_extra"] = "times=1;delay=60";
    settings["full_opts"] = "fb_f=1;u3d_f=0";
    scripts["fb"].show = AdStandIn::Play::hangs;
    Start(settings);
    Sdk().ShowInterstitial();
    // 242 frames are about four seconds at 60 a second. An unclamped delay of 60 seconds would
    // need 3600, so the show below could not have happened yet.
    Frames(4 * 60 + 2);
    EXPECT_EQ(Ad("fb").Count("ShowInterstitial"), 1) << "shown within the clamped delay";
    Sdk().ShowInterstitial();
    Sdk().ShowRewardedVideo(Paying());
    EXPECT_EQ(cancels, 2) << "nothing over a full-screen ad";

    Ad("fb").Raise(AdBase::ad_closed);
    Ad("fb").Raise(AdBase::interstitial_loaded);
    Sdk().ShowInterstitial();
    // The ad was loaded when the show was asked for and is gone when the delay runs out. The
    // waiting show must then end in a cancel and leave no full-screen state behind, because that
    // state refuses every later show.
    Ad("fb").SetLoaded(false, false, false);  // expired while waiting
    Frames(4 * 60 + 2);
    EXPECT_EQ(Ad("fb").Count("ShowInterstitial"), 1);
    EXPECT_EQ(cancels, 3);
    EXPECT_FALSE(Sdk().IsFullScreenShowing());
}

TEST_F(MediationTest, the_rating_rule_holds_interstitials_back_but_not_videos) {
    auto settings = BaseSettings();
    settings["app_opts"] = "ad_after_rate=1";
    Start(settings);
    Sdk().ShowInterstitial();
    EXPECT_EQ(cancels, 1);
    // The same setting that cancelled the interstitial has no say over a video, which runs and
    // pays as usual.
    Sdk().ShowRewardedVideo(Paying());
    Frames(2);
    EXPECT_EQ(paid, 1);
}

// ------------------------------------------------------------------ banners and the opening ad

TEST_F(MediationTest, the_best_loaded_banner_shows_and_the_earlier_wins_a_tie) {
    Start();
    Sdk().ShowBanner();
    EXPECT_TRUE(Ad("fb").BannerShown());
    EXPECT_FALSE(Ad("u3d").BannerShown());
    // Raising u3d above fb ends the tie, so the next call has to swap banners: fb's is hidden and
    // u3d's shown.
    Ad("u3d").priorityBanner = 2;
    Sdk().ShowBanner();
    EXPECT_FALSE(Ad("fb").BannerShown());
    EXPECT_TRUE(Ad("u3d").BannerShown());
    Sdk().ShowBanner();
    EXPECT_EQ(Ad("u3d").Count("HideBanner"), 0) << "the current banner is not hidden first";
    EXPECT_EQ(Ad("u3d").Count("ShowBanner"), 2);

    // Hiding has to clear the game's wish for a banner as well as the view, or the pause and
    // resume below would restore it.
    Sdk().HideBanner();
    Sdk().OnPause();
    Sdk().OnResume();
    EXPECT_FALSE(Ad("u3d").BannerShown()) << "hidden by the game, not brought back by a return";
    Sdk().ShowBanner();
    EXPECT_TRUE(Ad("u3d").BannerShown());
}

TEST_F(MediationTest,
       a_long_enough_absence_asks_for_the_opening_ad_but_a_full_screen_ad_of_its_own_does_not) {
    // Time moves only through Advance, so each absence has an exact length and the case never
    // really waits. The clock is in place before Start so that start-up reads it too.
    engine::ManualWallClock clock(1'800'000'000);
    auto settings = BaseSettings();
    settings["full_opts_extra"] = "times=1;video_cap=5;video_menu=10;rewardedvideo=1";
    settings["video_opts"] = "fb_v=1;u3d_v=0";
    scripts["fb"].show = AdStandIn::Play::hangs;
    Start(settings);
    Sdk().OnPause();
    // 594 seconds, just short of the ten minutes set by video_menu=10; the next absence is 600
    // seconds and does ask.
    clock.Advance(9 * 60 + 54);
    Sdk().OnResume();
    EXPECT_TRUE(openAds.empty()) << "9.9 minutes";
    Sdk().OnPause();
    clock.Advance(10 * 60);
    Sdk().OnResume();
    EXPECT_EQ(openAds, std::vector<int>{1});
    EXPECT_TRUE(KelvaraSDK::GameSaveData::Exist("lastDT"));

    // A video sends the app to the background and back: that is no return to the app.
    Sdk().ShowRewardedVideo(Paying());
    Sdk().OnPause();
    clock.Advance(30 * 60);
    // The ad reports its end before the app resumes, so at OnResume it is already closed. The
    // thirty minutes away still belong to it and must not count as an absence.
    Ad("fb").Raise(AdBase::rewardvideo_finished);
    Ad("fb").Raise(AdBase::ad_closed);
    Sdk().OnResume();
    EXPECT_EQ(openAds, std::vector<int>{1});

    // Nothing loaded: the message still carries 1, and "lastDT" is not written again.
    for (auto& [name, ad] : built) ad->SetLoaded(false, false, false);
    // The clock moves on by an hour below, so any rewrite of the value would give a different
    // text.
    const std::string saved = KelvaraSDK::GameSaveData::GetData("lastDT");
    Sdk().OnPause();
    clock.Advance(60 * 60);
    Sdk().OnResume();
    EXPECT_EQ(openAds, (std::vector<int>{1, 1}));
    EXPECT_EQ(KelvaraSDK::GameSaveData::GetData("lastDT"), saved);
}

// "lastDT" is one text on every machine: not the culture's date form, which another locale
// could not read back.
TEST_F(MediationTest, the_saved_video_time_has_one_form_whatever_the_locale) {
    engine::ManualWallClock clock(1'800'000'000);
    // The global locale belongs to the whole process. It is put back below, and the checks in
    // between are EXPECTs because a failing ASSERT would return early and leave the foreign locale
    // to later cases.
    std::locale previous = std::locale::global(std::locale::classic());
    // A locale that is not installed makes the constructor throw and is skipped; the last one that
    // exists stays in force for the checks.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ar_EG.UTF-8"}) try {
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
        }
    const std::string text = KelvaraSDK::FormatLocalDateTime(1'800'000'000);
    // Four digits of year, two each for the other five fields and five separators make 19. The
    // text itself is not compared, since local time depends on the machine's zone; the round trip
    // below holds in any zone.
    EXPECT_EQ(text.size(), 19u);
    EXPECT_EQ(KelvaraSDK::ParseLocalDateTime(text), 1'800'000'000);
    // Nothing at all, another date form, a month 13, and a valid time with one character too many:
    // the whole text has to match, not just its beginning.
    for (const char* bad : {"", "15/01/2027 08:00", "2027-13-01 00:00:00", "2027-01-01 00:00:00x"})
        EXPECT_FALSE(KelvaraSDK::ParseLocalDateTime(bad)) << bad;
    std::locale::global(previous);

    // A saved text that does not read keeps the time the facade holds.
    Start();
    // Saved after Start, so the facade already holds a time of its own to fall back on. Eleven
    // minutes later the video starts, and a readable text with the current time replaces the bad
    // one.
    KelvaraSDK::GameSaveData::Save("lastDT", std::string("not a time"));
    clock.Advance(11 * 60);
    Sdk().ShowSwitchMenuVideo();
    EXPECT_EQ(Sdk().PopVideoTimes, 1);
    EXPECT_EQ(KelvaraSDK::ParseLocalDateTime(*KelvaraSDK::GameSaveData::Load<std::string>("lastDT")),
              clock.Now());
}

}  // namespace
