// The event analytics through the stand-in service: the start-up, the whitelist, the catalogue's
// typed properties, and the other facades.
#include <gtest/gtest.h>

#include "data/ClientManager.h"
#include "data/DataStatistics.h"
#include "engine/PlayerPrefs.h"
#include "platform/CallLog.h"
#include "platform/EventAnalytics.h"
#include "services/EventLogger.h"
#include "services/GAEvent.h"
#include "services/TAEvent.h"
#include "services/ads/AdInit.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using KelvaraGame::TAEvent;
using KelvaraGame::TAEventType;
using platform::CallLog;

// The tracked events' names, in order.
std::vector<std::string> Tracked() {
    // Matches by prefix, so Track and TrackFirst calls are gathered in one sequence. This is how
    // new_device, which is sent through TrackFirst, shows up beside the ordinary events.
    std::vector<std::string> names;
    for (const auto& c : CallLog::Of("event_analytics"))
        if (c.name.rfind("Track", 0) == 0) names.push_back(c.args["name"]);
    return names;
}

class AnalyticsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        TAEvent::defaultDomain = "assets.example.com";
        KelvaraGame::WhitelistDownload d;
        // Nothing is downloaded. The address is noted and the handler is kept, so a test decides
        // when an answer arrives and what it says, and can look at the state before that.
        d.downloadContent = [this](const std::string& url, float, int retries, auto handler) {
            urls.push_back(url);
            EXPECT_EQ(retries, 3);
            handlers.push_back(handler);
        };
        KelvaraGame::WhitelistDownloadSeam::Install(d);
    }
    // The installed download captures this fixture, so it has to be removed before the fixture is
    // destroyed.
    void TearDown() override {
        KelvaraGame::WhitelistDownloadSeam::Uninstall();
        TAEvent::defaultDomain.clear();
        FrameworkTest::TearDown();
    }
    // Filled together by the download above: handlers[i] answers the request for urls[i]. A test
    // that starts a second run clears what it indexes from the front.
    std::vector<std::string> urls;
    std::vector<std::function<void(const std::string&)>> handlers;
};

TEST_F(AnalyticsTest, CallsBeforeStartUpAreSentAfterItInOrder) {
    TAEvent::SendRateEvent(4);
    TAEvent::SendUserProps(TAEventType::SET, "auto_hint", true);
    EXPECT_TRUE(Tracked().empty());
    TAEvent::Init();
    // The rating was sent first but comes second: start-up tracks new_device before it lets the
    // waiting calls through.
    EXPECT_EQ(Tracked(), (std::vector<std::string>{"new_device", "game_rate"}));
    // Index 0 is the rating, because new_device is recorded as TrackFirst and is not part of this
    // list.
    const auto rate = CallLog::Of("event_analytics", "Track")[0].args["properties"];
    EXPECT_EQ(rate.dump(), R"({"rate_stars":4})");
    const auto set = CallLog::Of("event_analytics", "UserSet");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].args["properties"].dump(), R"({"auto_hint":true})");
    const auto login = CallLog::Of("event_analytics", "Login");
    ASSERT_EQ(login.size(), 1u);
    // The device id serves as the account id and also as the attribution service's customer id, so
    // both must match it.
    EXPECT_EQ(login[0].args["accountId"], platform::EventAnalytics::GetDeviceId());
    EXPECT_EQ(CallLog::Of("attribution", "SetCustomerUserId")[0].args["id"],
              platform::EventAnalytics::GetDeviceId());
    EXPECT_EQ(CallLog::Of("event_analytics", "EnableAutoTrack")[0].args["events"], 51);
}

TEST_F(AnalyticsTest, TheFirstOnlyEventIsKeptOncePerDevice) {
    TAEvent::Init();
    const std::string id = platform::EventAnalytics::GetDeviceId();
    // The reset forgets the run but not the saved preferences, which is why the device id is the
    // same afterwards.
    TAEvent::ResetForTest();  // a new run on the same install
    TAEvent::Init();
    EXPECT_EQ(platform::EventAnalytics::GetDeviceId(), id);
    // Both runs make the call; the "kept" flag tells them apart, true for the first and false for
    // the repeat.
    const auto first = CallLog::Of("event_analytics", "TrackFirst");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(first[0].args["kept"].get<bool>());
    EXPECT_FALSE(first[1].args["kept"].get<bool>());
    EXPECT_EQ(first[0].args["properties"]["device_id"], id);
}

