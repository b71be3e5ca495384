#pragma once
// The game and home screens' windows: how the window manager finds them, and their
// place under the UI canvas.
namespace engine {
class GameObject;
}

namespace GameScreens {
// Tells the window manager how to find each window class of these screens.
void RegisterWindows();
// Puts the loading screen and each window, inactive, under the canvas.
void PlaceWindows(engine::GameObject* canvas);
}  // namespace GameScreens
