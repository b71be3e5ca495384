#pragma once
// The tank-collection chest (window id 8): a level chest variant that opens the chest at the
// head of the queue and pays only its tank prizes. No screen opens it; the window manager
// can show it by id.
#include <vector>

#include "data/StarBoxInfo.h"
#include "data/UserData.h"
#include "engine/Task.h"
#include "framework/WndBase.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class SceneCollectWnd : public WndBase {
public:
    void OnBtnOkClick();
    void OnBtnClaimClick();

    engine::Button* btnOpen = nullptr;
    engine::Button* btnClaim = nullptr;
    engine::GameObject* posPart = nullptr;
    engine::GameObject* prefabPos = nullptr;
    ::UserData* mUserData = nullptr;
    const LevelBoxInfo* mLevelBoxInfo = nullptr;
    std::vector<int> mArchitectureIDList;
    std::vector<engine::GameObject*> mBoxRewardList;

protected:
    void OnInit() override;
    void OnShow() override;
    void OnAfterHide() override;

private:
    engine::Task<void> OpenBox();

    bool mOpened = false;
    bool mClaimed = false;
};
