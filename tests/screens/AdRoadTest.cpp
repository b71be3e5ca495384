// The road of a player through the game's ads: the consent question first, answered on its
// dialog, then the gate and the settings from a real server, then the home screen's free coins
// for a video played by a stand-in network, paid exactly once whatever happens to the window
// or the game meanwhile.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/WebRequest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/FlyItem.h"
#include "framework/UIManager.h"
#include "platform/CallLog.h"
#include "platform/Hosts.h"
#include "screens/game/MainWnd.h"
#include "solitaire/TableServices.h"
#include "tests/common/Consent.h"
#include "tests/common/GameBoot.h"
#include "tests/common/GameTest.h"
#include "tests/common/StandInAds.h"
#include "tests/common/TestServer.h"

namespace {

using KelvaraSDK::AdBase;

// A player past the guide, on the home screen.
constexpr const char* kPlayer =
    R"({"GuideStep":999,"isGetLevelUpReward":1,"isShowNewPlayerWnd":0,"Coin":100.0,"Level":3})";

std::string ShippedTable() {
    std::ifstream in(engine::Paths::ResolveAsset(platform::Network::kShippedSettings), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AdRoadTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        server = std::make_unique<testserver::TestServer>();
        server->Serve("/watch/cat.php", R"({"is_hit":0,"is_teu":0})");
        server->Serve(TablePath(), ShippedTable());
        platform::Hosts::SetGateHostForTest(server->base());
        platform::Hosts::SetAssetHostForTest(server->base());
        engine::PlayerPrefs::SetString("UserData", kPlayer);
    }
    void TearDown() override {
        engine::WebRequest::CancelAll();
        platform::Hosts::SetGateHostForTest("");
        platform::Hosts::SetAssetHostForTest("");
        GameTest::TearDown();
        server.reset();
    }
    static std::string TablePath() {
        return "/kelvara/unity_remote_config/" + platform::Hosts::BundleId() + ".csv";
    }

    // A new install boots, nothing goes out while the consent question waits, the player
    // answers it, and the game steps until a video can start.
    void BootAndAnswer(bool consent) {
        const size_t before = server->requests().size();
        testboot::Boot({}, 120, testboot::Consent::leaveOpen);
        Frames(120);
        EXPECT_EQ(server->requests().size(), before) << "nothing is asked before the consent answer";
        ASSERT_NE(consent::Open(), nullptr) << "a new install is asked first";
        ASSERT_TRUE(consent::Answer(consent));
        WaitForVideo();
    }
    // The player's answer reached every analytics service in this run.
    static void ExpectAnalyticsConsent(bool given) {
        for (const char* service : {"event_analytics", "attribution", "game_analytics"}) {
            const auto calls = platform::CallLog::Of(service, "SetConsent");
            ASSERT_FALSE(calls.empty()) << service;
            EXPECT_EQ(calls.back().args["given"].get<bool>(), given) << service;
        }
    }
    // The gate and the settings table come from the server, once a run, and a video can start.
    void WaitForVideo() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!standinads::Sdk().canWatchVideo() && std::chrono::steady_clock::now() < end) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(standinads::Sdk().canWatchVideo());
        Frames(10);  // the providers after the first, one per frame
        EXPECT_EQ(server->hits("/watch/cat.php"), gateHits + 1);
        EXPECT_EQ(server->hits(TablePath()), tableHits + 1);
        standinads::Hold();
    }
    // A new run over what the last one saved (or, after a kill, over what reached the file).
    void Restart() {
        EndGameRun();
        standinads::ForgetRun();
        Fresh();
        InstallQuietPlayer();
        CountHits();
    }
    // The server's answers so far, before a run starts.
    void CountHits() {
        gateHits = server->hits("/watch/cat.php");
        tableHits = server->hits(TablePath());
    }

    static ClientManager& Client() { return *ClientManager::Instance(); }
    static MainWnd& Home() { return *UIManager::Instance()->GetWnd<MainWnd>(eUi_mainWnd); }
    static int Reward() { return DataManager::Instance()->GetMiscInfo().watchADInLobby; }
    static double Coins() { return Client().UserData().Coin; }
    static int Watched() { return Client().AdsMethodsData().HomeFreeCoin.num; }
    // The free-coins button, pressed where it is drawn.
    static void PressFreeCoins() {
        Home().ShowBtnAD();
        engine::Button* button = Home().btnAD.get();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << "the offer shows once a video can start";
        const engine::Vec3 at = button->transform()->position();
        engine::Input::ClickAtCanvas({at.x, at.y});
        Frames(1);
        ASSERT_TRUE(standinads::Showing());
    }

    std::unique_ptr<testserver::TestServer> server;
    size_t gateHits = 0, tableHits = 0;
};

