#pragma once
// The tank-collection chest (window id 8): a level chest variant that opens the chest at the
// head of the queue and pays only its tank prizes. No screen opens it; the window manager
// can show it by id.
#include "screens/meta/QueuedChestWnd.h"

class SceneCollectWnd : public QueuedChestWnd {
public:
    void OnBtnClaimClick() override;

protected:
    void OnShow() override;

private:
    engine::Task<void> OpenBox() override;
};
