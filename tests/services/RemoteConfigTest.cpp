// Remote configuration on the stand-in service: the new-player experiments, the video-offer
// schedule, and what a failed check or fetch leaves.
#include <gtest/gtest.h>

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/Audio.h"
#include "engine/PlayerPrefs.h"
#include "platform/CallLog.h"
#include "platform/RemoteConfig.h"
#include "services/RemoteConfigManager.h"
#include "services/TAEvent.h"
#include "services/ads/AdInit.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using platform::RemoteConfig;

// The limit of 9 serves as a marker: a case that reads 9 back through FreeCoinLimit knows that
// this schedule is in force, and any other number means it is not.
constexpr const char* kSchedule =
    R"({"FreeCoin":[{"day":1,"frq":0,"limit":9}],"StarBoxDouble":[],"LevelDouble":[]})";

// Fixture for a start of the game against scripted server values. A case fills the script first,
// then calls Run, because the values are fetched during the frames that Run plays.
class RemoteConfigTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        // The flag is static and would otherwise carry over from an earlier case, making a failed
        // check look like a ready service.
        KelvaraGame::AdInit::configServiceReady = false;
        // Music starts off, so finding it on later shows that the remote value was applied.
        engine::Audio::SetMusicEnabled(false);
    }
    // Sets the player's kind before Init, since the answer is handled differently for new and
    // existing players. The service replies in later frames, never inside the call, so eight
    // frames are played to let the check, the fetch and the activation follow one another.
    RemoteConfigManager& Run(bool newPlayer = true) {
        ClientManager::Instance()->UserData().isNewPlayer = newPlayer ? 1 : 0;
        DataManager::Instance();
        RemoteConfigManager* remote = RemoteConfigManager::Instance();
        remote->Init();
        Frames(8);
        return *remote;
    }
    // Gives -1 when there is no schedule or its FreeCoin list is empty, so a missing schedule
    // fails a comparison with 9 instead of reading past the end.
    static int FreeCoinLimit() {
        auto schedule = DataManager::Instance()->GetAdsMethodsData();
        return schedule && !schedule->FreeCoin.empty() ? schedule->FreeCoin[0].limit : -1;
    }
};

TEST_F(RemoteConfigTest, ANewPlayerTakesTheRemoteExperiments) {
    // The music value is deliberately fractional: 1.7 has to end as the setting 1, not be rounded
    // up to 2.
    RemoteConfig::Script().serverValues = nlohmann::json{
        {"tw_music", 1.7}, {"tw_level_order_index", 1}, {"tw_greeting", 0}, {"tw_video_method", kSchedule}};
    enginetest::LogCapture log;
    RemoteConfigManager& remote = Run();
    EXPECT_TRUE(KelvaraGame::AdInit::configServiceReady);
    EXPECT_TRUE(remote.configInitialized);
    EXPECT_EQ(ClientManager::Instance()->SettingData().music, 1);
    EXPECT_TRUE(engine::Audio::musicEnabled());
    EXPECT_EQ(remote.remoteConfigGreeting, 0);
    EXPECT_EQ(remote.remoteConfigLevelOrderIndex(), 1);
    EXPECT_TRUE(log.Contains("ABTestLevelOrder: 1"));
    EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
    EXPECT_EQ(FreeCoinLimit(), 9);
    const auto fetch = platform::CallLog::Of("remote_config", "FetchAsync");
    ASSERT_EQ(fetch.size(), 1u);
    // An expiration of zero means that no earlier fetch counts as fresh enough, so this start asks
    // the server again.
    EXPECT_EQ(fetch[0].args["cacheExpirationSeconds"], 0);
}

TEST_F(RemoteConfigTest, AnExistingPlayerKeepsSettingsButTakesTheSchedule) {
    RemoteConfig::Script().serverValues =
        nlohmann::json{{"tw_music", 1}, {"tw_greeting", 0}, {"tw_video_method", kSchedule}};
    // The opposite of the server's 1, so an overwritten setting would show.
    ClientManager::Instance()->SettingData().music = 0;
    RemoteConfigManager& remote = Run(false);
    EXPECT_EQ(ClientManager::Instance()->SettingData().music, 0);
    // The server says 0, but the reader stays at 1, the same default that a failed check leaves.
    EXPECT_EQ(remote.remoteConfigGreeting, 1);
    EXPECT_EQ(FreeCoinLimit(), 9);
}

TEST_F(RemoteConfigTest, ABadScheduleLeavesTheCurrentOne) {
    // A good schedule is put in place first, so that there is something to keep.
    DataManager::Instance()->SetAdsMethodsDataFromRemote(kSchedule);
    for (const char* bad : {"", "not json", R"({"FreeCoin":[{"day":"one"}]})"}) {
        SCOPED_TRACE(bad);
        RemoteConfig::Script().serverValues = nlohmann::json{{"tw_video_method", bad}};
        RemoteConfigManager::Instance()->RemoteConfigABTest(true);
        EXPECT_EQ(FreeCoinLimit(), 9);
    }
}

