#pragma once
// The level chest (window id 7): opens the chest at the head of the level-chest queue. A
// chest pays one kind: coins (credited at collect, flown after the window closes),
// decorations (added to their tanks at collect) or tanks (added at collect, their tiles
// flying to the top bar's tank tab before the window closes).
#include <vector>

#include "data/StarBoxInfo.h"
#include "data/UserData.h"
#include "engine/Task.h"
#include "framework/WndBase.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class LevelBoxWnd : public WndBase {
public:
    void OnBtnOkClick();
    void OnBtnClaimClick();

    engine::Button* btnOpen = nullptr;
    engine::Button* btnClaim = nullptr;
    engine::GameObject* posPart = nullptr;
    engine::GameObject* prefabPos = nullptr;
    engine::GameObject* BoxClose = nullptr;
    engine::GameObject* BoxOpen = nullptr;
    engine::GameObject* BoxCloseScene = nullptr;
    engine::GameObject* BoxOpenScene = nullptr;

    ::UserData* mUserData = nullptr;
    const LevelBoxInfo* mLevelBoxInfo = nullptr;
    std::vector<int> mArchitectureIDList;
    std::vector<engine::GameObject*> mBoxRewardList;
    int mItemType = 0;  // eItemType_coin, eItemType_building or eItemType_scene

protected:
    void OnInit() override;
    void OnBeforeShow() override;
    void OnShow() override;
    void OnAfterHide() override;

private:
    engine::Task<void> OpenBox();
    void ShowOpened(bool opened);
    void FlyTanksHome();

    bool mTankChest = false;
    bool mOpened = false;   // this showing's chest was opened
    bool mClaimed = false;  // and collected: the buttons are done
    int mPaidCoins = 0;     // what the coin flight carries after the window closed
};
