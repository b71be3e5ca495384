#pragma once
// The in-game window (window id 19). Until the game screens are built, an empty window.
#include "framework/WndBase.h"

class GameWnd : public WndBase {
public:
    bool IsUnlockFish = false;
    bool mIsCanOpenPause = false;
};
