#pragma once
// The game loading window (window id 27): a short cover before the game window, from the
// template "UIPrefab/Prefab/LoadingGameWnd/LoadingGameWnd". Each show closes itself after 1 s
// through its fade, and the game window opens as the fade starts.
#include "engine/Task.h"
#include "framework/WndBase.h"

class LoadingGameWnd : public WndBase {
public:
    static constexpr const char* kTemplate = "UIPrefab/Prefab/LoadingGameWnd/LoadingGameWnd";
    static constexpr const char* kOutState = "UILoading2_out";
    static constexpr float kCoverSeconds = 1;

protected:
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

private:
    engine::Task<> CloseLater();
};
