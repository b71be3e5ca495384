#pragma once
// The aquarium, shop and reward screens' windows: how the window manager finds them,
// and their place under the UI canvas.
namespace engine {
class GameObject;
}

namespace MetaScreens {
void RegisterWindows();
void PlaceWindows(engine::GameObject* canvas);
}  // namespace MetaScreens
