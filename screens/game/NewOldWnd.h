#pragma once
// The greeting window (window id 28): a new player says whether they have played before.
// It asks once: the first answer hides it, runs the continuation it was shown with (the
// game window opens) and clears the saved flag, so it never shows again.
#include "framework/WndBase.h"

class NewOldWnd : public WndBase {
public:
    static constexpr const char* kTemplate = "UIPrefab/Prefab/NewOldWnd/NewOldWnd";

    // The player's answer: 0 a new player, 1 one who has played before.
    void OnBtnNewClick() { Choose(0); }
    void OnBtnOldClick() { Choose(1); }

protected:
    void OnInit() override;
    void OnShow(const std::vector<Action>& wndParams) override;
    void OnHide() override;

private:
    void Choose(int type);
    Action complete;
    bool mAnswered = false;  // this showing has had its answer
};
