#pragma once
// Small helpers the shop windows share: binding a button, texts from the localisation table
// and the "{0}" texts filled in. Parts are found with GameScreens::FindPart, as every window does.
#include <functional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "screens/game/WndChildren.h"

class TopInfoWnd;

namespace engine {
class Button;
class Animator;
}  // namespace engine

namespace ShopUi {

void SetShown(engine::GameObject* go, bool shown);
// The button's press runs fn, and only fn.
void Bind(engine::Button* button, std::function<void()> fn);
// A template instance under parent, at scale 1, named name; null when it would not load.
engine::GameObject* Make(std::string_view path, engine::GameObject* parent, const std::string& name);
std::string Tr(std::string_view key);
// The text of key with "{0}" replaced by arg.
std::string Fill(std::string_view key, const std::string& arg);
// Sets a trigger (or plays a state) when the animator has it; rows without one just skip it.
void Trigger(engine::Animator* animator, std::string_view trigger);
void ResetTrigger(engine::Animator* animator, std::string_view trigger);
void PlayState(engine::Animator* animator, std::string_view state);

// The top bar, once the window manager has it.
TopInfoWnd* TopBar();
// What the back key presses in a tab's window: the bar's close of a coin store opened from a
// button, else the bar's home tab; none while the home tab is current (it would start a deal)
// or the buy-fish guide holds the player in the shop.
engine::Button* TabBackButton();

// The fish model a shop cell shows, by fish id.
std::string FishModelPath(int fishID);

}  // namespace ShopUi
