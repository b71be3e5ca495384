/*
 * Helpers that fill chest and prize windows with text, sprites and tiles. A caller usually clears
 * the old tiles, makes new ones from a template and sends each to its slot, whose place is read
 * from a layout object named after the number of tiles. They keep no state between calls.
 */
#include "screens/meta/ChestUi.h"

#include "data/TableLoaders.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/BundleManager.h"

namespace ChestUi {

std::string Format(std::string_view key, const std::string& arg) {
    std::string text = engine::Localization::Get(key);
    // The search resumes after the inserted text, so an arg that itself contains "{0}" is not
    // replaced again and cannot loop. In "Level {0}" with "12", the match is at 6 and the search
    // goes on from 8.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + arg.size()))
        text.replace(at, 3, arg);
    return text;
}

void ClearChildren(engine::GameObject* parent) {
    if (!parent) return;
    // The count is read afresh on each turn, so this ends only because DestroyImmediate removes
    // the child at once; a deferred destroy would loop forever.
    while (parent->childCount() > 0)
        engine::GameObject::DestroyImmediate(parent->child(parent->childCount() - 1));
}

std::shared_ptr<engine::Sprite> KitSprite(const std::string& path) {
    return engine::Sprites::Load(path);
}

std::shared_ptr<engine::Sprite> TableSprite(const std::string& atlas, const std::string& sprite,
                                            const std::string& fallback) {
    if (!atlas.empty() && !sprite.empty())
        if (auto found = BundleManager::LoadSprite("UI/" + atlas, sprite)) return found;
    return KitSprite(fallback);
}

engine::GameObject* MakeTile(engine::GameObject* parent, const std::string& templatePath,
                             std::shared_ptr<engine::Sprite> sprite, const std::string& text,
                             const std::string& name) {
    engine::GameObject* tile = engine::Template::Instantiate(templatePath, parent);
    if (!tile) return nullptr;
    if (auto* icon = tile->FindChild("icon"); icon && icon->GetComponent<engine::Image>()) {
        icon->GetComponent<engine::Image>()->setSprite(sprite);
        // Without a sprite the icon is hidden, rather than left showing an empty image.
        icon->SetActive(sprite != nullptr);
    }
    if (auto* t = tile->FindChild("Text"); t && t->GetComponent<engine::Text>())
        t->GetComponent<engine::Text>()->setText(text);
    if (auto* n = tile->FindChild("name"); n && n->GetComponent<engine::Text>())
        n->GetComponent<engine::Text>()->setText(name);
    return tile;
}

// A slot's position is relative to its layout, so the two are added: a layout at (0, 100) and a
// slot at (-80, 20) give (-80, 120). A missing layout or slot is logged and gives (0, 0).
engine::Vec2 SlotPosition(engine::GameObject* posPart, int n, int i) {
    engine::GameObject* layout = posPart ? posPart->FindChild("pos" + std::to_string(n)) : nullptr;
    engine::GameObject* slot = layout ? layout->child(static_cast<size_t>(i)) : nullptr;
    if (!slot) {
        engine::Log::Error("chest: no slot " + std::to_string(i) + " in layout pos" + std::to_string(n));
        return {};
    }
    auto at = [](engine::GameObject* go) {
        auto* rect = go->GetComponent<engine::RectTransform>();
        return rect ? rect->anchoredPosition() : engine::Vec2{};
    };
    return at(layout) + at(slot);
}

// The tile must not be null, and MakeTile can return null, so check its result first. Scale and
// position are zeroed before the tweens start, and both run 0.5 seconds, so the tile reaches full
// size as it arrives.
void FlyTileToSlot(engine::GameObject* tile, engine::GameObject* posPart, int n, int i) {
    tile->transform()->setLocalScale({0, 0, 0});
    auto* rect = tile->GetComponent<engine::RectTransform>();
    if (rect) rect->setAnchoredPosition({0, 0});
    engine::Tweens::Scale(tile->transform(), 1.0f, 0.5f);
    if (rect) engine::Tweens::AnchorPos(rect, SlotPosition(posPart, n, i), 0.5f);
}

std::string AmountText(double amount) {
    return "x" + tables::PlainNumber(amount);
}

}  // namespace ChestUi
