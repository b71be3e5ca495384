#pragma once
// The star chest (window id 15): shown when the current chest holds its stars. The player
// opens it, sees one tile per prize and collects, or watches a video that doubles the coins
// and the fish food. Opening moves the player to the next chest; the prizes are paid and
// flown to their counters once the window has closed.
#include <array>
#include <vector>

#include "data/StarBoxInfo.h"
#include "data/UserData.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "framework/WndBase.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace engine

class StarBoxWnd : public WndBase {
public:
    static constexpr const char* kTileTemplate = "UIPrefab/BoxRewardPrefab/BoxRewardWithNum";

    void OnBtnOkClick();
    void OnBtnClaimClick();
    void OnBtnADClick();

    engine::Button* btnOpen = nullptr;
    engine::Button* btnClaim = nullptr;
    engine::Button* btnAD = nullptr;
    engine::GameObject* posPart = nullptr;
    engine::GameObject* prefabPos = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;

    ::UserData* mUserData = nullptr;
    const StarBoxInfo* mStarBoxInfo = nullptr;
    std::vector<engine::GameObject*> mBoxRewardList;
    int isWatchAD = 1;
    static constexpr std::array<float, 3> mRewardScale{1.0f, 0.83f, 0.72f};

protected:
    void OnInit() override;
    void OnShow() override;
    void OnAfterHide() override;

private:
    void ShowBtnAD();
    engine::Task<void> OpenBox();
    void FlyItemAnim();
    void ShowLook(bool opened);

    bool mCanDouble = false;  // today's schedule and a ready video allow the double
    bool mOpened = false;     // this showing's chest was opened; only then is there a claim
    bool mClosing = false;    // a collect has started: the buttons are done
    int mShowing = 0;         // counts showings, so a late video reward knows its own
};
