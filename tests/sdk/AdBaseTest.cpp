// What an adapter takes from the settings, and its first requests.
#include <gtest/gtest.h>

#include "tests/sdk/MediationSupport.h"

namespace {

// An adapter's keys are its name plus _b, _f or _v for banner, interstitial and video. The name
// has to match whole, so admob_b=7 gives admob2 nothing and its banner priority comes from its own
// pair, 2.
TEST_F(MediationTest, an_adapter_reads_its_own_keys_the_last_pair_winning) {
    auto settings = BaseSettings();
    settings["ad_provider"] = "fb=1;admob2=1";
    settings["banner_opts"] = "fb_b=5;fb_b=x;admob_b=7;admob2_b=2";
    settings["full_opts"] = "fb_f=-3;admob2_f=4";
    settings["video_opts"] = "fb_v=1;fb_v=6";
    settings["fb_ids"] = "fb_b=;fb_b=123;app_key=;fb_v=v1;fb_v=v2";
    settings["admob2_ids"] = "app_key=k;admob2_f=f";
    Start(settings);
    struct Case {
        const char* name;
        int banner, interstitial, video;
        const char* ids;
    };
    // The ids text holds the app key, banner, interstitial and video ids in that order, split by
    // bars. For fb that reads as no app key, banner 123, no interstitial and video v2, the later
    // of its two video pairs.
    for (Case c : {Case{"fb", 0, 0, 6, "|123||v2"}, Case{"admob2", 2, 4, 0, "k||f|"}}) {
        AdStandIn& ad = Ad(c.name);
        EXPECT_EQ(ad.priorityBanner, c.banner)
            << c.name << ": a bad last pair counts 0, another name's key none";
        EXPECT_EQ(ad.priorityInterstitial, c.interstitial) << c.name << ": a negative priority counts 0";
        EXPECT_EQ(ad.priorityVideo, c.video) << c.name;
        EXPECT_EQ(ad.Ids(), c.ids) << c.name << ": an empty value changes nothing";
    }
}

TEST_F(MediationTest, an_adapter_requests_each_kind_it_weighs_after_announcing_the_request) {
    auto settings = BaseSettings();
    settings["ad_provider"] = "fb=1";
    settings["full_opts"] = "fb_f=0";
    // All three kinds get the same script, so the missing interstitial request can only come from
    // its priority of 0.
    scripts["fb"] = {.banner = AdStandIn::Load::silent,
                     .interstitial = AdStandIn::Load::silent,
                     .video = AdStandIn::Load::silent};
    Start(settings);
    std::vector<std::string> calls;
    for (const auto& call : Ad("fb").Calls()) calls.push_back(call.name);
    EXPECT_EQ(calls, (std::vector<std::string>{"RequestBanner", "RequestVideo"}))
        << "an interstitial at priority 0 is not requested";
    EXPECT_EQ(relayed, (std::vector<std::string>{"fb:banner_request", "fb:rewardvideo_request"}));
}

}  // namespace
