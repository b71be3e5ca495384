#pragma once
// The SDK tests' fixture: every case starts from an empty scene, fresh singletons, an empty
// SDK bus, an empty preference store, frame 0 and the build's platform identity.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "platform/Identity.h"
#include "sdk/core/PubSub.h"
#include "tests/engine/TestSupport.h"

class SdkTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override {
        Fresh();
        platform::Identity::Set(platform::Identity::BuildDefault());
    }
    static void Fresh() {
        engine::TimedTasks::Reset();
        engine::Flows::Reset();
        engine::Scene::Current().Clear();
        engine::singleton_core::ResetAll();
        KelvaraSDK::PubSub::Cleanup();
        engine::PlayerPrefs::DeleteAll();
        engine::Time::Reset();
        engine::Log::SetFilter(engine::LogLevel::Debug);
    }
    // Frames of 1/60 s.
    static void Frames(int n, double dt = 1.0 / 60.0) { engine::Engine::Get().StepFrames(n, dt); }
};

// Every identity the game can run as, for the cases that must hold on each.
inline const auto kEveryPlatform =
    ::testing::Values(platform::Platform::Android, platform::Platform::IOS, platform::Platform::Desktop);

inline std::string PlatformCaseName(const ::testing::TestParamInfo<platform::Platform>& info) {
    return std::string(platform::Identity::Name(info.param));
}
