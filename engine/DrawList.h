#pragma once
// What one frame draws, built by the engine's scene walk and played by a backend:
// triangles in target pixels (y-down) batched by texture, blend mode and clip, with
// render-target switches and clears between them. The headless backend only counts.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Texture;

// Laid out like SDL_Vertex so a backend can pass the array straight through.
struct DrawVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

enum class BlendMode { Alpha, Additive, Multiply, Opaque };

// A clip rectangle in target pixels, x, y at the top-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
    PixelRect Intersect(const PixelRect& o) const;
};

struct DrawCommand {
    enum class Kind { Geometry, SetTarget, Clear };
    Kind kind = Kind::Geometry;
    Texture* texture = nullptr;  // geometry: null draws untextured
    BlendMode blend = BlendMode::Alpha;
    std::optional<PixelRect> clip;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;  // indices are relative to firstVertex
    Texture* target = nullptr;                // SetTarget, Clear: null is the screen
    Color clearColor;                         // Clear
};

class DrawList {
public:
    void Reset();
    // Later geometry is clipped to this rectangle (none: unclipped).
    void SetClip(std::optional<PixelRect> clip) { mClip = clip; }
    const std::optional<PixelRect>& clip() const { return mClip; }
    void SetTarget(Texture* target);
    Texture* target() const { return mTarget; }
    void ClearTarget(Color color);
    // What was drawn into the screen so far draws into target instead.
    void RetargetScreen(Texture* target);
    // The list becomes these commands in this order, each geometry command's triangles
    // taken from this list; triangles no command names go.
    void Reorder(const std::vector<DrawCommand>& commands);

    // A quad from four corners in order lower-left, upper-left, upper-right, lower-right.
    void AddQuad(Texture* texture, const Vec2 pos[4], const Vec2 uv[4], Color color,
                 BlendMode blend = BlendMode::Alpha);
    // Triangles; indices refer to the vertices given.
    void AddTriangles(Texture* texture, const DrawVertex* vertices, size_t vertexCount,
                      const uint32_t* indices, size_t indexCount, BlendMode blend = BlendMode::Alpha);
    // Reserves room for vertices and indices of one batch and answers where to write them.
    DrawVertex* AllocTriangles(Texture* texture, size_t vertexCount, size_t indexCount, BlendMode blend,
                               uint32_t** indicesOut, uint32_t* baseOut);

    const std::vector<DrawVertex>& vertices() const { return mVertices; }
    const std::vector<uint32_t>& indices() const { return mIndices; }
    const std::vector<DrawCommand>& commands() const { return mCommands; }
    // Batches of triangles: what a GPU would call draw calls.
    int64_t drawCalls() const;

    // Drops every triangle that an opaque, axis-aligned quad drawn later into the same
    // target hides whole (a window's touch mask under a full-screen backdrop), and a clear
    // of a target that such quads then cover whole. Answers how many triangles went.
    int CullCovered(int screenWidth, int screenHeight);
    // Whether a quad of this batch with full vertex alpha replaces what is under it, so it
    // can be drawn unblended: an unblended batch, or an alpha blend of an opaque texture or
    // of no texture.
    static bool DrawsOpaque(const DrawCommand& c);

    static DrawVertex MakeVertex(Vec2 p, Vec2 uv, Color c);

private:
    DrawCommand& BatchFor(Texture* texture, BlendMode blend);
    std::vector<DrawVertex> mVertices;
    std::vector<uint32_t> mIndices;
    std::vector<DrawCommand> mCommands;
    std::optional<PixelRect> mClip;
    Texture* mTarget = nullptr;
    struct Unit {
        uint32_t first, count;  // indices of one triangle or one quad of a batch
        bool quad, kept;
    };
    std::vector<Unit> mUnits;        // scratch of CullCovered
    std::vector<PixelRect> mCovers;  // scratch of CullCovered
    std::vector<Texture*> mLeft;     // scratch of CullCovered
};

}  // namespace engine
