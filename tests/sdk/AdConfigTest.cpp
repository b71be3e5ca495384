/*
 * Checks how AdConfig turns option strings into provider lists, switches and bounded numbers, and
 * what AdConfigReaders answers from such a config or from a null one. A case fills a shared table,
 * the provider made by the installed factory serves it, and AdConfig::Init parses it and raises a
 * message. The factory must be installed and the table filled before Init. The table and the
 * bidding flags are static, so the fixture resets them between tests.
 */
#include <map>

#include "sdk/core/AdConfig.h"
#include "tests/sdk/SdkTest.h"

using KelvaraSDK::AdConfig;
using KelvaraSDK::AdConfigReaders;
using KelvaraSDK::OptionList;

namespace {

// Settings as a table the case fills.
std::map<std::string, std::string>& Settings() {
    static std::map<std::string, std::string> settings;
    return settings;
}

class TableProvider : public KelvaraSDK::RemoteConfigProvider {
public:
    // Ready at once, so one Init call on the config is enough to parse, with no frames or
    // callbacks to wait for.
    void Init() override { setReady(true); }
    std::string GetValue(const std::string& key) override {
        auto it = Settings().find(key);
        // A missing key reads as an empty string, so the cases cannot tell an absent setting from
        // a blank one.
        return it == Settings().end() ? std::string() : it->second;
    }
};

class AdConfigTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        Settings().clear();
        // These flags belong to the class and outlive any config. Left on by an earlier case,
        // bidding would make the next one read the _abid keys in place of the plain ones.
        AdConfig::hasAdmobBidding = AdConfig::admobBiddingReady = false;
        AdConfig::SetProviderFactory([]() -> std::unique_ptr<KelvaraSDK::RemoteConfigProvider> {
            return std::make_unique<TableProvider>();
        });
    }
    void TearDown() override {
        AdConfig::SetProviderFactory(nullptr);
        AdConfig::hasAdmobBidding = false;
        SdkTest::TearDown();
    }
    // A config after one parse attempt over these settings.
    static std::unique_ptr<AdConfig> Parsed(std::map<std::string, std::string> settings) {
        // Replaces the whole table, so no key from an earlier row of the same test can leak into
        // this one.
        Settings() = std::move(settings);
        auto config = std::make_unique<AdConfig>();
        config->Init();
        return config;
    }
};

}  // namespace

