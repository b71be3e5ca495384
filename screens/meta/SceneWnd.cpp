/*
 * Lists the tanks and lets the player switch between them or go on to sell fish. SceneWnd builds
 * the rows once, and each SceneItem redraws itself from the player's data on every refresh. A tap
 * on an owned tank stores it as current, then calls back to the window so that the other rows
 * redraw too. The player's data decides which tank is current; a row's mState is a copy for
 * drawing and for filtering taps.
 */
#include "screens/meta/SceneWnd.h"

#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/BundleManager.h"
#include "framework/Helper.h"
#include "framework/UIManager.h"
#include "screens/game/TopInfoWnd.h"
#include "screens/meta/FishTrade.h"
#include "screens/meta/ShopUi.h"

namespace {

// Slots the player cannot own yet are drawn in the tank's deep blue.
constexpr engine::Color kLockedTint{3 / 255.0f, 39 / 255.0f, 79 / 255.0f, 1};

}  // namespace

// Only the info pointer is kept and Init reads through it at once, so it must not be null and must
// outlive the row.
SceneItem::SceneItem(engine::GameObject* row, const SceneInfo* info, std::function<void()> action)
    : mTrans(row), mInfo(info), mAction(std::move(action)) {
    Init();
}

void SceneItem::Init() {
    using GameScreens::FindPart;
    engine::GameObject* row = mTrans.get();
    mLockPart = FindPart(row, "Group/TankPicture/Unlock");
    txtLock = FindPart<engine::Text>(mLockPart, "Text");
    mTitleGo = FindPart(row, "Group/TankPicture/Title");
    mLockMask = FindPart(row, "Group/TankPicture/LockMask");
    mFishNumPartGo = FindPart(row, "Group/TankPicture/FishNumPart");
    txtFishNum = FindPart<engine::Text>(row, "Group/TankPicture/FishNumPart/txtNum");
    txtName = FindPart<engine::Text>(row, "Group/TankPicture/TankName");
    imgSmallBg = FindPart<engine::Image>(row, "Group/TankPicture/Click/Bg");
    imgSceneIcon = FindPart<engine::Image>(row, "Group/TankPicture/imgSceneIcon");
    btnOutScene = FindPart<engine::Button>(row, "Group/TankPicture/Click/Bar/BtnSell");
    goBtnOutScene = FindPart(row, "Group/TankPicture/Click/Bar/Bg");
    if (btnOutScene) {
        mBtnOutSceneIconGo = FindPart(btnOutScene->gameObject(), "Click/Icon");
        mBtnOutSceneIconGrayGo = FindPart(btnOutScene->gameObject(), "Click/IconGray");
    }
    ShopUi::Bind(row ? row->GetComponent<engine::Button>() : nullptr, [this] { OnBtnClick(); });
    ShopUi::Bind(btnOutScene, [this] { OnBtnOutSceneClick(); });
    for (int i = 0; i < 5; ++i) {
        garnishItems[i] = FindPart(row, "Group/GarnishList/GarnishItem" + std::to_string(i));
        mbuildLockGos[i] = FindPart(garnishItems[i], "Lock");
        mbuildIconGos[i] = FindPart<engine::Image>(garnishItems[i], "Icon");
        ShopUi::Bind(garnishItems[i] ? garnishItems[i]->GetComponent<engine::Button>() : nullptr,
                     [this, i] { OnSlotClick(i); });
    }
    mAnimator = row ? row->GetComponent<engine::Animator>() : nullptr;
    if (txtName) txtName->setText(ShopUi::Tr(mInfo->name));
    // Each tank's own picture; other tanks keep the row template's.
    const char* icon = nullptr;
    const char* iconAtlas = nullptr;
    const char* bg = nullptr;
    if (mInfo->id == 1) icon = "s01_fishtank", iconAtlas = "UI/UI5", bg = "img_fishpods1";
    if (mInfo->id == 2) icon = "s02_fishtank", iconAtlas = "UI/UI7", bg = "img_fishpods2";
    if (icon && imgSceneIcon) imgSceneIcon->setSprite(BundleManager::LoadSprite(iconAtlas, icon));
    if (bg && imgSmallBg) imgSmallBg->setSprite(BundleManager::LoadSprite("UI/UI6", bg));
}

