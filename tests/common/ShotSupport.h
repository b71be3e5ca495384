#pragma once
// Pictures drawn offscreen as a player would see them, at the parameter's size, written only
// when TIDEMOOR_SHOTS names a folder: Shots<Fixture> adds that to a screen test's fixture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/sdl/SdlBackend.h"

struct ShotSize {
    int w, h;
};

template <class Fixture>
class Shots : public Fixture, public ::testing::WithParamInterface<ShotSize> {
protected:
    void SetUp() override {
        const char* folder = std::getenv("TIDEMOOR_SHOTS");
        if (!folder || !*folder) GTEST_SKIP() << "TIDEMOOR_SHOTS names no folder";
        mFolder = folder;
        std::filesystem::create_directories(mFolder);
        Fixture::SetUp();
        engine::EngineConfig config;
        config.windowWidth = this->GetParam().w;
        config.windowHeight = this->GetParam().h;
        config.screenshotPath = (std::filesystem::path(mFolder) / "unused.png").string();
        ASSERT_TRUE(engine::Engine::Get().Init(
            config, std::make_unique<engine::SdlBackend>(engine::SdlBackend::Mode::Surface)));
    }
    void TearDown() override {
        if (mFolder.empty()) return;
        Fixture::TearDown();
        engine::Engine::Get().Init(engine::EngineConfig{.headless = true});
    }
    void Shot(const std::string& name) {
        const std::string size =
            std::to_string(this->GetParam().w) + "x" + std::to_string(this->GetParam().h);
        const std::string file = (std::filesystem::path(mFolder) / (name + "-" + size + ".png")).string();
        EXPECT_TRUE(engine::Engine::Get().backend()->SaveScreenshot(file)) << file;
    }
    std::string mFolder;
};