TEST_F(AdConfigTest, option_strings_keep_only_items_of_exactly_two_parts_in_order) {
    struct Case {
        const char* text;
        OptionList pairs;
    };
    // Items split on semicolons and then on equals signs. x==1 gives three parts and c only one,
    // so both are dropped, while an empty key or value still counts as a part. Spaces and
    // duplicates are kept, which leaves the choice between first and last to whoever reads the
    // list.
    for (const Case& c : {Case{"a=1;;b=2;c", {{"a", "1"}, {"b", "2"}}}, Case{"x==1", {}}, Case{"x=1=2", {}},
                          Case{"=1", {{"", "1"}}}, Case{"k=", {{"k", ""}}}, Case{"", {}},
                          Case{"a=1;a=2", {{"a", "1"}, {"a", "2"}}}, Case{" a = 1", {{" a ", " 1"}}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AdConfig::ParserParams(c.text), c.pairs);
    }
}

TEST_F(AdConfigTest, the_provider_setting_decides_the_list_and_readiness) {
    struct Case {
        const char* value;
        std::vector<std::string> providers;
        bool ready;
    };
    // Ready means the setting had text, not that a provider is on: fb=0 gives an empty list and is
    // still ready. A name listed twice stays twice.
    for (const Case& c : {Case{"fb=1;admob=0;u3d=1", {"fb", "u3d"}, true}, Case{"fb=0", {}, true},
                          Case{"", {}, false}, Case{"fb=1;fb=1", {"fb", "fb"}, true}}) {
        SCOPED_TRACE(c.value);
        auto config = Parsed({{"ad_provider", c.value}});
        EXPECT_EQ(config->providers, c.providers);
        EXPECT_EQ(config->isInit(), c.ready);
    }
}

TEST_F(AdConfigTest, every_attempt_raises_the_inited_message_with_the_config_ready_or_not) {
    std::vector<bool> heard;
    KelvaraSDK::PubSub::AddListener<AdConfig*>(AdConfig::AD_CONFIG_INITED,
                                               [&](AdConfig* c) { heard.push_back(c->isInit()); });
    AdConfig config;
    config.Init();
    Settings()["ad_provider"] = "fb=1";
    config.Init();
    // The first Init runs over an empty table and still raises the message, with the config not
    // ready. The same object can be initialised again once the settings are there.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(AdConfigTest, switches_and_numbers_take_their_per_key_bad_values_and_are_clamped) {
    struct Case {
        std::map<std::string, std::string> settings;
        bool banner;
        int interval, videoCap, menu, delay, resume;
    };
    // An absent key counts as 0, but an unreadable value has its own fallback for each key:
    // times=abc gives 3 and an empty video_cap gives 100. The resume switch is held to 0 or 1, so
    // 7 becomes 1.
    const Case cases[] = {
        {{{"ad_provider", "fb=1"}, {"ad_opts", "banner_on=1;banner_on=0"}}, false, 0, 0, 0, 0, 0},
        {{{"ad_provider", "fb=1"}, {"full_opts_extra", "times=abc;video_cap=;video_menu=5"}},
         false,
         3,
         100,
         5,
         0,
         0},
        {{{"ad_provider", "fb=1"},
          {"ad_opts", "banner_on=1"},
          {"full_opts_extra", "delay=2;rewardedvideo=1"}},
         true,
         0,
         0,
         0,
         2,
         1},
        // From outside: no negative counts, a pre-show wait inside the interstitial wait.
        {{{"ad_provider", "fb=1"}, {"full_opts_extra", "times=-4;video_cap=-1;delay=60;rewardedvideo=7"}},
         false,
         0,
         0,
         0,
         AdConfig::kMaxDelaySeconds,
         1},
        {{{"ad_provider", "fb=1"}, {"full_opts_extra", "delay=-3"}}, false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The map is sorted by key, so this shows the full_opts_extra text in the rows that have
        // one and the provider text in the first.
        SCOPED_TRACE(c.settings.rbegin()->second);
        auto config = Parsed(c.settings);
        EXPECT_EQ(config->showBanner(), c.banner);
        EXPECT_EQ(config->showInterval(), c.interval);
        EXPECT_EQ(config->showVideoTimes(), c.videoCap);
        EXPECT_EQ(config->menuVideoInterval(), c.menu);
        EXPECT_EQ(config->delay(), c.delay);
        EXPECT_EQ(config->resumeVideo(), c.resume);
    }
    // The delay=60 row compares with the constant itself and would accept a larger cap too, so the
    // limit is pinned here.
    EXPECT_LT(AdConfig::kMaxDelaySeconds, 5);
}

TEST_F(AdConfigTest, bidding_switches_the_four_abid_settings_but_not_the_ad_options) {
    auto config = Parsed({{"bidding_opts", "admob=1"},
                          {"ad_provider", "fb=1"},
                          {"ad_provider_abid", "admobbid=1"},
                          {"banner_opts_abid", "admobbid_b=2"},
                          {"ad_opts", "full_on=1"}});
    // Set by parsing admob=1 in bidding_opts. From then on the provider list comes from
    // ad_provider_abid, so fb=1 under the plain key is ignored, while full_on is still read from
    // plain ad_opts.
    EXPECT_TRUE(AdConfig::hasAdmobBidding);
    EXPECT_EQ(config->providers, std::vector<std::string>{"admobbid"});
    EXPECT_EQ(config->GetBannerOpts(), (OptionList{{"admobbid_b", "2"}}));
    EXPECT_TRUE(config->showInterstitial());
}

TEST_F(AdConfigTest, the_facade_readers_answer_their_defaults_without_a_config_and_read_first_or_last) {
    EXPECT_FALSE(AdConfigReaders::IsShowProvider(nullptr, "fb"));
    EXPECT_EQ(AdConfigReaders::GetAdLoadingDuration(nullptr), 1.0f);
    EXPECT_TRUE(AdConfigReaders::IsFilterIp(nullptr));
    EXPECT_TRUE(AdConfigReaders::GetRemoteConfig(nullptr, "app_opts").empty());

    auto config = Parsed({{"ad_provider", "fb=1"},
                          {"app_opts",
                           "rate_pop=2;rate_pop=5;ad_loading=2.5;skip_ad=1.2;switch_menu=abc;ad_after_rate=1;"
                           "force_redirect=x;redirect_url=https%3A%2F%2Fa"},
                          {"notification", "timespan=1,2;exe=1;timespan=3"},
                          {"ip_filter", "exe=0;exe=1"},
                          {"fb_share", "url=https://a;url=https://b"}});
    EXPECT_TRUE(AdConfigReaders::IsShowProvider(config.get(), "fb"));
    EXPECT_EQ(AdConfigReaders::GetRatePopTimes(config.get()), 2);
    EXPECT_EQ(AdConfigReaders::GetAdLoadingDuration(config.get()), 1.0f);
    // The version is matched as text, so 1.2.0 is not 1.2.
    EXPECT_FALSE(AdConfigReaders::IsSkipAd(config.get(), "1.2.0"));
    EXPECT_TRUE(AdConfigReaders::IsSkipAd(config.get(), "1.2"));
    EXPECT_EQ(AdConfigReaders::ReadRedirectType(config.get()), 0);
    EXPECT_EQ(AdConfigReaders::GetRedirectUrl(config.get()), "https%3A%2F%2Fa");
    // The starting values are the opposite of what a wrong read would leave: switch_menu=abc must
    // not turn the 1 into 0, and ad_after_rate=1 must replace the 0.
    int switchMenu = 1, adAfterRate = 0;
    std::string email;
    AdConfigReaders::ReadAppSwitches(config.get(), switchMenu, adAfterRate, email);
    EXPECT_EQ(switchMenu, 1);
    EXPECT_EQ(adAfterRate, 1);
    EXPECT_EQ(AdConfigReaders::GetNotificationContent(config.get()), std::vector<int>{3});
    EXPECT_FALSE(AdConfigReaders::IsFilterIp(config.get()));
    EXPECT_EQ(AdConfigReaders::GetFbShareUrl(config.get()), "https://b");

    // The readers go back to the table on each call, so this takes effect without another Init.
    // With exe=0 the timespan is ignored and the built-in list comes back.
    Settings()["notification"] = "exe=0;timespan=3";
    EXPECT_EQ(AdConfigReaders::GetNotificationContent(config.get()),
              (std::vector<int>{24, 72, 120, 360, 480, 600}));
    Settings()["app_opts"] = "";
    // An empty app_opts gives no answer at all, unlike the unreadable force_redirect=x above,
    // which gives 0.
    EXPECT_EQ(AdConfigReaders::ReadRedirectType(config.get()), std::nullopt);
}
