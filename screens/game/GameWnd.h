#pragma once
// The in-game window (window id 19). Until the game screens are built, the least the card
// game needs: the table under the window, built on the first show, the score line and a
// bottom bar of the table's buttons and a way home.
#include "framework/WndBase.h"

class GameWnd : public WndBase {
public:
    bool IsUnlockFish = false;
    bool mIsCanOpenPause = false;

    // The home button: saves the deal and goes back to the home screen.
    void OnBtnHomeClick();
    // Fades the HUD in or out under a window opened over the deal; the least HUD stays as it is.
    void FadeWnd(bool isIn);

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void BuildTable();
    bool mBuilt = false;
};
