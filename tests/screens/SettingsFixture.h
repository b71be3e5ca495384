#pragma once
// The settings lane's screen tests: the real first scene, booted headless over records a case
// writes first, and a pointer that presses a window's parts where they are drawn. With the
// environment variable TIDEMOOR_SHOTS naming a folder, Shot() also writes what is on screen
// there as a PNG, at the window size TIDEMOOR_SHOTS_SIZE gives ("1280x720"; 540x960 without it).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Composition.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "engine/sdl/SdlBackend.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/TableServices.h"
#include "tests/common/GameBoot.h"
#include "tests/framework/FrameworkTest.h"

class SettingsFixture : public FrameworkTest {
protected:
    // Past the guide's start, the returning-player migration done: the home screen opens.
    static constexpr const char* kHomePlayer =
        R"({"GuideStep":999,"isGetLevelUpReward":1,"Coin":500.0,"Level":3,"FishFoodNum":4})";

    void SetUp() override {
        FrameworkTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        engine::Tweens::Reset();
        SolitaireReefholm::TableSeam::Uninstall();
        engine::Scene::Current().Clear();
        if (mShooting) engine::Engine::Get().Init(engine::EngineConfig{.headless = true});
        FrameworkTest::TearDown();
    }

    // Boots the first scene over what the store holds and waits for the first window.
    void Boot() { testboot::Boot(); }
    // Renders into a software surface from now on, when shots are asked for.
    void Shoot() {
        const char* folder = std::getenv("TIDEMOOR_SHOTS");
        if (!folder) return;
        int w = 540, h = 960;
        if (const char* size = std::getenv("TIDEMOOR_SHOTS_SIZE")) std::sscanf(size, "%dx%d", &w, &h);
        engine::EngineConfig config;
        config.windowWidth = w;
        config.windowHeight = h;
        config.screenshotPath = std::string(folder) + "/last-frame.png";  // keeps every frame for Shot()
        auto surface = std::make_unique<engine::SdlBackend>(engine::SdlBackend::Mode::Surface);
        mBackend = surface.get();
        mShooting = engine::Engine::Get().Init(config, std::move(surface));
        mShotSize = std::to_string(w) + "x" + std::to_string(h);
    }
    // Writes what is on screen as TIDEMOOR_SHOTS/<name>-<size>.png.
    void Shot(const std::string& name) {
        const char* folder = std::getenv("TIDEMOOR_SHOTS");
        if (!folder || !mShooting) return;
        Frames(1);
        mBackend->SaveScreenshot(std::string(folder) + "/" + name + "-" + mShotSize + ".png");
    }

    static UIManager& Ui() { return *UIManager::Instance(); }
    static bool Shown(eUi ui) { return Ui().SetWnd(ui) != nullptr; }
    template <class T>
    static T* Wnd(eUi ui) {
        return Ui().GetWnd<T>(ui);
    }
    // Presses the object at path under the window, through the pointer, where it is drawn.
    static void Press(eUi ui, const std::string& path, int frames = 1) {
        WndBase* wnd = Ui().GetWnd(ui);
        ASSERT_NE(wnd, nullptr);
        engine::GameObject* go = wnd->gameObject()->FindChild(path);
        ASSERT_NE(go, nullptr) << path;
        PressObject(go, frames);
    }
    static void PressObject(engine::GameObject* go, int frames = 1) {
        const engine::Vec3 at = go->transform()->position();
        engine::Input::ClickAtCanvas({at.x, at.y});
        Frames(frames);
    }
    // Waits for the card table to be dealt and settled.
    static SolitaireReefholm::GamePlayControl* SettledTable() {
        for (int i = 0; i < 900; ++i) {
            auto* ctrl = SolitaireReefholm::GamePlayControl::instance;
            if (ctrl && ctrl->IsSettled()) return ctrl;
            Frames(1);
        }
        return nullptr;
    }

private:
    engine::SdlBackend* mBackend = nullptr;
    bool mShooting = false;
    std::string mShotSize;
};
