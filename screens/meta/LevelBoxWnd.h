#pragma once
// The level chest (window id 7): opens the chest at the head of the level-chest queue. A
// chest pays one kind: coins (credited at collect, flown after the window closes),
// decorations (added to their tanks at collect) or tanks (added at collect, their tiles
// flying to the top bar's tank tab before the window closes).
#include "screens/meta/QueuedChestWnd.h"

class LevelBoxWnd : public QueuedChestWnd {
public:
    void OnBtnClaimClick() override;

    engine::GameObject* BoxClose = nullptr;
    engine::GameObject* BoxOpen = nullptr;
    engine::GameObject* BoxCloseScene = nullptr;
    engine::GameObject* BoxOpenScene = nullptr;
    int mItemType = 0;  // eItemType_coin, eItemType_building or eItemType_scene

protected:
    void OnInit() override;
    void OnBeforeShow() override;
    void OnShow() override;
    void OnAfterHide() override;

private:
    engine::Task<void> OpenBox() override;
    void ShowOpened(bool opened);
    void FlyTanksHome();

    bool mTankChest = false;
    int mPaidCoins = 0;  // what the coin flight carries after the window closed
};
