#pragma once
// The framework tests' fixture: every case starts from an empty scene, fresh
// singletons, an empty bus and frame 0.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Application.h"
#include "engine/DrawingTypes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "framework/Messenger.h"
#include "framework/ScheduleManager.h"
#include "framework/Singleton.h"
#include "framework/UIManager.h"
#include "platform/Later.h"
#include "tests/engine/TestSupport.h"

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Fresh();
        InstallQuietPlayer();
    }
    void TearDown() override {
        engine::Scene::Current().Clear();
        Fresh();
        UIManager::PlayerSeam::Uninstall();
    }
    // The window manager's view of the player, as app/ installs it, for a player past the
    // first start who has had the returning-player gift. A case about the login installs its own.
    static void InstallQuietPlayer() {
        UIManager::PlayerHooks h;
        h.isFirstStart = [] { return false; };
        h.isShowNewPlayerWnd = [] { return false; };
        h.greetingSwitch = [] { return true; };
        h.afterConsent = [](std::function<void()> step) { step(); };
        h.isGetLevelUpReward = [] { return true; };
        h.setGetLevelUpReward = [] {};
        h.ownedUnlocks = [] { return std::vector<UIManager::OwnedUnlock>{}; };
        h.currentLevel = [] { return 1; };
        h.applyReturningLevel = [](int) {};
        UIManager::PlayerSeam::Install(h);
    }
    static void Fresh() {
        engine::TimedTasks::Reset();
        engine::Tweens::Reset();
        engine::Flows::Reset();
        platform::ResetStandInsForTest();
        engine::Scene::Current().Clear();
        singleton_detail::ResetAll();
        Messenger::Cleanup();
        ScheduleManager::ApplicationIsQuitting = false;
        engine::Time::Reset();
        engine::Application::ResetStateForTest();
        engine::Log::SetFilter(engine::LogLevel::Debug);
        engine::RegisterDrawingTypes();  // templates name the engine's components
    }
    // Frames of 1/60 s.
    static void Frames(int n, double dt = 1.0 / 60.0) { engine::Engine::Get().StepFrames(n, dt); }
    // About `seconds` as a resting window lives them: a 1/60 s frame while the engine has one
    // due, else one frame at the time it asked for, and no frame at all when it asks for none
    // (so a screen that forgets its next wake shows stale). passed(dt) hears every stretch of
    // time, frames or not, so a test's wall clock keeps pace. Answers the frames stepped.
    static int Rest(double seconds, const std::function<void(double)>& passed = {}) {
        constexpr double frame = 1.0 / 60.0;
        engine::Engine& e = engine::Engine::Get();
        int frames = 0;
        for (double left = seconds; left > 1e-9;) {
            const double due = e.SecondsUntilDue();
            const double dt = due <= frame ? frame : due;
            if (dt > left + 1e-9) {
                if (passed) passed(left);
                break;
            }
            if (passed) passed(dt);
            e.StepFrame(dt);
            ++frames;
            left -= dt;
        }
        return frames;
    }
};
