// The engine's start-up settings: the game's identity and the choice of backend.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "TestSupport.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameIdentity.h"
#include "engine/Paths.h"

using namespace engine;

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        const char* old = getenv(name);
        mSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it)
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

class EngineStartTest : public ::testing::Test {
protected:
    void TearDown() override {
        GameIdentity::Install({});
        Application::ResetDevice();
        Engine::Get().Init({.headless = true});
    }
};

TEST_F(EngineStartTest, WithoutABackendOnlyAHeadlessRunStarts) {
    enginetest::LogCapture log;
    EXPECT_FALSE(Engine::Get().Init({.headless = false}));
    EXPECT_TRUE(log.Contains("no backend"));
    EXPECT_EQ(Engine::Get().backend(), nullptr);
    EXPECT_TRUE(Engine::Get().Init({.headless = true}));
    ASSERT_NE(Engine::Get().backend(), nullptr);
    EXPECT_TRUE(Engine::Get().backend()->IsHeadless());
}

// XDG: a relative XDG_DATA_HOME is ignored, and without an absolute HOME there is no folder
// at all rather than one under wherever the game was started.
TEST_F(EngineStartTest, TheDataFolderFollowsTheXdgRule) {
    ScopedEnv env;
    GameIdentity::Install({.dataFolder = "zzgame"});
    env.Set("HOME", "/home/player");
    env.Set("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(Paths::DefaultDataDir(), "/home/player/.local/share/zzgame");
    env.Set("HOME", "");
    EXPECT_EQ(Paths::DefaultDataDir(), std::nullopt);
    env.Set("XDG_DATA_HOME", "/xdg");
    EXPECT_EQ(Paths::DefaultDataDir(), "/xdg/zzgame");
}

TEST_F(EngineStartTest, TheGamesIdentityNamesItsDataFolderAndEnvironment) {
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", "/somewhere");
    env.Set("ZZGAME_GPU_VENDOR", "0x10DE");
    env.Set("ZZGAME_GPU_MEMORY_MB", "2048");
    env.Set("OTHER_GPU_VENDOR", "0x8086");
    ASSERT_TRUE(Engine::Get().Init(
        {.identity = {.title = "Zz", .dataFolder = "zzgame", .envPrefix = "ZZGAME"}, .headless = true}));
    EXPECT_EQ(Paths::DefaultDataDir(), "/somewhere/zzgame");
    Application::ResetDevice();
    EXPECT_EQ(Application::Device().graphicsVendorId, 0x10DE);
    EXPECT_EQ(Application::Device().graphicsMemoryMB, 2048);

    // A game without a prefix reads no environment at all.
    GameIdentity::Install({.envPrefix = ""});
    Application::ResetDevice();
    EXPECT_EQ(Application::Device().graphicsVendorId, 0);
    EXPECT_FALSE(GameIdentity::Current().Environment("GPU_VENDOR"));
}

}  // namespace
