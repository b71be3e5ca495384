#pragma once
// The tank as the perspective camera sees it, in world units: the camera stands at z = -d
// looking to +z, the glass is the front of the box, and the floor rises from the bottom
// edge of the view at the front to the middle height at z = 0, then on to the back. Every
// aquarium rule that places or bounds a fish asks this one set of formulas.
#include "engine/Math.h"

// The three depth areas fish choose targets in.
struct TankArea {
    static constexpr int Bottom = 0, Back = 1, Top = 2;
};

struct TankGeometry {
    engine::Vec2 confine{2.8125f, 5};  // half-width and half-height of the view at z = 0
    float d = 10;                      // the camera's distance from the plane z = 0

    // The half-extents at z = 0 of a camera at distance camDistance with a vertical field of
    // view fovDegrees, on a screen of that shape.
    static engine::Vec2 ConfineFor(float fovDegrees, float camDistance, float screenWidth,
                                   float screenHeight);

    // Half-width and half-height of the view at depth z.
    float W(float z) const { return confine.x / d * (d + z); }
    float H(float z) const { return confine.y / d * (d + z); }
    // The floor under a point at depth z: in front it rises to 0 at z = 0, behind it goes on up.
    float FrontFloorY(float z) const { return H(z) * z / (d * 0.5f); }
    float BackFloorY(float z) const { return z / 2.5f; }
    // The depth limits of a fish: near the glass and at the back wall.
    float zFront() const { return 0.5f * d * -0.85f; }
    float zBack() const { return 0.5f * d; }

    // The depth range of targets in an area (min, max).
    engine::Vec2 AreaDepth(int area) const;
    // The height range of targets in an area at depth z (min, max).
    engine::Vec2 AreaHeight(int area, float z) const;
    // The area a point is in: on or under the middle height is Bottom, above it in front Top,
    // above it behind Back.
    static int AreaAt(engine::Vec3 p);

    // Where a fish's shadow lies on the front floor and how strongly it shows.
    struct Shadow {
        bool visible = false;
        engine::Vec3 position;
        float alpha = 0;  // k cubed
        float scale = 0;  // k x 0.85
    };
    Shadow ShadowOf(engine::Vec3 fish) const;
};
