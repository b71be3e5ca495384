#pragma once
// The pause window (window id 22), opened by the aquarium's idle timer after 180 s without a
// touch in a deal: continue, or free coins for a rewarded video from the second level on.
#include "screens/game/GamePopupWnd.h"

namespace engine {
class Text;
}

class PauseWnd : public GamePopupWnd {
public:
    static constexpr const char* kTemplate = "UIPrefab/Prefab/PauseWnd/PauseWnd";

    engine::Button *btnContinue = nullptr, *btnWatchAD = nullptr;
    engine::Text* txtFreeCoins = nullptr;

    void OnBtnContinueClick() { Hide(); }
    void OnBtnWatchADClick();
    void ShowBtnAD();

protected:
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
};
