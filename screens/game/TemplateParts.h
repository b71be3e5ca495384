#pragma once
// Finding a window's parts in the tree its template made, by the child names the windows
// agree on. A part that is missing is an error line naming the window, and null.
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace GameScreens {

// The first object named name at or below root, depth first.
engine::GameObject* FindNamed(engine::GameObject* root, std::string_view name);

template <class T>
T* FindPart(engine::GameObject* root, std::string_view name, std::string_view window) {
    engine::GameObject* go = FindNamed(root, name);
    T* part = go ? go->GetComponent<T>() : nullptr;
    if (!part) engine::Log::Error(std::string(window) + ": the template has no " + std::string(name));
    return part;
}

inline engine::GameObject* FindObject(engine::GameObject* root, std::string_view name,
                                      std::string_view window) {
    engine::GameObject* go = FindNamed(root, name);
    if (!go) engine::Log::Error(std::string(window) + ": the template has no " + std::string(name));
    return go;
}

}  // namespace GameScreens