TEST_F(AnalyticsTest, TheWhitelistFiltersOnlyOnceItIsInForce) {
    TAEvent::Init();
    ASSERT_EQ(urls.size(), 1u);  // nothing saved: the keys file at once, never the version file
    EXPECT_EQ(urls[0], "https://assets.example.com/kelvara/com.kelvara.solitaire.Tidemoor.free/ta_keys.json");
    TAEvent::SendRateEvent(1);  // passes while the keys are on their way
    // This answer puts the list in force and saves it with version "3", which the later runs
    // compare against.
    handlers[0](R"({"version":"3","keys":["game_rate","resource_coin"]})");
    ASSERT_TRUE(TAEvent::isReady());
    enginetest::LogCapture log;
    TAEvent::SendHintEvent();                   // not listed: dropped without a line
    TAEvent::SendCoinsUpdateEvent("Level", 5);  // listed, but its user property is not
    EXPECT_FALSE(log.Contains("item_hint_used"));
    EXPECT_EQ(Tracked(), (std::vector<std::string>{"new_device", "game_rate", "resource_coin"}));
    // The coin update also sets the user property user_coin. That name is not in the list, so the
    // event goes out and the property does not.
    EXPECT_TRUE(CallLog::Of("event_analytics", "UserSet").empty());

    // The next run checks the version: the same text keeps the saved list, any difference
    // (a trailing line break too) fetches the keys again and lets everything through meanwhile.
    for (const char* version : {"3", "3\n"}) {
        SCOPED_TRACE(version);
        TAEvent::ResetForTest();
        urls.clear();
        handlers.clear();
        TAEvent::Init();
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_NE(urls[0].find("ta_version.txt"), std::string::npos);
        // With "3" the saved list is used at once and one request is enough. With "3\n" the texts
        // differ, so a second request follows for the keys, and until it is answered the gate is
        // not ready and an unlisted event passes.
        handlers[0](version);
        const bool same = std::string(version) == "3";
        EXPECT_EQ(TAEvent::isReady(), same);
        EXPECT_EQ(urls.size(), same ? 1u : 2u);
        EXPECT_EQ(TAEvent::IsEventEnabled("item_hint_used"), !same);
    }
}

TEST_F(AnalyticsTest, AKeysFileWithoutKeysIsNotUsed) {
    // The four bodies fail in different ways: no keys at all, no JSON, keys that are a string
    // instead of a list, and a list whose entry is not a string.
    for (const char* bad : {R"({"version":"1"})", "not json", R"({"keys":"game_rate"})", R"({"keys":[1]})"}) {
        SCOPED_TRACE(bad);
        TAEvent::ResetForTest();
        handlers.clear();
        TAEvent::Init();
        enginetest::LogCapture log;
        handlers.back()(bad);
        EXPECT_TRUE(log.Contains("is not a whitelist"));
        EXPECT_FALSE(TAEvent::isReady());
        // Without a usable list nothing is filtered, so a bad download costs no events.
        EXPECT_TRUE(TAEvent::IsEventEnabled("anything"));
        // Nothing may be saved from a refused body; otherwise the next run would ask for the
        // version instead of the keys.
        EXPECT_EQ(engine::PlayerPrefs::GetString(TAEvent::TA_SAVE_KEY, ""), "");
    }
    // A saved record without its list counts as none saved: the keys file is fetched.
    engine::PlayerPrefs::SetString(TAEvent::TA_SAVE_KEY, R"({"version":"1"})");
    TAEvent::ResetForTest();
    urls.clear();
    TAEvent::Init();
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_NE(urls[0].find("ta_keys.json"), std::string::npos);
}

TEST_F(AnalyticsTest, ANonHostInTheSavedDomainIsRefused) {
    // The slash and the question mark would change the path and query of the address, so the saved
    // value is passed over and the default domain from SetUp is used.
    engine::PlayerPrefs::SetString(TAEvent::TA_DOMAIN_SAVE, "evil.example/x?");
    TAEvent::Init();
    ASSERT_EQ(urls.size(), 1u);
    // Searching backwards from position 0 can match at the start only, so this is a prefix test.
    EXPECT_EQ(urls[0].rfind("https://assets.example.com/", 0), 0u);
}

