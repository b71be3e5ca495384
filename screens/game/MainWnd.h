#pragma once
// The home window (window id 1). Until the home screens are built, the least the card game
// needs: the tank's colour, the player's coins, level and stars, and a button into the game.
#include "framework/WndBase.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class MainWnd : public WndBase {
public:
    // The top bar's home tab pressed on the home screen: leave home for the game window.
    void OnBtnPlayClick();
    // The star counter, where the result window's star flies to.
    engine::Transform* GetStarTrans();
    // The star chest's glow when a flown star arrives.
    void ShowStarBoxEffect();

protected:
    void OnInit() override;
    void OnShow() override;

private:
    engine::Text* mNumbers = nullptr;
};
