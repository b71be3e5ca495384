#pragma once
// Finding a window's parts in its template by the names the layout gives them. A part the
// template lacks is logged with the window's name and the path, and answers null, so a bad
// layout shows in the log and the rest of the window still works.
#include <functional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"

namespace engine {
class Button;
}

class WndBase;

namespace GameScreens {

// The object at path below root; null, with a log line, when there is none.
engine::GameObject* FindPart(engine::GameObject* root, std::string_view path);

template <class T>
T* FindPart(engine::GameObject* root, std::string_view path) {
    engine::GameObject* go = FindPart(root, path);
    return go ? go->GetComponent<T>() : nullptr;
}

// The button at path, bound to press; null when the template has none.
engine::Button* BindButton(engine::GameObject* root, std::string_view path, std::function<void()> press);

// Sets the text of the Text at path (a plain text, not a localisation key).
void SetPartText(engine::GameObject* root, std::string_view path, const std::string& text);

// Plays the window's "Open" clip from its start, when its animator has one.
void PlayOpenClip(WndBase& wnd);

}  // namespace GameScreens
