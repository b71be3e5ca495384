/*
 * Turns a configuration into one of three backend set-ups. The headless one sets the screen size,
 * input and silent audio before its base starts, and builds a draw list each frame for its count
 * of draw calls.
 */
#include "engine/BackendFactory.h"

#include "engine/Audio.h"
#include "engine/DrawList.h"
#include "engine/DrawingTypes.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/sdl/SdlBackend.h"

namespace engine {

std::unique_ptr<Backend> CreateBackend(const EngineConfig& config) {
    RegisterDrawingTypes();
    // Headless is tested first, so a screenshot path changes the choice only in a headless run.
    if (!config.headless) return std::make_unique<SdlBackend>(SdlBackend::Mode::Window);
    // A headless run that wants a screenshot draws into memory instead.
    if (!config.screenshotPath.empty()) return std::make_unique<SdlBackend>(SdlBackend::Mode::Surface);
    return std::make_unique<CountingHeadlessBackend>();
}

bool CountingHeadlessBackend::Init(const EngineConfig& config) {
    Screen::SetSize(config.windowWidth, config.windowHeight);
    Input::Install();
    RegisterDrawingTypes();
    Audio::Init(true);
    return HeadlessBackend::Init(config);
}

void CountingHeadlessBackend::Render(Scene& scene) {
    static DrawList list;
    Graphics::BuildFrame(list);
    AddDrawCalls(list.drawCalls());
    HeadlessBackend::Render(scene);
}

void CountingHeadlessBackend::Shutdown() {
    Audio::Shutdown();
    HeadlessBackend::Shutdown();
}

}  // namespace engine
