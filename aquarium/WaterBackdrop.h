#pragma once
// The tank's backdrop when pixels are filled on the CPU: the picture, the floor's caustics and
// the distortion change only at the water's beat, so they are drawn together into a picture
// kept between beats (composed again as soon as anything in it moves: a zoom, a new tank, the
// next caustic frame), and every other frame copies it. The fish and decorations then go over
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

class WaterBackdrop : public engine::Renderer {
public:
    const char* TypeName() const override { return "WaterBackdrop"; }

    // Whether a backdrop draws the plane, its floor and the distortion this frame.
    static bool Carries();
    void Draw(engine::RenderContext& ctx) override;
    // How many times the picture was composed.
    int composed() const { return mComposed; }

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // Everything the kept picture is made of.
    struct Look {
        std::vector<engine::DrawVertex> vertices;
        std::vector<std::pair<const engine::Texture*, uint64_t>> textures;
        std::vector<float> water;  // the distortion's state, empty when it is off
        bool operator==(const Look& o) const;
    };
    void FindLayers();
    void Hand(bool toBackdrop);
    Look LookNow(engine::RenderContext& ctx, engine::Vec2 size);

    engine::MeshRenderer* mPlane = nullptr;
    engine::MeshRenderer* mFloor = nullptr;
    engine::DrawList mProbe;
    Look mLook;
    std::shared_ptr<engine::Texture> mLayer, mPicture;
    engine::Texture* mShown = nullptr;
    int mComposed = 0;
    static inline WaterBackdrop* sCurrent = nullptr;
};
