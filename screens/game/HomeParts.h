#pragma once
// Small pieces the home screen and the top bar share: finding a template's parts by path,
// showing and hiding them, the texts they format, and the unlock information popup.
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"

class LevelInfo;

namespace HomeParts {

// The object at path below root (null, with an error line naming the path, when missing).
engine::GameObject* Child(engine::GameObject* root, const std::string& path);
template <class T>
engine::Handle<T> Find(engine::GameObject* root, const std::string& path) {
    engine::GameObject* go = Child(root, path);
    return engine::Handle<T>(go ? go->GetComponent<T>() : nullptr);
}
void SetActive(engine::GameObject* go, bool on);
template <class T>
void SetActive(const engine::Handle<T>& h, bool on) {
    if (T* t = h.get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            SetActive(t, on);
        else
            SetActive(t->gameObject(), on);
    }
}
// A saved amount as the player reads it: the whole part.
std::string Whole(double value);
// The localised text of key.
std::string Text(const std::string& key);
// fmt with "{0}" replaced by arg.
std::string Format(std::string fmt, const std::string& arg);
// What the next level reward is, in the information popup: the coming-soon window past the
// table's end, the level chest's contents, or the fish or tank that level unlocks.
void ShowUnlockInfo(const LevelInfo* row);
// Queued level chests with no row in the level-chest table cannot be shown: each leaves the
// queue with a log line (saved), and the rest of the queue stays in order.
void DropUnshowableLevelChests();

}  // namespace HomeParts
