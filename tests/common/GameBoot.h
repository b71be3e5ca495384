#pragma once
// The whole game started headless as a player starts it, over what the preference store holds,
// for the test programs that link the app.
#include <gtest/gtest.h>

#include "app/Composition.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "framework/ScheduleManager.h"

namespace testboot {

// Builds the first scene and steps 1/60 s frames until the boot chain has finished or failed,
// then handOver frames more (the loading screen hands over to the first window). Answers the
// boot chain; null when the scene has none.
inline ScheduleManager* Run(const app::Options& options = {}, int handOver = 120) {
    app::BuildFirstScene(options);
    auto* boot = engine::Scene::Current().FindComponent<ScheduleManager>();
    if (!boot) return nullptr;
    for (int i = 0; i < 600 && !boot->inited() && !boot->bootFailed(); ++i)
        engine::Engine::Get().StepFrames(1);
    if (handOver > 0) engine::Engine::Get().StepFrames(handOver);
    return boot;
}

// Run, and the case fails unless the boot chain finished.
inline void Boot(const app::Options& options = {}, int handOver = 120) {
    ScheduleManager* boot = Run(options, handOver);
    ASSERT_NE(boot, nullptr);
    ASSERT_TRUE(boot->inited());
}

}  // namespace testboot
