#pragma once
// The gift box (window id 9): a box with an opening animation and three buttons, none of
// which grants anything. No screen opens it; the window manager can show it by id.
#include "engine/Task.h"
#include "framework/WndBase.h"

namespace engine {
class Button;
}

class GiftBoxWnd : public WndBase {
public:
    void OnBtnOkClick() {}
    void OnBtnCollectClick() { Hide(); }
    void OnBtnAdClick() { Hide(); }
    // Plays the opening; the window closes with "UIGift_out" when the opening ends.
    engine::Task<void> PlayAnimAsync();

    engine::Button* btnOk = nullptr;
    engine::Button* btnCollect = nullptr;
    engine::Button* btnAd = nullptr;
    bool mIsPlayAnim = false;
    const char* mOpenStr = "GiftBox_open";
    const char* mCloseStr = "UIGift_out";

protected:
    void OnInit() override;
    void Update() override;
};
