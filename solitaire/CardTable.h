#pragma once
// Builds the card table's scene: the fourteen layout anchors, the card container, the hint
// frame, the auto-complete prompt, the deal animation and the play controller over them.
// The anchors' places come from the layout resource "GamePrefab/CardTable".
#include <array>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace SolitaireReefholm {

class GamePlayControl;

struct CardTableLayout {
    static constexpr const char* path = "GamePrefab/CardTable";
    std::array<engine::Vec2, 14> anchors{};
    // Reads the layout resource; the built-in table when it is missing or malformed.
    static CardTableLayout Load();
    static CardTableLayout Default();
};

// Makes the table under parent (a canvas, or null for a canvas of its own) and answers its controller.
GamePlayControl* BuildCardTable(engine::GameObject* parent, bool devKeys = false);

}  // namespace SolitaireReefholm
