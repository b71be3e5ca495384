/*
 * Carries a chest window from showing to a single payout. A showing starts with StartShowing and
 * FindHeadChest, the open press hands over to the subclass's OpenBox, and ClaimOnce ends it. The
 * mOpened and mClaimed flags keep those steps in order and stop any of them running twice.
 */
#include "screens/meta/QueuedChestWnd.h"

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/LevelInfo.h"
#include "data/SceneInfo.h"
#include "engine/Animator.h"
#include "engine/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "screens/game/HomeParts.h"
#include "screens/meta/ChestUi.h"

void QueuedChestWnd::OnInit() {
    btnOpen = GameScreens::FindPart<engine::Button>(gameObject(), "Panel/btnOpen");
    btnClaim = GameScreens::FindPart<engine::Button>(gameObject(), "Panel/btnClaim");
    posPart = GameScreens::FindPart(gameObject(), "Panel/posPart");
    prefabPos = GameScreens::FindPart(gameObject(), "Panel/prefabPos");
    if (btnOpen) btnOpen->onClick.AddListener([this] { OnBtnOkClick(); });
    if (btnClaim) btnClaim->onClick.AddListener([this] { OnBtnClaimClick(); });
    // Claim is the way out once the chest is open; before that the back key does nothing.
    SetBackButton(btnClaim);
}

// The queue is pruned before its front ID is read, so the head is the one left afterwards. With no
// manager or an empty queue mLevelBoxInfo is null, and OnBtnOkClick then does nothing.
void QueuedChestWnd::FindHeadChest() {
    HomeParts::DropUnshowableLevelChests();
    auto* client = ClientManager::Instance();
    auto* data = DataManager::Instance();
    mUserData = client ? &client->UserData() : nullptr;
    mLevelBoxInfo = data && mUserData && !mUserData->LevelBoxIDs.empty()
                        ? data->GetLevelBoxInfo(mUserData->LevelBoxIDs.front())
                        : nullptr;
}

void QueuedChestWnd::StartShowing() {
    ChestUi::ClearChildren(prefabPos);
    mBoxRewardList.clear();
    mArchitectureIDList.clear();
    mOpened = false;
    mClaimed = false;
}

void QueuedChestWnd::OnBtnOkClick() {
    if (mOpened || !mLevelBoxInfo) return;
    // Set before the opening task starts, so a second press during the animation cannot open
    // another chest.
    mOpened = true;
    if (animator) animator->SetTrigger("open");
    OpenBox().BindTo(gameObject());
}

bool QueuedChestWnd::ClaimOnce(std::optional<ChestReward>* paid) {
    if (!mOpened || mClaimed) return false;
    // Set before collecting: a claim press also hides the window, and the ClaimOnce in OnAfterHide
    // must then find the work done.
    mClaimed = true;
    auto claim = ChestReward::Collect();
    if (paid) *paid = std::move(claim);
    return true;
}

engine::GameObject* QueuedChestWnd::TankTile(int id) {
    auto* data = DataManager::Instance();
    const SceneInfo* scene = data ? data->GetSceneInfo(id) : nullptr;
    // uiResPath needs two entries to name a sprite; otherwise the generic tank icon stands in.
    auto sprite = scene && scene->uiResPath.size() >= 2
                      ? ChestUi::TableSprite(scene->uiResPath[0], scene->uiResPath[1], "UI/Kit/IconTank")
                      : ChestUi::KitSprite("UI/Kit/IconTank");
    return ChestUi::MakeTile(prefabPos, "UIPrefab/BoxRewardPrefab/BoxScene", sprite, "",
                             scene ? engine::Localization::Get(scene->name) : "");
}
