#pragma once
// Picks the backend for a configuration: headless (no window, no audio, draws counted)
// or SDL (a window; the software renderer when no GPU is there).
#include <memory>

#include "engine/Engine.h"

namespace engine {

std::unique_ptr<Backend> CreateBackend(const EngineConfig& config);

// The headless backend that also builds each frame's draw list, so draw calls are counted.
class CountingHeadlessBackend : public HeadlessBackend {
public:
    bool Init(const EngineConfig& config) override;
    void Render(Scene& scene) override;
    void Shutdown() override;
};

}  // namespace engine
