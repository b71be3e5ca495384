/*
 * Collects a frame as commands over shared vertex and index arrays, joining neighbouring geometry
 * of equal texture, blend and clip into one batch. Geometry enters through AllocTriangles, which
 * asks BatchFor for the batch to extend. Indices count from their batch's first vertex, so Reorder
 * can move a batch without rewriting them. CullCovered works on the finished list, from back to
 * front, and removes what later opaque quads hide.
 */
#include "engine/DrawList.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Texture.h"

namespace engine {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Rectangles that do not meet give a size of 0, not a negative one: x 0 to 10 against x 20 to
    // 25 yields x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Clearing a vector keeps its capacity, so the next frame can fill the same memory.
void DrawList::Reset() {
    mVertices.clear();
    mIndices.clear();
    mCommands.clear();
    mClip.reset();
    mTarget = nullptr;
}

// The command is recorded even when the target stays the same, and it ends the current batch,
// because BatchFor looks only at the last command.
void DrawList::SetTarget(Texture* target) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::SetTarget;
    c.target = target;
    mCommands.push_back(c);
    mTarget = target;
}

void DrawList::ClearTarget(Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Clear;
    c.clearColor = color;
    c.target = mTarget;
    mCommands.push_back(c);
}

// A null target stands for the screen, so this redirects the switches and clears meant for it.
// Geometry is passed over because it follows the switch before it.
void DrawList::RetargetScreen(Texture* target) {
    for (DrawCommand& c : mCommands)
        if (c.kind != DrawCommand::Kind::Geometry && !c.target) c.target = target;
    if (!mTarget) mTarget = target;
}

// The given commands must still carry offsets into the present arrays. Geometry they leave out is
// lost, and a batch listed twice is copied twice.
void DrawList::Reorder(const std::vector<DrawCommand>& commands) {
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> out = commands;
    for (DrawCommand& c : out) {
        if (c.kind != DrawCommand::Kind::Geometry) continue;
        // The old ranges are taken before the offsets are overwritten with the new ones.
        const auto v = mVertices.begin() + c.firstVertex;
        const auto i = mIndices.begin() + c.firstIndex;
        c.firstVertex = static_cast<uint32_t>(vertices.size());
        c.firstIndex = static_cast<uint32_t>(indices.size());
        vertices.insert(vertices.end(), v, v + c.vertexCount);
        indices.insert(indices.end(), i, i + c.indexCount);
    }
    mVertices = std::move(vertices);
    mIndices = std::move(indices);
    mCommands = std::move(out);
}

DrawVertex DrawList::MakeVertex(Vec2 p, Vec2 uv, Color c) {
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The clamp keeps the
    // result within a byte.
    auto b = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
    return {p.x, p.y, b(c.r), b(c.g), b(c.b), b(c.a), uv.x, uv.y};
}

// Only the last command may grow: its vertices and indices end the arrays, and joining an earlier
// one would change the drawing order. The reference holds until another command is added.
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

// The caller must fill all the reserved space and add the base to each index. A second quad in a
// batch gets base 4 and writes 4, 5, 6, 4, 6, 7. The returned pointers hold only until the next
// addition, which may move the arrays.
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
    // Leaving before AllocTriangles keeps empty input from opening a batch.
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
    // The corners must run around the quad, since both triangles share the diagonal from corner 0
    // to corner 2.
    const uint32_t q[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) idx[i] = base + q[i];
}

int64_t DrawList::drawCalls() const {
    return std::count_if(mCommands.begin(), mCommands.end(), [](const DrawCommand& c) {
        // Batches that CullCovered has emptied stay in the list but do not count.
        return c.kind == DrawCommand::Kind::Geometry && c.indexCount > 0;
    });
}

// Looks at blend and texture only; CullCovered checks the alpha of the vertices itself.
bool DrawList::DrawsOpaque(const DrawCommand& c) {
    return c.blend == BlendMode::Opaque ||
           (c.blend == BlendMode::Alpha && (!c.texture || c.texture->isOpaque()));
}

namespace {

// Two triangles (p, q, r) and (p, r, s) sharing the diagonal p-r, as AddQuad writes them.
bool IsQuad(const uint32_t* i) {
    return i[3] == i[0] && i[4] == i[2] && i[0] != i[1] && i[1] != i[2] && i[2] != i[5] && i[5] != i[0] &&
           i[0] != i[2] && i[1] != i[5];
}

// The pixels a quad from x0 to x1 surely paints whichever way a backend rasterises it:
// centres inside (GPUs), corners cut to whole pixels (the software triangle filler and its
// slices), or a copy whose width is cut on its own (the software copy).
void SurelyPainted(float x0, float x1, int* lo, int* hi) {
    // The end is exclusive. For 10.6 to 20.4 the start is max(10, 11) = 11 and the end is min(20,
    // 20, 10 + 9) = 19, so pixels 11 to 18 count as painted.
    const float a = std::min(x0, x1), b = std::max(x0, x1);
    *lo = std::max(static_cast<int>(std::trunc(a)), static_cast<int>(std::ceil(a - 0.5f)));
    *hi = std::min({static_cast<int>(std::trunc(b)), static_cast<int>(std::ceil(b - 0.5f)),
                    static_cast<int>(std::trunc(a)) + static_cast<int>(std::trunc(b - a))});
}

}  // namespace

