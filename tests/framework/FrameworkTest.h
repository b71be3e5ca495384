#pragma once
// The framework tests' fixture: every case starts from an empty scene, fresh
// singletons, an empty bus and frame 0.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/DrawingTypes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "framework/Messenger.h"
#include "framework/ScheduleManager.h"
#include "framework/Singleton.h"
#include "tests/engine/TestSupport.h"

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override {
        engine::Scene::Current().Clear();
        Fresh();
    }
    static void Fresh() {
        engine::TimedTasks::Reset();
        engine::Flows::Reset();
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
};
