/*
 * Copies a draw list and later compares a new one with it, sizes first, then raw bytes, then
 * commands. Both sides pass through Describe, so a field left out there is never compared.
 */
#include "engine/ShownFrame.h"

#include <cstring>

#include "engine/Texture.h"

namespace engine {

ShownFrame::Command ShownFrame::Describe(const DrawCommand& c) {
    // The version is read now, so a texture changed under the same pointer no longer matches; no
    // texture counts as version 0.
    return {c.kind,        c.texture,    c.texture ? c.texture->version() : 0,
            c.blend,       c.clip,       c.firstVertex,
            c.vertexCount, c.firstIndex, c.indexCount,
            c.target,      c.clearColor};
}

bool ShownFrame::Matches(const DrawList& list) const {
    if (!mKept || list.vertices().size() != mVertices.size() || list.indices().size() != mIndices.size() ||
        list.commands().size() != mCommands.size())
        return false;
    // Empty vectors are skipped because data() may be null there, which memcmp does not allow.
    if (!mVertices.empty() &&
        std::memcmp(list.vertices().data(), mVertices.data(), mVertices.size() * sizeof(DrawVertex)) != 0)
        return false;
    if (!mIndices.empty() &&
        std::memcmp(list.indices().data(), mIndices.data(), mIndices.size() * sizeof(uint32_t)) != 0)
        return false;
    for (size_t i = 0; i < mCommands.size(); ++i)
        if (!(Describe(list.commands()[i]) == mCommands[i])) return false;
    return true;
}

void ShownFrame::Keep(const DrawList& list) {
    mVertices.assign(list.vertices().begin(), list.vertices().end());
    mIndices.assign(list.indices().begin(), list.indices().end());
    mCommands.clear();
    mCommands.reserve(list.commands().size());
    for (const DrawCommand& c : list.commands()) mCommands.push_back(Describe(c));
    mKept = true;
}

}  // namespace engine