TEST_F(AdRoadTest, the_free_coins_video_pays_once_also_after_its_window_closed_and_for_a_second_report) {
    BootAndAnswer(true);
    ExpectAnalyticsConsent(true);
    const double coins = Coins();
    ASSERT_GT(Reward(), 0);

    PressFreeCoins();
    EXPECT_FALSE(Home().btnAD->gameObject()->activeSelf() && standinads::Sdk().canWatchVideo())
        << "no second video while one shows";
    standinads::Finish();
    EXPECT_DOUBLE_EQ(Coins(), coins + Reward());
    EXPECT_EQ(Watched(), 1);
    standinads::ReportAgain(AdBase::rewardvideo_finished);  // a second report
    Frames(2);
    EXPECT_DOUBLE_EQ(Coins(), coins + Reward());
    EXPECT_EQ(Watched(), 1);

    // The window closes while the video plays: the coins still come, once.
    PressFreeCoins();
    UIManager::Instance()->HideWnd(eUi_mainWnd);
    Frames(30);
    standinads::Finish();
    EXPECT_DOUBLE_EQ(Coins(), coins + 2 * Reward());
    EXPECT_EQ(Watched(), 2);

    // Closed before its end: nothing.
    UIManager::Instance()->ShowWnd(eUi_mainWnd);
    Frames(30);
    PressFreeCoins();
    standinads::Finish(false);
    EXPECT_DOUBLE_EQ(Coins(), coins + 2 * Reward());
    EXPECT_EQ(Watched(), 2);
}

TEST_F(AdRoadTest, a_game_killed_during_the_video_pays_nothing_and_one_killed_after_its_report_pays_once) {
    BootAndAnswer(true);
    const double coins = Coins();
    PressFreeCoins();
    engine::PlayerPrefs::SimulateKill();
    Restart();
    testboot::Boot();
    EXPECT_DOUBLE_EQ(Coins(), coins) << "killed during the video";
    EXPECT_EQ(Watched(), 0);

    // The report came and the coins fly: a kill now keeps the coins and the counter together.
    Restart();
    testboot::Boot();
    EXPECT_EQ(consent::Open(), nullptr) << "the kept answer is not asked again";
    WaitForVideo();
    PressFreeCoins();
    standinads::Finish();
    engine::PlayerPrefs::SimulateKill();
    Restart();
    testboot::Boot();
    EXPECT_DOUBLE_EQ(Coins(), coins + Reward());
    EXPECT_EQ(Watched(), 1);
}

TEST_F(AdRoadTest, with_consent_refused_every_request_is_non_personalised) {
    BootAndAnswer(false);
    ExpectAnalyticsConsent(false);
    auto requests = [] { return platform::CallLog::Of(platform::google::Network().service(), "load"); };
    ASSERT_FALSE(requests().empty());
    PressFreeCoins();
    standinads::Finish();
    for (const auto& call : requests())
        EXPECT_EQ(call.args["extras"].value("npa", ""), "1") << call.args.dump();

    // The next start keeps the refusal without asking again.
    Restart();
    testboot::Boot({}, 120, testboot::Consent::leaveOpen);
    EXPECT_EQ(consent::Open(), nullptr);
    WaitForVideo();
    ASSERT_FALSE(requests().empty());
    for (const auto& call : requests())
        EXPECT_EQ(call.args["extras"].value("npa", ""), "1") << call.args.dump();
}

}  // namespace
