#pragma once
// A fish's body on screen: its side-view picture on a strip that the swim clip bends. The
// fish turns in 3D; the body shows that turn in the side view: facing right or left, squashed
// as it turns towards the glass or the back, flipping through the narrow view rather than
// popping, tilted as it climbs or dives and squashed upright as it rolls. It only reads the
// fish's transforms and clip; it decides nothing.
#include <vector>

#include "engine/Math.h"
#include "engine/Mesh.h"

class ModelAnimation;

class FishBody : public engine::MeshRenderer {
public:
    const char* TypeName() const override { return "FishBody"; }

    float length = 1.2f;     // body units along the picture's x
    float height = 0.6f;     // and its y
    int segments = 12;       // columns of the strip
    float minWidth = 0.45f;  // share of the side view kept when the fish faces the glass or the back
    float turnRate = 4;      // side-view widths per second the shown turn may change
    float maxTilt = 30;      // degrees
    // The body's centre in the picture (0..1 from its top left); the model's origin sits there.
    engine::Vec2 pivot{0.5f, 0.5f};
    // Along which picture axis the strip runs: x (a fish: columns sway up and down, more towards
    // the tail on the left) or y (a seahorse, a jellyfish: rows sway sideways, more towards the bottom).
    bool bendAlongY = false;

    // The shown side-view width: 1 facing right, -1 facing left, near 0 head-on.
    float shownWidth() const { return mShown; }
    // Where the turn is heading now, from the fish's facing.
    float targetWidth() const { return mTarget; }
    // Rebuilds the strip after length, height or segments change.
    void Rebuild();

    void Draw(engine::RenderContext& ctx) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<engine::Vec3> mRest;  // the unbent strip
    std::vector<float> mAlong;        // each vertex's place along the strip (0 the tail end, 1 the head)
    float mShown = 1, mTarget = 1;
    float mTilt = 0;  // degrees, up is positive
    float mRoll = 1;  // the dorsal axis's share of up (-1 belly up)
    bool mFirst = true;
    ModelAnimation* mAnim = nullptr;
};
