// The guide step and its flags, the card game's sound switches, and the play statistics.
#include <gtest/gtest.h>

#include "data/DataSetting.h"
#include "data/DataStatistics.h"
#include "data/GuideManager.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "framework/EventDefine.h"
#include "framework/GameMusic.h"
#include "framework/GameSaveData.h"
#include "framework/Messenger.h"
#include "tests/data/DataTestSupport.h"

namespace {

using KelvaraGame::Define::DAILY;
using KelvaraGame::Define::NORMAL;

// Drives the guide manager, the card game's settings and the play statistics through their setters
// or START_GAME broadcasts, then compares the getters with what the preference store hands back.
// Restart() in the middle of a case resets the managers, so instances are fetched again afterwards
// and only flushed values count. Guide cases call BootAll() first, because the guide step lives in
// the client manager's user data; the settings and statistics cases fetch their singletons without
// a boot. Hook changes start from a copy of the quiet hooks, so members a case does not replace
// stay quiet.
class GuideTest : public DataTest {
protected:
    static void BootAll() {
        Boot();
        ASSERT_TRUE(Run(GuideManager::Instance()->Init()));
    }
};

TEST_F(GuideTest, TheStepIsSavedAndAnnouncedAndReadBackAfterARestart) {
    BootAll();
    EXPECT_EQ(GuideManager::Instance()->GetCurStep(), GuideManager::Step::Start);
    GuideManager::Instance()->SetGuideStep(GuideManager::Step::BuyFish);  // no listener: saved only
    std::vector<int> heard;
    auto token = GuideManager::Instance()->guideChangeEvent.Add([&](int step) {
        heard.push_back(step);
        // The user data must already hold the new step when the event fires, so the setter stores
        // first and announces second.
        EXPECT_EQ(Client().UserData().GuideStep, step);
    });
    GuideManager::Instance()->SetGuideStep(GuideManager::Step::BuyFishFinish);
    GuideManager::Instance()->SetGuideStep(GuideManager::Step::BuyFishFinish);
    // The step set before the listener was added is not heard, and setting the same step twice is
    // announced twice: the setter does not filter out repeats.
    EXPECT_EQ(heard, (std::vector<int>{2, 2}));
    token.Reset();
    // No PlayerPrefs::Save() comes before this restart, so the step survives only if it was
    // flushed along the way.
    Restart();
    BootAll();
    EXPECT_EQ(GuideManager::Instance()->GetCurStep(), GuideManager::Step::BuyFishFinish);
}

TEST_F(GuideTest, FlagsAreSetOnlyByTheTextOne) {
    BootAll();
    auto* guide = GuideManager::Instance();
    EXPECT_FALSE(guide->GetGuideEvent(GuideManager::GuideEvent::GuideToGame));
    guide->SetGuideEvent(GuideManager::GuideEvent::GuideToGame, "true");
    EXPECT_FALSE(guide->GetGuideEvent(GuideManager::GuideEvent::GuideToGame));
    guide->SetGuideEvent(GuideManager::GuideEvent::GuideToGame, "1");
    EXPECT_TRUE(guide->GetGuideEvent(GuideManager::GuideEvent::GuideToGame));
    // Here the case flushes by itself, so it does not show that setting a flag reaches the store's
    // saved state without a save.
    engine::PlayerPrefs::Save();
    Restart();
    BootAll();
    EXPECT_TRUE(GuideManager::Instance()->GetGuideEvent(GuideManager::GuideEvent::GuideToGame));
}

TEST_F(GuideTest, SoundSwitchesStartOnAndMusicOffFadesTheLegacyPlayer) {
    auto* setting = SolitaireReefholm::DataSetting::Instance();
    // No setter has run yet: fetching the instance is enough to write the default record into the
    // emptied store.
    EXPECT_EQ(engine::PlayerPrefs::GetString("DataSettingSave", ""),
              R"({"sound":true,"music":true,"notification":true})");
    EXPECT_TRUE(setting->GetGameSound() && setting->GetMusic() && setting->GetNotification());
    setting->SetMusic(false);  // no legacy player in the scene: only saved
    engine::GameObject* go = engine::GameObject::Create("GameMusic");
    auto* source = go->AddComponent<engine::AudioSource>();
    go->AddComponent<KelvaraGame::GameMusic>()->music = source;
    source->volume = 1;
    setting->SetMusic(true);
    EXPECT_EQ(source->volume, 1.0f);
    setting->SetMusic(false);
    // No frame is stepped after the call, so the volume must drop inside SetMusic() itself;
    // waiting for silence would need frames.
    EXPECT_LT(source->volume, 1.0f);  // its fade-out has begun
    EXPECT_NE(engine::PlayerPrefs::GetString("DataSettingSave", "").find("\"music\":false"),
              std::string::npos);
    setting->SetNotification(false);
    Restart();
    EXPECT_FALSE(SolitaireReefholm::DataSetting::Instance()->GetNotification());
}

TEST_F(GuideTest, StatisticsCountDistinctLevelsAndEveryStart) {
    auto* stats = DataStatistics::Instance();
    EXPECT_EQ(stats->roundOrder(), 0);
    EXPECT_EQ(stats->playTimes(), 0);
    EXPECT_EQ(stats->lastPlayLevelId(), -1);
    EXPECT_GT(stats->dataSave.firstLoginTimestamp, 1600000000);
    EXPECT_TRUE(GameSaveData::Exist("DataStatistics"));
    std::vector<int> progress;
    DataStatistics::Hooks hooks = DataStatistics::HooksSeam::Get();
    hooks.SendUserPropsSet = [&](const std::string& key, int value, const std::string&) {
        EXPECT_EQ(key, "game_progress");
        progress.push_back(value);
    };
    DataStatistics::HooksSeam::Install(hooks);
    Messenger::Broadcast<int, KelvaraGame::Define::LevelType>(KelvaraGame::EventDefine::START_GAME, 7,
                                                              NORMAL);
    Messenger::Broadcast<int, KelvaraGame::Define::LevelType>(KelvaraGame::EventDefine::START_GAME, 7,
                                                              NORMAL);
    // Level 7 started twice gives one round but two plays, and the progress property goes out
    // once, when the round order rises from 0 to 1.
    EXPECT_EQ(stats->roundOrder(), 1);
    EXPECT_EQ(stats->playTimes(), 2);
    EXPECT_EQ(progress, std::vector<int>{1});
    Messenger::Broadcast<int, KelvaraGame::Define::LevelType>(KelvaraGame::EventDefine::START_GAME, 7, DAILY);
    EXPECT_EQ(stats->lastPlayLevelType(), DAILY);
    Messenger::Broadcast<int, KelvaraGame::Define::LevelType>(KelvaraGame::EventDefine::START_GAME, 7,
                                                              NORMAL);
    // A daily game between two normal starts of level 7 does not make level 7 count again.
    EXPECT_EQ(stats->roundOrder(), 1);
    Messenger::Broadcast<int, KelvaraGame::Define::LevelType>(KelvaraGame::EventDefine::START_GAME, 8,
                                                              NORMAL);
    EXPECT_EQ(stats->roundOrder(), 2);
    const int64_t first = stats->dataSave.firstLoginTimestamp;
    Restart();
    auto* again = DataStatistics::Instance();
    EXPECT_EQ(again->roundOrder(), 2);
    // Five broadcasts in all: level 7 three times as normal and once as daily, then level 8.
    EXPECT_EQ(again->playTimes(), 5);
    EXPECT_EQ(again->dataSave.firstLoginTimestamp, first);
}

TEST_F(GuideTest, StatisticsKeepSixtyFourBitTimeStamps) {
    // 2040-01-01: past the 32-bit range of seconds.
    engine::ManualWallClock clock(2208988800, 0);
    // The manual clock has to be in place before the first Instance(), which takes the stamps.
    auto* stats = DataStatistics::Instance();
    EXPECT_EQ(stats->dataSave.firstLoginTimestamp, 2208988800);
    EXPECT_EQ(stats->todayTimestamp, 2208988800);
    Messenger::Broadcast<int, KelvaraGame::Define::LevelType>(KelvaraGame::EventDefine::START_GAME, 1,
                                                              NORMAL);
    Restart();
    // Cut to 32 bits, the stamp would come back as 2208988800 - 4294967296 = -2085978496.
    EXPECT_EQ(DataStatistics::Instance()->dataSave.lastLoginTimestamp, 2208988800);
    EXPECT_EQ(DataStatistics::Instance()->dataSave.firstLoginTimestamp, 2208988800);
}

TEST_F(GuideTest, TheTestPanelsOrderRestartsARunningGame) {
    auto* stats = DataStatistics::Instance();
    int restarts = 0;
    bool gaming = false;
    DataStatistics::Hooks hooks = DataStatistics::HooksSeam::Get();
    hooks.IsGaming = [&] { return gaming; };
    hooks.RestartRunningGame = [&] { ++restarts; };
    DataStatistics::HooksSeam::Install(hooks);
    stats->TestToolSetOrder(40, 12);
    EXPECT_EQ(restarts, 0);
    gaming = true;
    stats->TestToolSetOrder(41, 13);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(stats->lastPlayLevelId(), 41);
    EXPECT_EQ(stats->roundOrder(), 13);
}

}  // namespace
