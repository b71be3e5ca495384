/*
 * Shows the chest at the head of the level queue, opens it and pays its prizes. OnBeforeShow picks
 * the prize kind and the matching art, OnShow presents the closed box, and OpenBox takes the claim
 * and lays out the reward tiles. The claim button pays through ClaimOnce; OnAfterHide tries the
 * same call, so closing by another route still pays, and a claim already paid is not paid twice.
 * mItemType steers the tiles, the exit and the coin flight.
 */
#include "screens/meta/LevelBoxWnd.h"

#include <cmath>

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/LevelInfo.h"
#include "data/SceneInfo.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/FlyItem.h"
#include "framework/UIManager.h"
#include "screens/game/TopInfoWnd.h"
#include "screens/meta/ChestReward.h"
#include "screens/meta/ChestUi.h"

namespace {
constexpr const char* kCoinTile = "UIPrefab/BoxRewardPrefab/BoxRewardWithNum";
constexpr const char* kDecorationTile = "UIPrefab/BoxRewardPrefab/BoxReward";
}  // namespace

void LevelBoxWnd::OnInit() {
    QueuedChestWnd::OnInit();
    BoxClose = GameScreens::FindPart(gameObject(), "Panel/BoxClose");
    BoxOpen = GameScreens::FindPart(gameObject(), "Panel/BoxOpen");
    BoxCloseScene = GameScreens::FindPart(gameObject(), "Panel/BoxCloseScene");
    BoxOpenScene = GameScreens::FindPart(gameObject(), "Panel/BoxOpenScene");
}

void LevelBoxWnd::OnBeforeShow() {
    FindHeadChest();
    // The window object serves one chest after another, so a tank chest's flag must not carry over
    // to the next.
    mTankChest = false;
    if (mLevelBoxInfo)
        for (int type : mLevelBoxInfo->prizeTypes)
            if (type == eItemType_building || type == eItemType_scene || type == eItemType_coin) {
                // The first coin, decoration or tank type decides for the whole chest: prize types
                // {eItemType_coin, eItemType_scene} give a coin chest with mTankChest false.
                mItemType = type;
                mTankChest = type == eItemType_scene;
                break;
            }
    // The animation finds its art by these names, so the names pick the chest it opens.
    for (engine::GameObject* art : {BoxClose, BoxOpen, BoxCloseScene, BoxOpenScene})
        if (art) art->SetActive(false);
    if (BoxClose) BoxClose->setName(mTankChest ? "" : "BoxClose");
    if (BoxOpen) BoxOpen->setName(mTankChest ? "" : "BoxOpen");
    if (BoxCloseScene) BoxCloseScene->setName(mTankChest ? "BoxClose" : "");
    if (BoxOpenScene) BoxOpenScene->setName(mTankChest ? "BoxOpen" : "");
}

void LevelBoxWnd::OnShow() {
    StartShowing();
    mPaidCoins = 0;
    ShowOpened(false);
    if (!mLevelBoxInfo) {
        // With nothing to open the window has no way out: it closes again.
        engine::Log::Error("level chest: no chest waits to be opened");
        // ShowOpened(false) has just switched this button on. It goes off again because OpenBox
        // reads mLevelBoxInfo without a test.
        if (btnOpen) btnOpen->gameObject()->SetActive(false);
        Hide();
        return;
    }
    engine::Audio::Play("ChestDive");
}

// Picks one of the four pieces of art from two flags: opened with mTankChest true leaves
// BoxOpenScene active and the other three off. The open and claim buttons swap on opened alone.
void LevelBoxWnd::ShowOpened(bool opened) {
    if (BoxClose) BoxClose->SetActive(!opened && !mTankChest);
    if (BoxCloseScene) BoxCloseScene->SetActive(!opened && mTankChest);
    if (BoxOpen) BoxOpen->SetActive(opened && !mTankChest);
    if (BoxOpenScene) BoxOpenScene->SetActive(opened && mTankChest);
    if (btnOpen) btnOpen->gameObject()->SetActive(!opened);
    if (btnClaim) btnClaim->gameObject()->SetActive(opened);
}

