#include "engine/DrawList.h"

#include <algorithm>

namespace engine {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void DrawList::Reset() {
    mVertices.clear();
    mIndices.clear();
    mCommands.clear();
    mClip.reset();
}

void DrawList::SetTarget(Texture* target) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::SetTarget;
    c.target = target;
    mCommands.push_back(c);
}

void DrawList::ClearTarget(Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clear;
    c.clearColor = color;
    mCommands.push_back(c);
}

DrawVertex DrawList::MakeVertex(Vec2 p, Vec2 uv, Color c) {
    auto b = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
    return {p.x, p.y, b(c.r), b(c.g), b(c.b), b(c.a), uv.x, uv.y};
}

DrawCommand& DrawList::BatchFor(Texture* texture, BlendMode blend) {
    if (!mCommands.empty()) {
        DrawCommand& last = mCommands.back();
        if (last.kind == DrawCommand::Kind::Geometry && last.texture == texture && last.blend == blend &&
            last.clip == mClip)
            return last;
    }
    DrawCommand c;
    c.texture = texture;
    c.blend = blend;
    c.clip = mClip;
    c.firstVertex = static_cast<uint32_t>(mVertices.size());
    c.firstIndex = static_cast<uint32_t>(mIndices.size());
    mCommands.push_back(c);
    return mCommands.back();
}

DrawVertex* DrawList::AllocTriangles(Texture* texture, size_t vertexCount, size_t indexCount, BlendMode blend,
                                     uint32_t** indicesOut, uint32_t* baseOut) {
    DrawCommand& c = BatchFor(texture, blend);
    *baseOut = c.vertexCount;
    c.vertexCount += static_cast<uint32_t>(vertexCount);
    c.indexCount += static_cast<uint32_t>(indexCount);
    const size_t v0 = mVertices.size(), i0 = mIndices.size();
    mVertices.resize(v0 + vertexCount);
    mIndices.resize(i0 + indexCount);
    *indicesOut = mIndices.data() + i0;
    return mVertices.data() + v0;
}

void DrawList::AddTriangles(Texture* texture, const DrawVertex* vertices, size_t vertexCount,
                            const uint32_t* indices, size_t indexCount, BlendMode blend) {
    if (vertexCount == 0 || indexCount == 0) return;
    uint32_t* idx = nullptr;
    uint32_t base = 0;
    DrawVertex* v = AllocTriangles(texture, vertexCount, indexCount, blend, &idx, &base);
    std::copy(vertices, vertices + vertexCount, v);
    for (size_t i = 0; i < indexCount; ++i) idx[i] = base + indices[i];
}

void DrawList::AddQuad(Texture* texture, const Vec2 pos[4], const Vec2 uv[4], Color color, BlendMode blend) {
    uint32_t* idx = nullptr;
    uint32_t base = 0;
    DrawVertex* v = AllocTriangles(texture, 4, 6, blend, &idx, &base);
    for (int i = 0; i < 4; ++i) v[i] = MakeVertex(pos[i], uv[i], color);
    const uint32_t q[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) idx[i] = base + q[i];
}

int64_t DrawList::drawCalls() const {
    return std::count_if(mCommands.begin(), mCommands.end(), [](const DrawCommand& c) {
        return c.kind == DrawCommand::Kind::Geometry && c.indexCount > 0;
    });
}

}  // namespace engine
