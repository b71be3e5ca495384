// The game's saves, assets and device overrides stay where players and scripts find them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/Options.h"
#include "engine/GameIdentity.h"
#include "engine/Paths.h"

namespace {

// Installs the game's identity and checks the data folder and the environment prefix derived from
// it, with XDG_DATA_HOME pointed at /data meanwhile and put back at the end.
TEST(IdentityTest, TheGameKeepsItsDataFolderAndEnvironmentNames) {
    const app::Options options;
    EXPECT_EQ(options.engine.identity.title, "Tidemoor");
    const char* oldXdg = getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the text getenv points to; afterwards oldXdg only
    // tells set from unset.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/data", 1);
    setenv("TIDEMOOR_GPU_MEMORY_MB", "512", 1);
    engine::GameIdentity::Install(options.engine.identity);
    EXPECT_EQ(engine::Paths::DefaultDataDir(), "/data/tidemoor");
    EXPECT_EQ(engine::GameIdentity::Current().Environment("GPU_MEMORY_MB"), "512");
    engine::GameIdentity::Install({});
    unsetenv("TIDEMOOR_GPU_MEMORY_MB");
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
