#pragma once
// Builds a frame's draw list from the scene: every camera in depth order draws the
// world renderers of its layers (sorting layer, order, then far to near) and the
// canvases that name it, then runs its image effects; canvases without a camera are
// drawn last, over everything. What opaque quads drawn later hide whole is left out.
// Any backend plays the list; headless just counts it.
#include <cstdint>

#include "engine/DrawList.h"

namespace engine {

class Scene;

struct FrameStats {
    int64_t drawCalls = 0;
    int64_t vertices = 0;
    int64_t renderers = 0;  // world renderers drawn
    int64_t uiItems = 0;    // canvas drawables drawn
    int64_t hidden = 0;     // triangles left out under opaque quads drawn later
};

class Graphics {
public:
    // Fills list for a screen of Screen::width() x Screen::height() pixels.
    static void BuildFrame(DrawList& list);
    static const FrameStats& lastFrame();
    // The colour the screen is cleared to before the first camera.
    static Color clearColor;
    // The backend fills pixels on the CPU: effects may take their cheaper ways.
    static bool drawsInSoftware;
};

}  // namespace engine
