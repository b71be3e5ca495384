#pragma once
// The water behind the fish until the tank's own picture exists: a deep-water wall at the back
// and a sand floor that rises from the bottom of the view at the glass to the back wall, painted
// once into one picture from the tank's geometry and drawn behind everything (one copy a frame).
#include <memory>

#include "aquarium/TankGeometry.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

class TankBackdrop : public engine::SpriteRenderer {
public:
    const char* TypeName() const override { return "TankBackdrop"; }
    engine::Color waterTop{0.16f, 0.52f, 0.66f, 1};
    engine::Color waterDeep{0.03f, 0.16f, 0.32f, 1};
    engine::Color sandNear{0.80f, 0.70f, 0.50f, 1};
    engine::Color sandFar{0.30f, 0.36f, 0.38f, 1};

    // Paints the picture for a tank and places it just behind the back wall.
    void Build(const TankGeometry& geometry);
    // The depth of the floor seen at a screen height (-1 bottom, 1 top); none above the floor.
    static float FloorDepthAt(const TankGeometry& g, float screenY, bool* onFloor);

private:
    std::shared_ptr<engine::Texture> mTexture;
};
