#pragma once
// What the level chest and the tank collection share: each opens the chest at the head of the
// level-chest queue with its open button, shows the prizes as tiles flying into the layout's
// slots, and pays the claim once, by its claim button or, once opened, by any other close.
#include <optional>
#include <vector>

#include "data/StarBoxInfo.h"
#include "data/UserData.h"
#include "engine/Task.h"
#include "framework/WndBase.h"
#include "screens/meta/ChestReward.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class QueuedChestWnd : public WndBase {
public:
    void OnBtnOkClick();

    engine::Button* btnOpen = nullptr;
    engine::Button* btnClaim = nullptr;
    engine::GameObject* posPart = nullptr;
    engine::GameObject* prefabPos = nullptr;
    ::UserData* mUserData = nullptr;
    const LevelBoxInfo* mLevelBoxInfo = nullptr;
    std::vector<int> mArchitectureIDList;
    std::vector<engine::GameObject*> mBoxRewardList;

protected:
    // Finds and binds the shared parts; a window finds its own after.
    void OnInit() override;
    // The chest at the head of the queue, or none.
    void FindHeadChest();
    // A new showing: no tiles, nothing opened or claimed.
    void StartShowing();
    // The opening that follows the open press.
    virtual engine::Task<void> OpenBox() = 0;
    virtual void OnBtnClaimClick() = 0;
    // Pays the claim, once: false before the opening or after the first; paid, when given,
    // gets what was paid (none when no claim waited).
    bool ClaimOnce(std::optional<ChestReward>* paid = nullptr);
    // A chest opened and closed another way (the back key, the window manager) pays now.
    void OnAfterHide() override { ClaimOnce(); }
    // The tile of tank id under prefabPos.
    engine::GameObject* TankTile(int id);

    bool mOpened = false;   // this showing's chest was opened
    bool mClaimed = false;  // and collected: the buttons are done
};
