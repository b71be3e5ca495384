#pragma once
// What the chest, unlock and tips windows share: texts with an argument, prize tiles and their
// flight into the layout slots. Parts are found with GameScreens::FindPart, as every window does.
#include <memory>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "screens/game/WndChildren.h"

namespace engine {
class Sprite;
class Transform;
}  // namespace engine

namespace ChestUi {

// The localised text of key with "{0}" replaced by arg.
std::string Format(std::string_view key, const std::string& arg);

// Destroys every child of parent at once, so a new opening never meets the old tiles.
void ClearChildren(engine::GameObject* parent);

// A sprite of a sheet named as a table gives it ("UI8", "deco_1_anemone" is UI/UI8's
// "deco_1_anemone"), or fallback (a kit icon) when the sheet has no such sprite.
std::shared_ptr<engine::Sprite> TableSprite(const std::string& atlas, const std::string& sprite,
                                            const std::string& fallback);
std::shared_ptr<engine::Sprite> KitSprite(const std::string& path);

// A prize tile from a template under parent: its "icon" shows sprite, its "Text" (when it
// has one) shows text and its "name" (when it has one) shows name.
engine::GameObject* MakeTile(engine::GameObject* parent, const std::string& templatePath,
                             std::shared_ptr<engine::Sprite> sprite, const std::string& text,
                             const std::string& name = {});

// The position of slot i of layout "pos" + n under posPart, in prefabPos's space.
engine::Vec2 SlotPosition(engine::GameObject* posPart, int n, int i);

// A prize tile grows from the window's middle into slot i of layout "pos" + n.
void FlyTileToSlot(engine::GameObject* tile, engine::GameObject* posPart, int n, int i);

// Amount text of a tile: "x" and the shortest decimal form (x50, x2.5).
std::string AmountText(double amount);

}  // namespace ChestUi
