#pragma once
// The tank's backdrop when pixels are filled on the CPU: the picture, the floor's caustics and
// the distortion change only at the water's beat, so they are drawn together into a picture
// kept between beats (composed again as soon as anything in it moves: a zoom, a new tank, the
// next caustic frame), and every other frame copies it. The plane and the floor under the next
// caustic frame are drawn ahead, on a quiet frame between beats, so a beat pays for the
// distortion alone. The fish and decorations then go over
// it undistorted: sending the whole image through the distortion every frame is the cost
// software cannot carry. On a GPU it draws nothing; the plane, the floor and the distortion
// draw as they always have.
#include <memory>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Renderer.h"

namespace engine {
class MeshRenderer;
}
class WaterCauticsPostEffect;

class WaterBackdrop : public engine::Renderer {
public:
    const char* TypeName() const override { return "WaterBackdrop"; }

    // Whether a backdrop draws the plane, its floor and the distortion this frame.
    static bool Carries();
    void Draw(engine::RenderContext& ctx) override;
    // How many times the picture was composed, and how many of those found their layer drawn ahead.
    int composed() const { return mComposed; }
    int composedAhead() const { return mAhead; }

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    using TextureAt = std::pair<const engine::Texture*, uint64_t>;
    // What the plane and its floor draw, before the distortion.
    struct Layer {
        std::vector<engine::DrawVertex> vertices;
        std::vector<TextureAt> textures;
        std::vector<float> clear;  // the camera's background under them
        bool operator==(const Layer& o) const;
    };
    // Everything the kept picture is made of.
    struct Look {
        Layer layer;
        std::vector<float> water;  // the distortion's state, empty when it is off
        TextureAt noise{nullptr, 0};
        bool operator==(const Look& o) const {
            return layer == o.layer && water == o.water && noise == o.noise;
        }
    };
    void FindLayers();
    void Hand(bool toBackdrop);
    Layer LayerNow(engine::RenderContext& ctx);
    Look LookNow(engine::RenderContext& ctx, engine::Vec2 size);
    void DrawLayer(engine::RenderContext& ctx, engine::Texture* into);
    void DrawAhead(engine::RenderContext& ctx, int w, int h);

    engine::MeshRenderer* mPlane = nullptr;
    engine::MeshRenderer* mFloor = nullptr;
    WaterCauticsPostEffect* mLight = nullptr;
    engine::DrawList mProbe;
    Look mLook;
    std::shared_ptr<engine::Texture> mLayer, mPicture, mNextLayer;
    Layer mNextLook;        // what mNextLayer holds
    bool mHasNext = false;  // and whether it holds it yet
    engine::Texture* mShown = nullptr;
    int mComposed = 0, mAhead = 0;
    static inline WaterBackdrop* sCurrent = nullptr;
};
