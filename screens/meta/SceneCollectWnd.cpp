#include "screens/meta/SceneCollectWnd.h"

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/LevelInfo.h"
#include "data/SceneInfo.h"
#include "engine/Animator.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "screens/meta/ChestReward.h"
#include "screens/meta/ChestUi.h"

void SceneCollectWnd::OnInit() {
    ChestUi::DimWholeWindow(gameObject());
    btnOpen = ChestUi::PartOf<engine::Button>(gameObject(), "Panel/btnOpen");
    btnClaim = ChestUi::PartOf<engine::Button>(gameObject(), "Panel/btnClaim");
    posPart = ChestUi::Part(gameObject(), "Panel/posPart");
    prefabPos = ChestUi::Part(gameObject(), "Panel/prefabPos");
    if (btnOpen) btnOpen->onClick.AddListener([this] { OnBtnOkClick(); });
    if (btnClaim) btnClaim->onClick.AddListener([this] { OnBtnClaimClick(); });
    // Claim is the way out once the chest is open; before that the back key does nothing.
    SetBackButton(btnClaim);
}

void SceneCollectWnd::OnShow() {
    ChestUi::ClearChildren(prefabPos);
    mBoxRewardList.clear();
    mArchitectureIDList.clear();
    mOpened = false;
    mClaimed = false;
    auto* client = ClientManager::Instance();
    auto* data = DataManager::Instance();
    mUserData = client ? &client->UserData() : nullptr;
    mLevelBoxInfo = data && mUserData && !mUserData->LevelBoxIDs.empty()
                        ? data->GetLevelBoxInfo(mUserData->LevelBoxIDs.front())
                        : nullptr;
    if (btnOpen) btnOpen->gameObject()->SetActive(mLevelBoxInfo != nullptr);
    if (btnClaim) btnClaim->gameObject()->SetActive(false);
    if (auto* go = gameObject()->FindChild("Panel/BoxClose")) go->SetActive(true);
    if (auto* go = gameObject()->FindChild("Panel/BoxOpen")) go->SetActive(false);
}

void SceneCollectWnd::OnBtnOkClick() {
    if (mOpened || !mLevelBoxInfo) return;
    mOpened = true;
    if (animator) animator->SetTrigger("open");
    OpenBox().BindTo(gameObject());
}

engine::Task<void> SceneCollectWnd::OpenBox() {
    if (btnOpen) btnOpen->gameObject()->SetActive(false);
    // A tank prize is a tank: it joins the owned tanks, never a decoration record.
    auto claim = ChestReward::OpenLevelBox(mLevelBoxInfo->id, true);
    co_await engine::WaitSeconds(1.0);
    if (auto* go = gameObject()->FindChild("Panel/BoxClose")) go->SetActive(false);
    if (auto* go = gameObject()->FindChild("Panel/BoxOpen")) go->SetActive(true);
    if (btnClaim) btnClaim->gameObject()->SetActive(true);
    if (!claim) co_return;
    mArchitectureIDList = claim->prizeIDs;
    auto* data = DataManager::Instance();
    const int n = static_cast<int>(mArchitectureIDList.size());
    for (int i = 0; i < n; ++i) {
        const SceneInfo* scene =
            data ? data->GetSceneInfo(mArchitectureIDList[static_cast<size_t>(i)]) : nullptr;
        auto sprite = scene && scene->uiResPath.size() >= 2
                          ? ChestUi::TableSprite(scene->uiResPath[0], scene->uiResPath[1], "UI/Kit/IconTank")
                          : ChestUi::KitSprite("UI/Kit/IconTank");
        engine::GameObject* tile = ChestUi::MakeTile(prefabPos, "UIPrefab/BoxRewardPrefab/BoxScene", sprite,
                                                     "", scene ? engine::Localization::Get(scene->name) : "");
        if (!tile) continue;
        mBoxRewardList.push_back(tile);
        ChestUi::FlyTileToSlot(tile, posPart, n, i);
    }
}

void SceneCollectWnd::OnBtnClaimClick() {
    if (!mOpened || mClaimed) return;
    mClaimed = true;
    ChestReward::Collect();
    Hide();
}

void SceneCollectWnd::OnAfterHide() {
    if (mOpened && !mClaimed) {
        mClaimed = true;
        ChestReward::Collect();
    }
}