// Going backwards means that whatever is already in mCovers is drawn later, on top of the command
// at hand. The answer counts dropped triangles, not dropped clears. Add no geometry afterwards
// until a Reset: a shortened last batch no longer ends where the index array ends.
int DrawList::CullCovered(int screenWidth, int screenHeight) {
    int dropped = 0;
    mCovers.clear();
    // The target each switch leaves (the list starts on the screen).
    mLeft.clear();
    // A switch to a texture and then back to the screen leaves null and that texture in mLeft; the
    // backward walk reads them from the end.
    Texture* current = nullptr;
    for (const DrawCommand& c : mCommands)
        if (c.kind == DrawCommand::Kind::SetTarget) mLeft.push_back(std::exchange(current, c.target));
    size_t switches = mLeft.size();
    for (size_t ci = mCommands.size(); ci-- > 0;) {
        DrawCommand& c = mCommands[ci];
        if (c.kind == DrawCommand::Kind::SetTarget) {
            // What went before was drawn somewhere else, unless the switch stays on its target.
            if (mLeft[--switches] != c.target) mCovers.clear();
            continue;
        }
        if (c.kind == DrawCommand::Kind::Clear) {
            const PixelRect whole{0, 0, c.target ? c.target->width() : screenWidth,
                                  c.target ? c.target->height() : screenHeight};
            // One cover alone must span the whole target. Erasing here shifts only commands
            // already visited, so the backward index stays right.
            if (std::any_of(mCovers.begin(), mCovers.end(),
                            [&](const PixelRect& r) { return r.Intersect(whole) == whole; }))
                mCommands.erase(mCommands.begin() + static_cast<std::ptrdiff_t>(ci));
            continue;
        }
        if (c.indexCount == 0) continue;
        const DrawVertex* v = mVertices.data() + c.firstVertex;
        uint32_t* idx = mIndices.data() + c.firstIndex;
        mUnits.clear();
        // Six indices that form a quad are taken as one unit, anything else as a single triangle,
        // so a quad is kept or dropped whole.
        for (uint32_t k = 0; k + 3 <= c.indexCount;) {
            const bool quad = k + 6 <= c.indexCount && IsQuad(idx + k);
            mUnits.push_back({k, quad ? 6u : 3u, quad, true});
            k += quad ? 6 : 3;
        }
        const bool opaque = DrawsOpaque(c);
        bool droppedHere = false;
        // Units also run backwards, so a later quad can hide an earlier one in the same batch.
        // Each is tested before its own cover is added and so cannot hide itself.
        for (size_t u = mUnits.size(); u-- > 0;) {
            Unit& unit = mUnits[u];
            float x0 = v[idx[unit.first]].x, x1 = x0, y0 = v[idx[unit.first]].y, y1 = y0;
            bool fullAlpha = true;
            for (uint32_t k = 0; k < unit.count; ++k) {
                const DrawVertex& p = v[idx[unit.first + k]];
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                fullAlpha = fullAlpha && p.a == 255;
            }
            // Every pixel a triangle with this bounding box may touch.
            const int tx0 = static_cast<int>(std::floor(x0)), tx1 = static_cast<int>(std::ceil(x1));
            const int ty0 = static_cast<int>(std::floor(y0)), ty1 = static_cast<int>(std::ceil(y1));
            // The box must fit inside a single cover; two covers that hide it only together do not
            // count.
            const bool hidden = std::any_of(mCovers.begin(), mCovers.end(), [&](const PixelRect& r) {
                return tx0 >= r.x && ty0 >= r.y && tx1 <= r.x + r.w && ty1 <= r.y + r.h;
            });
            if (hidden) {
                unit.kept = false;
                droppedHere = true;
                dropped += static_cast<int>(unit.count / 3);
                continue;
            }
            if (!unit.quad || !opaque || !fullAlpha) continue;
            const DrawVertex &p = v[idx[unit.first]], &q = v[idx[unit.first + 1]],
                             &r = v[idx[unit.first + 2]], &s = v[idx[unit.first + 5]];
            // The first edge may be vertical or horizontal. A rotated quad is refused because its
            // bounding box holds pixels it does not paint.
            const bool aligned = (p.x == q.x && r.x == s.x && q.y == r.y && s.y == p.y) ||
                                 (p.y == q.y && r.y == s.y && q.x == r.x && s.x == p.x);
            if (!aligned) continue;
            PixelRect cover;
            int hi = 0;
            SurelyPainted(x0, x1, &cover.x, &hi);
            cover.w = hi - cover.x;
            SurelyPainted(y0, y1, &cover.y, &hi);
            cover.h = hi - cover.y;
            // Nothing outside the clip is painted, so that part must not hide anything.
            if (c.clip) cover = cover.Intersect(*c.clip);
            if (cover.w <= 0 || cover.h <= 0) continue;
            // A few of the largest covers are plenty: a backdrop and a panel or two.
            constexpr size_t kMaxCovers = 8;
            // The product is 64-bit because 50000 x 50000 would already overflow a 32-bit int.
            auto area = [](const PixelRect& a) { return static_cast<int64_t>(a.w) * a.h; };
            if (mCovers.size() < kMaxCovers) {
                mCovers.push_back(cover);
            } else {
                auto smallest =
                    std::min_element(mCovers.begin(), mCovers.end(),
                                     [&](const auto& a, const auto& b) { return area(a) < area(b); });
                if (area(*smallest) < area(cover)) *smallest = cover;
            }
        }
        if (!droppedHere) continue;
        // Kept units move forward in their old order: 18 indices with the middle quad hidden
        // become 12. The freed space stays as a gap, so the offsets of other batches remain valid.
        uint32_t out = 0;
        for (const Unit& unit : mUnits) {
            if (!unit.kept) continue;
            std::copy(idx + unit.first, idx + unit.first + unit.count, idx + out);
            out += unit.count;
        }
        c.indexCount = out;
    }
    return dropped;
}

}  // namespace engine
