#pragma once
// What the screen benchmarks share: the engine drawing through SDL's software renderer into a
// memory surface, as a headless screenshot run draws it, and the whole game booted as a player
// starts it, over the record the benchmark saved.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Composition.h"
#include "engine/DrawingTypes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "engine/sdl/SdlBackend.h"
#include "framework/Messenger.h"
#include "framework/ScheduleManager.h"
#include "framework/Singleton.h"
#include "tests/common/Consent.h"

namespace screenbench {

// The engine on a w x h software surface, with its own empty data folder and the player's record
// userJson; false without SDL.
inline bool Start(const std::string& folder, const std::string& userJson, int w = 540, int h = 960) {
    engine::Log::SetFilter(engine::LogLevel::Error);
    const std::string dir = (std::filesystem::temp_directory_path() / folder).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Paths::SetDataDir(dir);
    engine::EngineConfig config;
    config.windowWidth = w;
    config.windowHeight = h;
    if (!engine::Engine::Get().Init(config,
                                    std::make_unique<engine::SdlBackend>(engine::SdlBackend::Mode::Surface)))
        return false;
    engine::RegisterDrawingTypes();
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetString("UserData", userJson);
    engine::PlayerPrefs::Save();
    return true;
}

// What the last run in this process left is gone: no scene, no managers, no listeners, no
// tasks or tweens, the clocks at zero.
inline void ForgetRun() {
    engine::TimedTasks::Reset();
    engine::Tweens::Reset();
    engine::Flows::Reset();
    engine::Scene::Current().Clear();
    singleton_detail::ResetAll();
    Messenger::Cleanup();
    ScheduleManager::ApplicationIsQuitting = false;
    engine::Time::Reset();
}

// A new run: the last one forgotten, the first scene booted and handed over to its first window.
inline bool Boot() {
    ForgetRun();
    app::BuildFirstScene(app::Options{});
    auto* boot = engine::Scene::Current().FindComponent<ScheduleManager>();
    if (!boot) return false;
    for (int i = 0; i < 600 && !boot->inited() && !boot->bootFailed(); ++i)
        engine::Engine::Get().StepFrame(1.0 / 60);
    if (!boot->inited()) return false;
    engine::Engine::Get().StepFrames(120, 1.0 / 60);
    consent::Answer();  // a first start's question, over every screen
    return true;
}

}  // namespace screenbench
