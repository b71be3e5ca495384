#pragma once
// The returning-player gift window (window id 32): after hiding it opens the home
// screen, grants the gift and flies its coins and food to their counters.
#include "framework/WndBase.h"

class UIUpUpdate : public WndBase {
public:
    static constexpr int kGiftCoins = 2500;
    static constexpr int kGiftFishFood = 10;

protected:
    void OnAfterHide() override;
};
