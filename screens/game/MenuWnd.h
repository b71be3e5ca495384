#pragma once
// The menu over a deal (window id 21): new deal, retry, back to the aquarium, close. Opening
// it saves the table ("pause_game"); a new player at the guide's first step sees only retry
// and close, in a shorter panel.
#include "engine/Math.h"
#include "screens/game/GamePopupWnd.h"

namespace engine {
class RectTransform;
}

class MenuWnd : public GamePopupWnd {
public:
    static constexpr const char* kTemplate = "UIPrefab/Prefab/MenuWnd/MenuWnd";

    engine::Button *btnNewDeal = nullptr, *btnRetry = nullptr, *btnHome = nullptr, *btnClose = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Vec2 mInitSize{};
    engine::Vec2 mInitPos{};

    void OnBtnNewDealClick();
    void OnBtnRetryClick();
    void OnBtnHomeClick();
    void OnBtnCloseClick();
    // Logs the pause and has the table saved.
    static void TimeOut();

protected:
    void OnInit() override;
    void OnShow() override;
};