void SceneItem::OnSlotClick(int slot) {
    auto* data = DataManager::Instance();
    // The hint is looked up from the decoration that belongs to this tank and slot, so its level
    // is the decoration's, not the tank's.
    const ArchitectureInfo* deco =
        data ? data->GetArchitectureInfo(FishTrade::SlotDecorationID(mInfo->id, slot)) : nullptr;
    // A slot without a decoration row has nothing to unlock, so it has no hint either.
    if (!deco) return;
    Helper::ShowTipsPopup(ShopUi::Fill("tips.hint.unlock", std::to_string(deco->unlockLevel)), false);
}

// Reads the lock picture rather than the player's data, so the answer is as fresh as the last
// RefreshItem. A slot without a lock object counts as not owned.
bool SceneItem::SlotOwned(int slot) const {
    return mbuildLockGos[slot] && !mbuildLockGos[slot]->activeSelf();
}

void SceneItem::RefreshItem() {
    auto* client = ClientManager::Instance();
    auto* data = DataManager::Instance();
    if (!client || !data) return;
    const ::UserData& user = client->UserData();
    const bool owned =
        std::find(user.SceneIDs.begin(), user.SceneIDs.end(), mInfo->id) != user.SceneIDs.end();
    // Ownership is tested first, so a tank missing from SceneIDs is locked even if it were the
    // current one. With tanks 1 and 2 owned and 2 current, tank 1 gets unlock, tank 2 selected and
    // tank 3 locking.
    SetState(!owned ? State::locking : user.CurSceneID == mInfo->id ? State::selected : State::unlock);

    const int fish = FishTrade::FishInTank(client->FishDataDict(), mInfo->id);
    // Fish present against capacity: three fish in a tank for ten read "3/10". An empty tank also
    // greys the sell button and disables it, so the sell screen is not opened with nothing to
    // sell.
    if (txtFishNum) txtFishNum->setText(std::to_string(fish) + "/" + std::to_string(mInfo->fishCount));
    ShopUi::SetShown(mBtnOutSceneIconGrayGo, fish == 0);
    ShopUi::SetShown(mBtnOutSceneIconGo, fish > 0);
    if (btnOutScene) btnOutScene->setInteractable(fish > 0);

    for (int i = 0; i < 5; ++i) {
        const ArchitectureInfo* deco = data->GetArchitectureInfo(FishTrade::SlotDecorationID(mInfo->id, i));
        // A slot with no decoration row counts as not owned: its lock shows while its icon is
        // hidden below.
        const bool has = deco && FishTrade::OwnsDecoration(client->ArchitectureDataDict(), deco->id);
        ShopUi::SetShown(mbuildLockGos[i], !has);
        if (engine::Image* icon = mbuildIconGos[i]) {
            icon->setColor(has ? engine::Color::White() : kLockedTint);
            // Only icons of decorations not yet owned take taps themselves.
            icon->setRaycastTarget(!has);
            // The path holds the atlas name first and the sprite name second; with fewer than two
            // entries the icon has no sprite.
            icon->setSprite(deco && deco->uiViewPath.size() >= 2
                                ? BundleManager::LoadSprite("UI/" + deco->uiViewPath[0], deco->uiViewPath[1])
                                : nullptr);
            ShopUi::SetShown(icon->gameObject(), deco != nullptr);
        }
    }
}

