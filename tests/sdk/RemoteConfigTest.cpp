#include "platform/Network.h"
#include "platform/RemoteSettings.h"
#include "sdk/core/AdConfig.h"
#include "sdk/core/KelvaraUtils.h"
#include "sdk/core/RemoteConfigProvider.h"
#include "tests/sdk/NetTest.h"

using KelvaraSDK::AdConfig;
using KelvaraSDK::EngineRemoteConfig;
using KelvaraSDK::RemoteConfigProvider;

class RemoteConfigTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        Clean();
    }
    void TearDown() override {
        Clean();
        NetTest::TearDown();
    }
    // These are statics that NetTest knows nothing about in the code here, so a retry count or a
    // table left behind would change when the next case falls back.
    static void Clean() {
        RemoteConfigProvider::ResetForTest();
        EngineRemoteConfig::ResetForTest();
        platform::RemoteSettings::SetForStandIn({});
        AdConfig::hasAdmobBidding = false;
    }
    std::string TablePath() const {
        return "/kelvara/unity_remote_config/" + platform::Hosts::BundleId() + ".csv";
    }
    // Parse attempts every 0.1 s of game time, as the start-up makes them, until ready; answers
    // the game time of the first request for the table (a negative number when none came).
    double AttemptUntilReady(AdConfig& config, double gameSeconds) {
        // The limit is in game time: each pass adds 0.1 s to it whatever the real clock says,
        // while the 2 ms sleep gives work outside the frame step a chance to move on.
        const double start = engine::Time::time();
        double tableAskedAt = -1;
        while (!config.isInit() && engine::Time::time() < start + gameSeconds) {
            engine::Engine::Get().StepFrame(0.1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            config.Init();
            // The downloader knows a task by the MD5 of its address. Only the first sighting is
            // kept, so the answer is accurate to one step of 0.1 s.
            if (tableAskedAt < 0 && KelvaraSDK::AssetDownloader::Instance()->IsTaskExisted(
                                        KelvaraSDK::KelvaraUtils::Md5Sum(RemoteConfigProvider::TableUrl())))
                tableAskedAt = engine::Time::time() - start;
        }
        return tableAskedAt;
    }
};

TEST_F(RemoteConfigTest, the_table_maps_its_columns_by_name_and_keeps_quoted_commas) {
    const auto rows = RemoteConfigProvider::ParseTable(
        "Key,VALUE, type ,#note,priority,segment\r\n"
        "ad_opts,\"banner_on=1,x\",string,ignored,0,all\n"
        "ad_opts,banner_on=0,string,,0,all\n"
        "quote,\"say \"\"hi\"\"\",string\n"
        ",,,,,\n");
    ASSERT_TRUE(rows);
    // Four data lines follow the header and all four are kept, the one made only of commas and the
    // shorter "quote" line included.
    ASSERT_EQ(rows->size(), 4u);
    EXPECT_EQ((*rows)[0].key, "ad_opts");
    EXPECT_EQ((*rows)[0].value, "banner_on=1,x");
    EXPECT_EQ((*rows)[0].type, "string");
    EXPECT_EQ((*rows)[0].segment, "all");
    // Only the outer quotes are taken off; doubled quotes inside a value stay doubled.
    EXPECT_EQ((*rows)[2].value, "say \"\"hi\"\"");
    ASSERT_TRUE(RemoteConfigProvider::ApplyTable("key,value\nad_opts,a=1\nad_opts,a=2\n"));
    // When a key comes twice the first row wins, so a=1 is kept and a=2 is passed over.
    EXPECT_EQ(RemoteConfigProvider().GetValueFromCache("ad_opts"), "a=1");
    // A text with no usable header changes nothing.
    EXPECT_FALSE(RemoteConfigProvider::ApplyTable("<html>not a table</html>"));
    EXPECT_EQ(RemoteConfigProvider().GetValueFromCache("ad_opts"), "a=1");
}

TEST_F(RemoteConfigTest, a_service_that_answers_at_once_never_starts_the_schedule) {
    platform::RemoteSettings::SetForStandIn({{"ad_provider", "fb=1"}});
    AdConfig config;
    AttemptUntilReady(config, 1);
    EXPECT_TRUE(config.isInit());
    EXPECT_EQ(EngineRemoteConfig::retryTimes, 0);
    EXPECT_EQ(config.providers, std::vector<std::string>{"fb"});
    EXPECT_EQ(server->hits(TablePath()), 0u);
}

TEST_F(RemoteConfigTest, only_the_plain_provider_setting_drives_the_schedule) {
    // With bidding on, the provider list is read from "ad_provider_abid": no count, no table.
    platform::RemoteSettings::SetForStandIn({{"bidding_opts", "admob=1"}});
    AdConfig config;
    // 15 s is longer than the roughly 12 s after which the schedule would ask for the table, so
    // its absence below means something.
    AttemptUntilReady(config, 15);
    EXPECT_FALSE(config.isInit());
    EXPECT_EQ(EngineRemoteConfig::retryTimes, 0);
    EXPECT_FALSE(KelvaraSDK::AssetDownloader::Instance()->IsTaskExisted(
        KelvaraSDK::KelvaraUtils::Md5Sum(RemoteConfigProvider::TableUrl())));
}

TEST_F(RemoteConfigTest, a_silent_service_falls_back_to_the_table_about_12_s_after_the_first_ask) {
    // The service does answer for "ad_opts" but not for "ad_provider", and the missing provider
    // alone is enough to start the schedule.
    platform::RemoteSettings::SetForStandIn({{"ad_opts", "banner_on=0"}});
    server->Serve(TablePath(), "key,type,value\nad_provider,string,u3d=1\nad_opts,string,banner_on=1\n");
    AdConfig config;
    const double tableAskedAt = AttemptUntilReady(config, 60);
    ASSERT_TRUE(config.isInit());
    // Five counts at least 3 s apart from 0.1 s on; the ask after the fifth requests the table.
    EXPECT_GT(tableAskedAt, 12.1);
    EXPECT_LT(tableAskedAt, 13.0);
    EXPECT_EQ(server->hits(TablePath()), 1u);
    EXPECT_TRUE(RemoteConfigProvider::isFromCDN());
    EXPECT_EQ(config.providers, std::vector<std::string>{"u3d"});
    EXPECT_TRUE(config.showBanner()) << "a setting in both places comes from the table";
}

TEST_F(RemoteConfigTest, offline_the_table_comes_from_the_shipped_file_with_no_socket) {
    platform::Hosts::SetAssetHostForTest("");
    AdConfig config;
    AttemptUntilReady(config, 60);
    ASSERT_TRUE(config.isInit());
    EXPECT_FALSE(config.providers.empty());
    EXPECT_TRUE(config.showRewardedVideo());
    EXPECT_GT(config.showVideoTimes(), 0);
    // This covers every path on the server and not just the table, so nothing at all was asked of
    // it.
    EXPECT_TRUE(server->requests().empty());
}
