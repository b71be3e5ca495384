#pragma once
// A copy of the draw list a backend showed last, so a frame that would show the same
// picture again need not be drawn or presented: same triangles, the same textures at the
// same versions, blends, clips, render targets and clears.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/DrawList.h"

namespace engine {

class ShownFrame {
public:
    bool Matches(const DrawList& list) const;
    void Keep(const DrawList& list);
    void Forget() { mKept = false; }

private:
    struct Command {
        DrawCommand::Kind kind;
        const Texture* texture;
        uint64_t textureVersion;
        BlendMode blend;
        std::optional<PixelRect> clip;
        uint32_t firstVertex, vertexCount, firstIndex, indexCount;
        const Texture* target;
        Color clearColor;
        bool operator==(const Command&) const = default;
    };
    static Command Describe(const DrawCommand& c);

    bool mKept = false;
    std::vector<DrawVertex> mVertices;
    std::vector<uint32_t> mIndices;
    std::vector<Command> mCommands;
};

}  // namespace engine
