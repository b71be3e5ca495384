/*
 * Plays the tank chest from closed box to prize tiles. OnShow resets the state and offers the open
 * button, or hides the window when the queue gives no chest. OpenBox swaps the box pictures,
 * reveals the claim button and deals out the tiles.
 */
#include "screens/meta/SceneCollectWnd.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "screens/meta/ChestUi.h"

void SceneCollectWnd::OnShow() {
    StartShowing();
    FindHeadChest();
    if (btnOpen) btnOpen->gameObject()->SetActive(mLevelBoxInfo != nullptr);
    if (!mLevelBoxInfo) {
        // With nothing to open the window has no way out: it closes again.
        engine::Log::Error("tank chest: no chest waits to be opened");
        Hide();
        return;
    }
    if (btnClaim) btnClaim->gameObject()->SetActive(false);
    if (auto* go = gameObject()->FindChild("Panel/BoxClose")) go->SetActive(true);
    if (auto* go = gameObject()->FindChild("Panel/BoxOpen")) go->SetActive(false);
}

engine::Task<void> SceneCollectWnd::OpenBox() {
    if (btnOpen) btnOpen->gameObject()->SetActive(false);
    // A tank prize is a tank: it joins the owned tanks, never a decoration record.
    auto claim = ChestReward::OpenLevelBox(mLevelBoxInfo->id, true);
    // The chest is opened before this pause, so a close during the second still has the claim to
    // collect.
    co_await engine::WaitSeconds(1.0);
    if (auto* go = gameObject()->FindChild("Panel/BoxClose")) go->SetActive(false);
    if (auto* go = gameObject()->FindChild("Panel/BoxOpen")) go->SetActive(true);
    if (btnClaim) btnClaim->gameObject()->SetActive(true);
    if (!claim) co_return;
    mArchitectureIDList = claim->prizeIDs;
    const int n = static_cast<int>(mArchitectureIDList.size());
    for (int i = 0; i < n; ++i) {
        // A failed tile keeps its place: if the second of three fails, the others still fly to
        // slots 0 and 2.
        engine::GameObject* tile = TankTile(mArchitectureIDList[static_cast<size_t>(i)]);
        if (!tile) continue;
        mBoxRewardList.push_back(tile);
        ChestUi::FlyTileToSlot(tile, posPart, n, i);
    }
}

void SceneCollectWnd::OnBtnClaimClick() {
    if (ClaimOnce()) Hide();
}
