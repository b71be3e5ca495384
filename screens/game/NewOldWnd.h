#pragma once
// The greeting window (window id 28): keeps its continuation and runs it when it hides.
// Until the start-up screens are built, its look is the least: two plain choice buttons.
#include "framework/WndBase.h"

class NewOldWnd : public WndBase {
public:
    // The player's answer: 0 a new player, 1 an experienced one.
    void OnBtnNewClick() { Choose(0); }
    void OnBtnOldClick() { Choose(1); }

protected:
    void OnInit() override;
    void OnShow(const std::vector<Action>& wndParams) override;
    void OnAfterHide() override;

private:
    void Choose(int type);
    Action mComplete;
};
