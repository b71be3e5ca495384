#pragma once
// The whole game started headless as a player starts it, over what the preference store holds,
// for the test programs that link the app.
#include <gtest/gtest.h>

#include "app/Composition.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "framework/ScheduleManager.h"
#include "tests/common/Consent.h"

namespace testboot {

// What the player does with the consent question a first start puts up.
enum class Consent { agree, refuse, leaveOpen };

// Builds the first scene and steps 1/60 s frames until the boot chain has finished or failed,
// then handOver frames more (the loading screen hands over to the first window), then answers
// the consent question if one is open. Answers the boot chain; null when the scene has none.
inline ScheduleManager* Run(const app::Options& options = {}, int handOver = 120,
                            Consent answer = Consent::agree) {
    app::BuildFirstScene(options);
    auto* boot = engine::Scene::Current().FindComponent<ScheduleManager>();
    if (!boot) return nullptr;
    for (int i = 0; i < 600 && !boot->inited() && !boot->bootFailed(); ++i)
        engine::Engine::Get().StepFrames(1);
    if (handOver > 0) engine::Engine::Get().StepFrames(handOver);
    if (answer != Consent::leaveOpen) consent::Answer(answer == Consent::agree);
    return boot;
}

// Run, and the case fails unless the boot chain finished.
inline void Boot(const app::Options& options = {}, int handOver = 120, Consent answer = Consent::agree) {
    ScheduleManager* boot = Run(options, handOver, answer);
    ASSERT_NE(boot, nullptr);
    ASSERT_TRUE(boot->inited());
}

}  // namespace testboot
