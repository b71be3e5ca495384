/*
 * Searches the tree recursively, parent before children, so a duplicated name yields its first
 * holder in child order.
 */
#include "screens/game/TemplateParts.h"

namespace GameScreens {

engine::GameObject* FindNamed(engine::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (size_t i = 0; i < root->childCount(); ++i)
        if (engine::GameObject* hit = FindNamed(root->child(i), name)) return hit;
    return nullptr;
}

}  // namespace GameScreens
