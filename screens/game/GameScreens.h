#pragma once
// The game and home screens' windows: how the window manager finds them, and their
// place under the UI canvas.
struct FlyItemTargets;
namespace engine {
class GameObject;
}

namespace GameScreens {
// Tells the window manager how to find each window class of these screens.
void RegisterWindows();
// Puts the loading screen and each window, inactive, under the canvas.
void PlaceWindows(engine::GameObject* canvas);
// The reward flight's layer under the canvas, and its counters and targets on the top bar
// and the home screen (screens/game/HomeServices.cpp).
void FillHomeFlightTargets(FlyItemTargets& targets);
// The home screen's feed button follows the fish in the tank.
void RefreshFeedButton();
// A hungry fish shows its bubble: the feed button shows too.
void ShowFeedButton();
}  // namespace GameScreens
