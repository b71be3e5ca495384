// Pictures of the result window for a person to look at: while it counts the fish into
// coins, with its buttons alive, and as the collected star flies home. Written only when
// TIDEMOOR_SHOTS names a folder, at a phone's 540x960 and a desktop's 1280x720:
//   TIDEMOOR_SHOTS=/tmp/shots build/dev/screens_tests --gtest_filter='ResultShots*'
#include <cstdlib>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Graphic.h"
#include "tests/screens/ResultSupport.h"

namespace {

class ResultShotsTest : public ResultTest {
protected:
    void TearDown() override {
        ResultTest::TearDown();
        engine::Engine::Get().Init(engine::EngineConfig{.headless = true});
    }
};

TEST_F(ResultShotsTest, the_result_window_counting_awake_and_collected) {
    const char* folder = std::getenv("TIDEMOOR_SHOTS");
    if (!folder || !*folder) GTEST_SKIP() << "TIDEMOOR_SHOTS names no folder";
    std::filesystem::create_directories(folder);
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 720}}) {
        engine::EngineConfig config;
        config.windowWidth = w;
        config.windowHeight = h;
        config.screenshotPath = std::string(folder) + "/last.png";  // keeps each frame for the pictures
        auto owned = std::make_unique<engine::SdlBackend>(engine::SdlBackend::Mode::Surface);
        engine::SdlBackend* backend = owned.get();
        ASSERT_TRUE(engine::Engine::Get().Init(config, std::move(owned)));
        engine::PlayerPrefs::DeleteAll();
        SavePlayer({{24, 1}, {17, 1}, {12, 1}, {8, 1}, {5, 1}, {1, 1}});
        SaveTableOneCardFromWon();
        ASSERT_TRUE(Restart());
        ASSERT_TRUE(WinTheSavedTable());
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        auto shot = [&](const std::string& what) {
            EXPECT_TRUE(
                backend->SaveScreenshot(std::string(folder) + "/result-" + what + "-" + size + ".png"));
        };
        ASSERT_TRUE(FramesUntil([] { return Shown(eUi_resultWnd); }));
        Frames(60);
        shot("open");
        Frames(130);
        shot("counting");
        ASSERT_TRUE(FramesUntil([] { return Result()->ButtonsAlive(); }));
        Frames(30);
        shot("awake");
        Click(ResultButton("btnAck"));
        Frames(70);
        shot("collected");
        Frames(25);
        shot("star");
        ASSERT_TRUE(FramesUntil([] { return !Shown(eUi_resultWnd); }));
        Frames(10);
        shot("home");
    }
}

}  // namespace
