#pragma once
// Caustics on a mesh below a water surface (its parent): the frames turn over at fps, and the
// material learns the surface's height and how deep the light reaches below it.
#include <memory>
#include <vector>

#include "aquarium/PostEffectBase.h"
#include "engine/Component.h"
#include "engine/Task.h"

namespace engine {
class MeshRenderer;
}

class Caustics : public engine::Component {
public:
    const char* TypeName() const override { return "Caustics"; }

    float fps = 9;
    std::vector<std::shared_ptr<engine::Texture>> frames;
    float maxCausticDepth = 5;
    float waterLevel = 0;
    bool overrideWaterLevel = false;

    void NextFrame();
    int frameIndex() const { return mFrameIndex; }
    const EffectMaterial& material() const { return mMaterial; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Task<> TurnFrames();
    EffectMaterial mMaterial{nullptr};
    engine::MeshRenderer* mRenderer = nullptr;
    int mFrameIndex = 0;
};