// Once the catalogue deals from a group, no later remote answer moves the player to the other
// order; a new player's first answer is kept the same way.
TEST_F(RemoteConfigTest, TheLevelOrderGroupIsChosenOnceAndKept) {
    // One history of a player: the answer at the first start, the answer at the next, and the
    // group expected after both. In each row laterAnswer differs from kept, so a group that
    // followed the server would be caught.
    struct Case {
        const char* name;
        bool catalogueFirst;  // the catalogue was set up before the service was ready
        int firstAnswer, laterAnswer, kept;
    };
    for (const Case& c : {Case{"catalogue_before_the_service", true, 1, 1, 0},
                          Case{"the_new_players_answer", false, 1, 0, 1}}) {
        SCOPED_TRACE(c.name);
        // Both rows run inside one test body, so the fixture is taken down and set up by hand;
        // SetUp deletes the saved preferences, and with them any group the previous row chose.
        TearDown();
        SetUp();
        RemoteConfig::Script().serverValues = nlohmann::json{{"tw_level_order_index", c.firstAnswer}};
        if (c.catalogueFirst) {
            // Asking for a group before the service is ready settles it at 0, so the server's 1 in
            // the following Run comes too late.
            EXPECT_EQ(RemoteConfigManager::Instance()->ChooseLevelOrderGroup(), 0);
        }
        enginetest::LogCapture log;
        // The first row stays at 0 although the server answers 1; the second has no group yet and
        // takes the 1.
        EXPECT_EQ(Run().remoteConfigLevelOrderIndex(), c.kept);
        KelvaraGame::TAEvent::Init();  // sends what waited for it
        EXPECT_TRUE(log.Contains("key = user_level_group; value = " + std::to_string(c.kept)))
            << "the group reported is the one played";

        // The next start, whose remote answer names the other group.
        Fresh();
        RemoteConfig::Script().serverValues = nlohmann::json{{"tw_level_order_index", c.laterAnswer}};
        RemoteConfigManager& next = Run(false);
        // The method that chooses and the reader of the index have to agree, or the levels dealt
        // and the group reported would part.
        EXPECT_EQ(next.ChooseLevelOrderGroup(), c.kept);
        EXPECT_EQ(next.remoteConfigLevelOrderIndex(), c.kept);
    }
}

TEST_F(RemoteConfigTest, BeforeItIsInitialisedTheIndexIsZeroWithoutALine) {
    enginetest::LogCapture log;
    // Reading early is allowed and gives group 0. The missing log line matters because the line
    // names a group as the experiment's result, which is not known yet.
    EXPECT_EQ(RemoteConfigManager::Instance()->remoteConfigLevelOrderIndex(), 0);
    EXPECT_FALSE(log.Contains("ABTestLevelOrder"));
}

TEST_F(RemoteConfigTest, AFailedCheckLeavesEveryReaderOnItsDefault) {
    // The dependency check comes before everything else, so its failure must end the start without
    // a single fetch, as the last line of the case confirms.
    RemoteConfig::Script().dependencies = platform::DependencyStatus::UnavailableMissing;
    enginetest::LogCapture log;
    RemoteConfigManager& remote = Run();
    EXPECT_FALSE(KelvaraGame::AdInit::configServiceReady);
    EXPECT_FALSE(remote.configInitialized);
    EXPECT_EQ(remote.remoteConfigLevelOrderIndex(), 0);
    EXPECT_EQ(remote.remoteConfigGreeting, 1);
    EXPECT_TRUE(log.Contains("UnavailableMissing"));
    EXPECT_TRUE(platform::CallLog::Of("remote_config", "FetchAsync").empty());
}

TEST_F(RemoteConfigTest, AFailedFetchGivesACoinTossAndLogsWhy) {
    // A scripted fetch result and the log line it has to produce.
    struct Case {
        platform::LastFetchStatus status;
        platform::FetchFailureReason reason;
        bool throttle;
        const char* line;
    };
    // The throttled row is marked by its time alone: its status and reason do not mention
    // throttling, and the line must repeat the scripted milliseconds unchanged.
    for (const Case& c : {Case{platform::LastFetchStatus::Failure, platform::FetchFailureReason::Error, false,
                               "Fetch failed for unknown reason"},
                          Case{platform::LastFetchStatus::Success, platform::FetchFailureReason::Error, true,
                               "Fetch throttled until 4102444800000"},
                          Case{platform::LastFetchStatus::Pending, platform::FetchFailureReason::Error, false,
                               "Latest Fetch call still pending."}}) {
        SCOPED_TRACE(c.line);
        TearDown();
        SetUp();
        RemoteConfig::Script().fetchStatus = c.status;
        RemoteConfig::Script().failureReason = c.reason;
        if (c.throttle) RemoteConfig::Script().throttledUntilMillis = 4102444800000;  // 2100
        RemoteConfig::Script().serverValues = nlohmann::json{{"tw_video_method", kSchedule}};
        enginetest::LogCapture log;
        Run();
        EXPECT_TRUE(log.Contains(c.line));
        // The toss is random, so only its range can be checked: 0 or 1, never an unset or other
        // value.
        const int music = ClientManager::Instance()->SettingData().music;
        EXPECT_TRUE(music == 0 || music == 1);
        // The server does hold the schedule with limit 9, so seeing 9 here would mean that values
        // were used from a fetch that had not succeeded.
        EXPECT_NE(FreeCoinLimit(), 9);
    }
}

// The service keeps what it fetched apart from what is active until it is activated.
TEST_F(RemoteConfigTest, FetchedValuesWaitForActivation) {
    // The value is a text on the server and is read as a number at the end, so the conversion from
    // "2.5" is covered too.
    RemoteConfig::Script().serverValues = nlohmann::json{{"k", "2.5"}};
    bool fetched = false, changed = false;
    RemoteConfig::FetchAsync(0, [&](platform::TaskResult) { fetched = true; });
    EXPECT_FALSE(fetched);  // never inside the call
    Frames(1);
    ASSERT_TRUE(fetched);
    // Fetched but not active: the key still reads as an empty text.
    EXPECT_EQ(RemoteConfig::GetValue("k").StringValue(), "");
    RemoteConfig::ActivateAsync([&](bool c) { changed = c; });
    Frames(1);
    // Activation reports true because it brought in a value that was not active before.
    EXPECT_TRUE(changed);
    EXPECT_DOUBLE_EQ(RemoteConfig::GetValue("k").DoubleValue(), 2.5);
}

}  // namespace