TEST_F(AnalyticsTest, TheCataloguesPropertiesKeepTheirTypes) {
    TAEvent::Init();
    ClientManager::Instance()->UserData().Coin = 120;
    DataStatistics::Instance()->dataSave.roundOrder = 7;
    TAEvent::SendCoinsUpdateEvent("Fish", -30);
    TAEvent::SendAdEvent("ad_opened", "interstitial", "admob", "");
    TAEvent::SendAdEvent("ad_finished", "rewardedVideo", "admob", "pause_btn");
    TAEvent::SendPurchaseEvent("", "fail");  // no shop record: no price
    const auto track = CallLog::Of("event_analytics", "Track");
    ASSERT_EQ(track.size(), 4u);
    // The dumped text fixes the types as well as the values: the level id is a string padded to
    // six digits, the change is a whole number, and the coin balance below is a floating value,
    // 120.0.
    EXPECT_EQ(track[0].args["properties"].dump(),
              R"({"change_type":"Fish","level_id":"000007","change_num":-30})");
    EXPECT_EQ(CallLog::Of("event_analytics", "UserSet")[0].args["properties"].dump(),
              R"({"user_coin":120.0})");
    // An empty situation leaves the property out, while an empty product name below is still sent
    // as "".
    EXPECT_FALSE(track[1].args["properties"].contains("ad_situation"));
    EXPECT_EQ(track[2].args["properties"]["ad_situation"], "pause_btn");
    EXPECT_FALSE(track[3].args["properties"].contains("price"));
    EXPECT_EQ(track[3].args["properties"]["name"], "");

    TAEvent::SendFunnelNewPlayerEvent("loading_finish");  // past the second level: no funnel
    EXPECT_EQ(CallLog::Of("event_analytics", "Track").size(), 4u);
    EXPECT_EQ(TAEvent::FormatLevelId(7), "000007");
    // Padding is a minimum width: seven digits are kept whole and not cut to six.
    EXPECT_EQ(TAEvent::FormatLevelId(1234567), "1234567");
}

TEST_F(AnalyticsTest, ConsentReachesEveryAnalyticsService) {
    // No consent call is made by the test itself; the start of AdInit has to send one to each
    // service.
    engine::GameObject::Create("AdInit")->AddComponent<KelvaraGame::AdInit>();
    Frames(1);
    for (const char* service : {"event_analytics", "attribution", "game_analytics"}) {
        SCOPED_TRACE(service);
        const auto consent = CallLog::Of(service, "SetConsent");
        ASSERT_EQ(consent.size(), 1u);
        EXPECT_FALSE(consent[0].args["given"].get<bool>());  // not answered yet: not given
    }
    TAEvent::SetConsent(true);
    EXPECT_TRUE(CallLog::Of("attribution", "SetConsent").back().args["given"].get<bool>());
    // Giving consent must also leave af_start_game as the latest attribution event.
    EXPECT_EQ(CallLog::Of("attribution", "SendEvent").back().args["name"], "af_start_game");
}

TEST_F(AnalyticsTest, TheOtherFacades) {
    auto& ga = *KelvaraGame::GAEvent::Instance();
    // The flow constant carries a placeholder that the first argument fills. A flow without one,
    // as in the next call, is sent unchanged and the argument is dropped.
    ga.SendFlow(KelvaraGame::GAEvent::AD_REWARDVIDEO_FINISH, "admob", "", "");
    ga.SendFlow("NoPlaceholder", "admob", "", "");
    ga.SetTag(0, "a");
    // Both 0 and 7 are sent as index 3, while 2 keeps its own index.
    ga.SetTag(7, "b");
    ga.SetTag(2, "c");
    const auto design = CallLog::Of("game_analytics", "AddDesignEvent");
    ASSERT_EQ(design.size(), 2u);
    EXPECT_EQ(design[0].args["eventId"], "ADRewardVideo:Finish:admob");
    EXPECT_EQ(design[1].args["eventId"], "NoPlaceholder");
    const auto tags = CallLog::Of("game_analytics", "SetCustomDimension");
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0].args["index"], 3);
    EXPECT_EQ(tags[1].args["index"], 3);
    EXPECT_EQ(tags[2].args["index"], 2);

    // While the flag is false the event is dropped without a call and without a log line. It is
    // static, so it is set back to false after the second call.
    KelvaraGame::AdInit::configServiceReady = false;
    enginetest::LogCapture log;
    KelvaraGame::ConfigServiceEvent::Instance()->OnEvent("tw_ad_view");
    EXPECT_TRUE(CallLog::Of("remote_config", "LogEvent").empty());
    EXPECT_FALSE(log.Contains("tw_ad_view"));
    KelvaraGame::AdInit::configServiceReady = true;
    KelvaraGame::ConfigServiceEvent::Instance()->OnEvent("tw_ad_view", {{"b", "2"}, {"a", "1"}});
    KelvaraGame::AdInit::configServiceReady = false;
    ASSERT_EQ(CallLog::Of("remote_config", "LogEvent").size(), 1u);
    // The parameters keep the caller's order, b before a, and are not sorted by name.
    EXPECT_EQ(CallLog::Of("remote_config", "LogEvent")[0].args["parameters"].dump(), R"({"b":"2","a":"1"})");
}

}  // namespace