// Takes the claim first and shows it afterwards, so the wait for the lid delays the tiles but not
// the save. Needs a non-null mLevelBoxInfo.
engine::Task<void> LevelBoxWnd::OpenBox() {
    // Hidden before the wait, so a second press cannot open the chest again during that second.
    if (btnOpen) btnOpen->gameObject()->SetActive(false);
    // Exactly the chest shown leaves the queue, with its claim, in one save.
    auto claim = ChestReward::OpenLevelBox(mLevelBoxInfo->id, false);
    engine::Audio::Play("OpenChest");
    co_await engine::WaitSeconds(1.0);
    ShowOpened(true);
    // Without a claim the box still stands open with its claim button, but no tiles are made.
    if (!claim) co_return;
    mArchitectureIDList = claim->prizeIDs;
    mBoxRewardList.clear();
    auto* data = DataManager::Instance();
    const int n = static_cast<int>(mArchitectureIDList.size());
    for (int i = 0; i < n; ++i) {
        const int id = mArchitectureIDList[static_cast<size_t>(i)];
        engine::GameObject* tile = nullptr;
        if (mItemType == eItemType_scene) {
            tile = TankTile(id);
        } else if (mItemType == eItemType_building) {
            const ArchitectureInfo* deco = data ? data->GetArchitectureInfo(id) : nullptr;
            tile = ChestUi::MakeTile(
                prefabPos, kDecorationTile,
                deco && deco->uiViewPath.size() >= 2
                    ? ChestUi::TableSprite(deco->uiViewPath[0], deco->uiViewPath[1], "UI/Chests/Decoration")
                    : ChestUi::KitSprite("UI/Chests/Decoration"),
                "");
        } else {
            // Coin amounts are read by the index of the prize id, so prizeNums must be at least as
            // long as prizeIDs here.
            tile = ChestUi::MakeTile(prefabPos, kCoinTile, ChestUi::KitSprite("UI/Kit/IconCoin"),
                                     ChestUi::AmountText(claim->prizeNums[static_cast<size_t>(i)]));
        }
        if (!tile) continue;
        mBoxRewardList.push_back(tile);
        // The slot is worked out from the full prize count: the second of three prizes passes n =
        // 3, i = 1, even if an earlier tile could not be made.
        ChestUi::FlyTileToSlot(tile, posPart, n, i);
    }
}

void LevelBoxWnd::OnBtnClaimClick() {
    // Only an opened chest has a claim, and a press during the close finds it paid.
    std::optional<ChestReward> paid;
    if (!ClaimOnce(&paid)) return;
    // Set before Hide, because OnAfterHide reads it for the coin flight. Fractions are dropped:
    // 120.9 coins fly as 120.
    mPaidCoins = paid ? static_cast<int>(std::trunc(paid->Coins())) : 0;
    // A tank chest with tiles stays open during their flight, and the landing hides it. Without
    // tiles nothing would land, so it takes the plain Hide below.
    if (mItemType == eItemType_scene && !mBoxRewardList.empty()) {
        FlyTanksHome();
        return;
    }
    Hide();
}

// Each tank's tile flies to the tank tab; the first to land closes the window.
void LevelBoxWnd::FlyTanksHome() {
    auto* ui = UIManager::Instance();
    auto* top = ui ? dynamic_cast<TopInfoWnd*>(ui->topInfoWnd) : nullptr;
    // The flight lasts 1.5 seconds and the window may be gone by then, so the callback holds a
    // handle and tests it instead of capturing this.
    engine::Handle<LevelBoxWnd> self(this);
    for (size_t i = 0; i < mBoxRewardList.size(); ++i) {
        engine::Transform* t = mBoxRewardList[i]->transform();
        const engine::Vec3 p0 = t->position();
        // The middle point bends the path: a tile at (100, 200) passes through (50, 250) on its
        // way to the tab, or to a point 900 above its start when there is no top bar.
        const engine::Vec3 p1{p0.x - 50, p0.y + 50, 0};
        const engine::Vec3 p2 = top ? top->GetSceneTrans()->position() : engine::Vec3{p0.x, p0.y + 900, 0};
        const int id = i < mArchitectureIDList.size() ? mArchitectureIDList[i] : 0;
        engine::Tweens::Scale(t, 0.25f, 1.5f);
        engine::Tweens::Path(t, {p0, p1, p2}, 1.5f).OnComplete([self, id] {
            // The top bar is looked up afresh at landing, since the pointer found at take-off may
            // no longer hold.
            auto* uiNow = UIManager::Instance();
            if (auto* bar = uiNow ? dynamic_cast<TopInfoWnd*>(uiNow->topInfoWnd) : nullptr)
                bar->SetSceneBubble(true, id);
            if (LevelBoxWnd* wnd = self.get()) wnd->Hide();
        });
    }
}

void LevelBoxWnd::OnAfterHide() {
    ChestUi::ClearChildren(prefabPos);
    mBoxRewardList.clear();
    // Closed another way after opening (the back key): what it held is paid now.
    if (std::optional<ChestReward> paid; ClaimOnce(&paid))
        mPaidCoins = paid ? static_cast<int>(std::trunc(paid->Coins())) : 0;
    // After a normal claim ClaimOnce fails above and mPaidCoins still holds the button's amount;
    // after another exit it was set just now. Either way the coins fly once, and the reset below
    // keeps them out of the next showing.
    if (mItemType == eItemType_coin && mPaidCoins > 0)
        FlyItem::FlyItemIcon(FlyItem::kCoin, mPaidCoins, nullptr, false);
    mPaidCoins = 0;
}
