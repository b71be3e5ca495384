#pragma once
// Light caustics on the tank's floor: a mesh of tiles under the background plane that shows the
// next of its frames every mPlayTimer seconds. During a card game from the player's second
// level on the frames rest with the rest of the water.
#include <memory>
#include <vector>

#include "aquarium/PostEffectBase.h"
#include "engine/Component.h"

namespace engine {
class MeshRenderer;
}

class WaterCauticsPostEffect : public engine::Component {
public:
    const char* TypeName() const override { return "WaterCauticsPostEffect"; }
    static constexpr int kFrames = 60;

    std::vector<std::shared_ptr<engine::Texture>> CauticsTexs;
    float mPlayTimer = 0.11f;

    int index() const { return mIndex; }
    // The frame the floor shows at the next turn.
    std::shared_ptr<engine::Texture> nextFrame() const {
        return CauticsTexs.empty() ? nullptr : CauticsTexs[static_cast<size_t>(mIndex) % CauticsTexs.size()];
    }
    // How bright the light is, 0..1: a dark tank's floor catches little of it.
    void SetStrength(float strength);
    // The strength for a tank's picture: the mean brightness of its floor, the lower 62 %.
    static float StrengthFor(const engine::Texture& picture);
    const EffectMaterial& material() const { return mMat; }
    // Lays the floor's tiles out on the mesh: rows that shrink towards the back wall, between
    // the plane's bottom edge and the height floorTop (both in the plane's units), tiles square
    // in the world for a plane widthScale times as tall as it is wide.
    static void BuildFloorMesh(engine::MeshRenderer& renderer, float floorTop, float widthScale);
    engine::Color color{0.55f, 0.75f, 0.8f, 0.2f};  // the light at full strength

protected:
    void Start() override;
    void Update() override;

private:
    EffectMaterial mMat{nullptr};
    engine::MeshRenderer* mRenderer = nullptr;
    float mTimer = 0;
    int mIndex = 1;
};
