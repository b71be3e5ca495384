#pragma once
// The returning-player gift window (window id 32): shows the gift, and its OK hides it;
// after hiding it opens the home screen, grants the gift and flies its coins, then its
// food, to their counters.
#include "framework/WndBase.h"

class UIUpUpdate : public WndBase {
public:
    static constexpr const char* kTemplate = "UIPrefab/Prefab/UIUpUpdate/UIUpUpdate";
    static constexpr const char* kCloseAnim = "UIUpdate_out";

    void OnBtnOkClick();

    const int coinNum = 2500;
    const int fishFoodNum = 10;

protected:
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnAfterHide() override;

private:
    bool mPressed = false;
};
