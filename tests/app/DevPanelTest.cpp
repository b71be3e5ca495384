// The developer panel in the whole game: made hidden by the start-up under the tank, opened by
// the back-quote key over the home screen in a developer run, and never by a player's run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/Options.h"
#include "devtools/TestToolManager.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/sdl/SdlBackend.h"
#include "tests/common/GameBoot.h"
#include "tests/common/GameTest.h"

namespace {

// Boots the whole game over a save written just beforehand, sends the back-quote key through the
// engine's input queue and asks the TestToolManager singleton whether the panel is shown. The save
// must be in PlayerPrefs before the boot, since the start-up works from it. Both bodies compile
// only with TIDEMOOR_DEV_TOOLS defined; other builds report a skip.
class DevPanelTest : public GameTest {
protected:
    // A frame is stepped after each queued event, so the game meets the press and the release in
    // separate frames and the key is not left held.
    static void PressBackQuote() {
        engine::Input::QueueKey(engine::Key::BackQuote, true);
        engine::Engine::Get().StepFrames(1);
        engine::Input::QueueKey(engine::Key::BackQuote, false);
        engine::Engine::Get().StepFrames(1);
    }
};

TEST_F(DevPanelTest, BackQuoteOpensThePanelOnlyInADeveloperRun) {
#ifdef TIDEMOOR_DEV_TOOLS
    engine::PlayerPrefs::SetString("UserData", R"({"GuideStep":999,"isGetLevelUpReward":1})");
    app::Options player;
    testboot::Boot(player);
    TestToolManager* tools = TestToolManager::Instance();
    ASSERT_NE(tools->panel(), nullptr) << "made by the start-up";
    EXPECT_FALSE(tools->isShown());
    PressBackQuote();
    EXPECT_FALSE(tools->isShown()) << "a player's run has no developer keys";
#else
    GTEST_SKIP() << "a developer build only";
#endif
}

TEST_F(DevPanelTest, InADeveloperRunBackQuoteOpensItOverTheHomeScreen) {
#ifdef TIDEMOOR_DEV_TOOLS
    engine::PlayerPrefs::SetString("UserData", R"({"GuideStep":999,"isGetLevelUpReward":1,"Coin":1234})");
    // TIDEMOOR_SHOTS names a folder: the panel is drawn there as a developer sees it.
    const char* folder = std::getenv("TIDEMOOR_SHOTS");
    if (folder && *folder) {
        engine::EngineConfig config;
        config.windowWidth = 540;
        config.windowHeight = 960;
        config.screenshotPath = std::string(folder) + "/unused.png";
        ASSERT_TRUE(engine::Engine::Get().Init(
            config, std::make_unique<engine::SdlBackend>(engine::SdlBackend::Mode::Surface)));
    }
    app::Options dev;
    // ParseOptions answers a value only when it refuses the arguments, so false here means they
    // were accepted.
    ASSERT_FALSE(app::ParseOptions({"--dev"}, dev));
    testboot::Boot(dev);
    TestToolManager* tools = TestToolManager::Instance();
    PressBackQuote();
    ASSERT_TRUE(tools->isShown());
    // 1e300 is far beyond what the tool takes, so it answers with its range. The ends follow from
    // the 1234 coins saved above: 0 - 1234 = -1234 and 1000000000 - 1234 = 999998766.
    tools->RunTool("AddCoin", "1e300");
    EXPECT_EQ(tools->message(), "AddCoin: -1234 to 999998766");
    if (folder && *folder) {
        engine::Engine::Get().StepFrames(2);
        engine::Engine::Get().backend()->SaveScreenshot(std::string(folder) +
                                                        "/devtools_panel_home-540x960.png");
        // The engine is one shared instance, so it goes back to headless for whatever test runs
        // next.
        engine::Engine::Get().Init(engine::EngineConfig{.headless = true});
    }
#else
    GTEST_SKIP() << "a developer build only";
#endif
}

}  // namespace
