#pragma once
// The tank's backdrop when pixels are filled on the CPU: the picture, the floor's caustics and
// the distortion change only at the water's beat, so they are drawn together into a picture
// kept between beats (composed again as soon as anything in it moves: a zoom, a new tank, the
// next caustic frame), and every other frame copies it. The next beat's picture (the plane, the
// floor under the next caustic frame, the distortion at the next beat's time) is drawn ahead,
// a share on each quiet frame between beats, so a beat only swaps it in when nothing else
// moved. The fish and decorations then go over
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
    // The next beat's picture, drawn a share at a time on the quiet frames before it: every
    // draw it makes, in order, played out over those frames into its own two targets.
    struct Ahead {
        Look look;  // what it will show
        engine::DrawList work;
        std::vector<std::shared_ptr<const void>> holds;  // what the draws name stays alive
        size_t command = 0;                              // how far the play has come
        uint32_t index = 0;
        float cost = 0;                     // what is left to draw, in pixels
        engine::Texture* target = nullptr;  // where the play left off
        bool distorted = false;
        int width = 0, height = 0;
    };
    void FindLayers();
    void Hand(bool toBackdrop);
    Layer LayerNow(engine::RenderContext& ctx);
    Look LookNow(engine::RenderContext& ctx, engine::Vec2 size, float time);
    void DrawLayer(engine::RenderContext& ctx, engine::Texture* into, const Layer& layer);
    // The look of the next beat, when it is known.
    bool NextLook(engine::RenderContext& ctx, engine::Vec2 size, Look* out);
    void PlanAhead(engine::RenderContext& ctx, Look look, int w, int h);
    // Plays the plan on until it has drawn at least `cost` pixels (all of it when negative).
    void PlayAhead(engine::DrawList& list, float cost);

    engine::MeshRenderer* mPlane = nullptr;
    engine::MeshRenderer* mFloor = nullptr;
    WaterCauticsPostEffect* mLight = nullptr;
    engine::DrawList mProbe;
    Look mLook;
    std::shared_ptr<engine::Texture> mLayer, mPicture, mNextLayer, mNextPicture;
    std::unique_ptr<Ahead> mAheadPlan;
    std::vector<uint32_t> mRebased;
    engine::Texture* mShown = nullptr;
    int mComposed = 0, mAhead = 0;
    static inline WaterBackdrop* sCurrent = nullptr;
};