// Changes only what the row shows and remembers; storing the current tank is left to OnBtnClick.
// The fish count and the sell button appear on the current tank alone.
void SceneItem::SetState(int state) {
    mState = state;
    const bool locked = state == State::locking;
    const bool current = state == State::selected;
    // The text sits inside mLockPart, which is shown only for locked tanks, so the player sees
    // just the unlock hint.
    if (txtLock)
        txtLock->setText(locked    ? ShopUi::Fill("tips.hint.unlock", std::to_string(mInfo->unlockLevel))
                         : current ? "selected"
                                   : "unlock");
    ShopUi::SetShown(mLockPart, locked);
    ShopUi::SetShown(mLockMask, locked);
    ShopUi::SetShown(mTitleGo, current);
    ShopUi::SetShown(mFishNumPartGo, current);
    if (imgSceneIcon) ShopUi::SetShown(imgSceneIcon->gameObject(), !locked);
    if (btnOutScene) ShopUi::SetShown(btnOutScene->gameObject(), current);
    ShopUi::SetShown(goBtnOutScene, current);
    if (current) ShopUi::PlayState(mAnimator, "TankItem_selected");
}

void SceneItem::OnBtnClick() {
    if (mState == State::locking || mState == State::selected) return;
    // The new tank is stored before the callback, because the callback refreshes every row from
    // the player's data. Done the other way round, the old tank would be drawn as selected again.
    if (auto* client = ClientManager::Instance()) client->SetScene(mInfo->id);
    if (mAction) mAction();
    SetState(State::selected);
}

void SceneItem::OnBtnOutSceneClick() {
    if (mState == State::locking) return;
    engine::Log::Debug("捞起");
    // The tank id travels as the first window parameter, which the sell screen reads back to
    // choose whose fish to list.
    if (auto* ui = UIManager::Instance()) ui->ShowWnd(eUi_sellFishWnd, std::vector<std::any>{mInfo->id});
}

void SceneItem::PlayAnim() {
    ShopUi::PlayState(mAnimator, "TankItem_reduction");
}

engine::Button* SceneWnd::BackButton() const {
    return ShopUi::TabBackButton();
}

void SceneWnd::OnInit() {
    scrollRect = GameScreens::FindPart<engine::ScrollRect>(gameObject(), "Content/Center/ScrollView");
    mContent = GameScreens::FindPart(gameObject(), "Content/Center/ScrollView/TypeList");
    InitPanel();
}

void SceneWnd::InitPanel() {
    mSceneItemList.clear();
    auto* data = DataManager::Instance();
    if (!data || !mContent) return;
    // Runs once, from OnInit. Later showings reuse these rows and only refresh them.
    const auto rows = data->GetSceneAllInfo();
    mSceneItemList.reserve(rows.size());  // rows bind `this`, so they never move
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* row =
            ShopUi::Make(SceneItem::kTemplate, mContent, "TankItem" + std::to_string(i));
        // A row that cannot be made is skipped, so positions in mSceneItemList may differ from
        // those in the table. Each item carries its own info for that reason.
        if (!row) continue;
        mSceneItemList.emplace_back(row, rows[i], [this] { OnSceneItemClick(); });
    }
}

void SceneWnd::OnShow() {
    // Tanks, fish and decorations may have changed while the window was hidden, so the rows are
    // redrawn before the show animation starts.
    RefreshItem();
    ShopUi::Trigger(animator.get(), "Show");
    if (auto* top = ShopUi::TopBar()) top->ShowSceneTop();
    if (auto* gc = GameController::Peek()) gc->ShowGaussianBlur();
}

void SceneWnd::RefreshItem() {
    for (SceneItem& item : mSceneItemList) item.RefreshItem();
}

void SceneWnd::OnHide() {
    if (auto* top = ShopUi::TopBar()) top->HideSceneTop();
    if (auto* gc = GameController::Peek()) gc->HideGaussianBlur();
}

void SceneWnd::OnSceneItemClick() {
    // The reduction animation goes to all rows first; the refresh then starts the selected
    // animation on the current one. In the opposite order the reduction would replace it.
    for (SceneItem& item : mSceneItemList) item.PlayAnim();
    RefreshItem();
}
