/*
 * Builds a tile per fish-shop row and keeps its price, lock and tag in step with the player's
 * data. FishShopWnd makes the tiles once in InitPanel and refreshes them on each show; a tile
 * waits in proportion to its index, so the list fills in order. Pressing an unlocked tile opens
 * the preview with its row. At the guide's BuyFish step the first tile also puts a copy of itself
 * in the top bar's overlay, and a press there runs through the original tile.
 */
#include "screens/meta/FishShopWnd.h"

#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/GuideManager.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "screens/game/TopInfoWnd.h"
#include "screens/meta/FishTrade.h"
#include "screens/meta/ShopUi.h"
#include "services/TAEvent.h"

namespace {

// Replaces the whole colour with white at the given alpha, so an earlier tint is lost; null is
// ignored.
void SetAlpha(engine::Graphic* g, float alpha) {
    if (g) g->setColor({1, 1, 1, alpha});
}

}  // namespace

// The click handler captures this, so an item must keep its address. That is why the owners hold
// items through unique_ptr and not by value.
FishShopItem::FishShopItem(engine::GameObject* tile, const FishShopInfo* info, int index)
    : mTrans(tile), mInfo(info), mIndex(index) {
    mBtn = GameScreens::FindPart<engine::Button>(tile, "Click");
    ShopUi::Bind(mBtn, [this] { OnBtnClick(); });
    Init();
}

void FishShopItem::Init() {
    engine::GameObject* tile = mTrans.get();
    mCoinPart = GameScreens::FindPart(tile, "Click/Coin");
    mLevelPart = GameScreens::FindPart(tile, "Click/Level");
    txtPrice = GameScreens::FindPart<engine::Text>(tile, "Click/Coin/Container/Num");
    txtLevel = GameScreens::FindPart<engine::Text>(tile, "Click/Level/Num");
    imgMiddle = GameScreens::FindPart<engine::Image>(tile, "Click/Fish/Middle");
    imgTop = GameScreens::FindPart<engine::Image>(tile, "Click/Fish/Top");
    imgLock = GameScreens::FindPart(tile, "Click/Fish/IconLock");
    newGo = GameScreens::FindPart(tile, "Click/Fish/TagNew");
    RefreshItem();
}

bool FishShopItem::locked() const {
    auto* client = ClientManager::Instance();
    // Reaching the level is enough: level 5 opens a tile with unlock level 5, level 4 does not.
    return client && client->UserData().Level < mUnlockLevel;
}

engine::Task<void> FishShopItem::RefreshItem() {
    // Each call takes a new number. After the wait only the call that still holds the latest
    // number goes on, so quick refreshes do not draw the tile several times.
    const int refresh = ++mRefresh;
    auto* client = ClientManager::Instance();
    auto* data = DataManager::Instance();
    if (!client || !data) co_return;
    const int bought = client->GetBuyFishCount(mInfo->fishID);
    mPrice = static_cast<float>(
        FishTrade::Price(*mInfo, bought, GuideManager::Instance()->GetCurStep()).value_or(0));
    const LevelInfo* level = data->GetLevelInfoByFishID(mInfo->fishID);
    // A fish that no level row names gets 0 and needs no level.
    mUnlockLevel = level ? level->level : 0;
    if (mIndex > 0) {  // the guide's copy (index -1) fills at once
        // Tile 3 waits 0.15 s; tile 0 skips the wait.
        co_await engine::WaitSeconds(mIndex * kFillGap);
        if (refresh != mRefresh || !mTrans) co_return;
    }
    // Goes before Show, which sets the alpha of the model's graphic.
    Create3DFish(mInfo->fishID);
    Show();
}

void FishShopItem::Show() {
    auto* client = ClientManager::Instance();
    if (!client) return;
    const bool isLocked = locked();
    ShopUi::SetShown(mCoinPart, !isLocked);
    ShopUi::SetShown(mLevelPart, isLocked);
    ShopUi::SetShown(imgLock, isLocked);
    engine::Graphic* model = mFishGo ? mFishGo->GetComponentInChildren<engine::Graphic>() : nullptr;
    // The locked look returns early, so a locked tile neither updates its price text nor starts
    // the guide.
    if (isLocked) {
        if (txtLevel) txtLevel->setText("Lv." + std::to_string(mUnlockLevel));
        SetAlpha(model, 0.5f);
        SetAlpha(imgTop, 0.6f);
        SetAlpha(imgMiddle, 0.5f);
        SetAlpha(txtLevel, 0.5f);
        ShopUi::SetShown(newGo, false);
        return;
    }
    if (txtPrice) {
        const bool free = mPrice <= 0;
        txtPrice->setText(free ? ShopUi::Tr("shop.price.free") : std::to_string(static_cast<int>(mPrice)));
        // The word for free is set smaller than the digits.
        txtPrice->fontSize = free ? 50 : 60;
    }
    SetAlpha(model, 1);
    SetAlpha(imgTop, 1);
    SetAlpha(imgMiddle, 1);
    SetAlpha(txtLevel, 1);
    ShopUi::SetShown(newGo, client->GetBuyFishCount(mInfo->fishID) < 1);
    // Only index 0 starts the guide. The copy has index -1, so its own Show cannot make a further
    // copy.
    if (mIndex == 0 && GuideManager::Instance()->GetCurStep() == GuideManager::Step::BuyFish) ShowGuide();
}

void FishShopItem::ShowGuide() {
    TopInfoWnd* top = ShopUi::TopBar();
    engine::GameObject* overlay = top ? top->buyFishGuidePart.get() : nullptr;
    // mGuideItem is set once the copy exists, so later refreshes of the tile do not add another.
    if (mGuideItem || !overlay || !mTrans) return;
    overlay->SetActive(true);
    engine::GameObject* copy = ShopUi::Make(FishShopWnd::kTileTemplate, overlay, "GuideFishItem");
    if (!copy) return;
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
        // Both anchors sit at the centre, so the size below is absolute and does not stretch with
        // the overlay.
        rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->setSizeDelta({402, 554});
    }
    // The tile and the overlay have different parents, so the copy is placed by world position.
    // Then only its local depth is changed, which leaves it over the tile in x and y.
    const engine::Vec3 at = mTrans->transform()->position();
    copy->transform()->setPosition(at);
    engine::Vec3 local = copy->transform()->localPosition();
    copy->transform()->setLocalPosition({local.x, local.y, -200});
    mGuideItem = std::make_unique<FishShopItem>(copy, mInfo, -1);
    // Runs this tile's OnBtnClick, not the copy's. The overlay belongs to the top bar, so it is
    // held by a handle and checked at the press.
    auto buy = [this, overlay = engine::Handle<engine::GameObject>(overlay)] {
        OnBtnClick();
        if (overlay) overlay->SetActive(false);
    };
    ShopUi::Bind(GameScreens::FindPart<engine::Button>(copy, "Click"), buy);
    if (engine::GameObject* finger = top->buyFishGuideFinger.get()) {
        finger->transform()->setPosition(copy->transform()->position());
        const engine::Vec3 p = finger->transform()->localPosition();
        // Shifts the finger 40 by 80 from the copy's centre and, at -370, to a different depth
        // from the copy's -200.
        finger->transform()->setLocalPosition({p.x + 40, p.y + 80, -370});
        if (engine::GameObject* first = finger->child(0))
            ShopUi::Bind(first->GetComponent<engine::Button>(), buy);
        finger->SetAsLastSibling();
    }
}

void FishShopItem::OnBtnClick() {
    if (locked()) {
        engine::Log::Debug("未解锁");
        return;
    }
    KelvaraGame::TAEvent::SendFunnelNewPlayerEvent("first_fish_click");
    // mInfo is already a const FishShopInfo*, the exact type that FishDisplayWnd::OnShow asks of
    // the parameter.
    if (auto* ui = UIManager::Instance()) ui->ShowWnd(eUi_fishDisplayWnd, std::vector<std::any>{mInfo});
}

void FishShopItem::Create3DFish(int fishID) {
    // The model is made once per tile and switched on again afterwards, so fishID matters only on
    // the first call. That holds because a tile keeps its row for life.
    if (mFishGo) {
        mFishGo->SetActive(true);
        return;
    }
    if (!imgMiddle) return;
    engine::GameObject* model =
        engine::Template::Instantiate(ShopUi::FishModelPath(fishID), imgMiddle->gameObject());
    if (!model) return;
    model->transform()->setLocalScale({1.5f, 1.5f, 1.5f});
    model->transform()->setLocalPosition({0, 0, -50});
    mFishGo = engine::Handle<engine::GameObject>(model);
}

void FishShopItem::DestoryFish() {
    ++mRefresh;  // a refresh still waiting must not show the model again
    // Only switched off, despite the name; the next Create3DFish reuses it.
    if (mFishGo) mFishGo->SetActive(false);
}

engine::Button* FishShopWnd::BackButton() const {
    return ShopUi::TabBackButton();
}

void FishShopWnd::OnInit() {
    scrollRect = GameScreens::FindPart<engine::ScrollRect>(gameObject(), "Content/Center/ScrollView");
    mContent = GameScreens::FindPart(gameObject(), "Content/Center/ScrollView/FishList");
    shopItemFinal = GameScreens::FindPart(gameObject(), "Content/Center/ScrollView/FishList/ShopItemFinal");
    InitPanel();
}

void FishShopWnd::InitPanel() {
    auto* data = DataManager::Instance();
    if (!data || !mContent) return;
    const auto rows = data->GetFishShopAllInfo();
    mFishShopItems.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* tile = ShopUi::Make(kTileTemplate, mContent, "FishItem" + std::to_string(i));
        // A tile that could not be made is skipped, but the ones after it keep their row index and
        // so their place in the timing.
        if (!tile) continue;
        mFishShopItems.push_back(std::make_unique<FishShopItem>(tile, rows[i], static_cast<int>(i)));
    }
    // One gap more than the last tile waits: 12 rows give 0.6 s, while tile 11 appears at 0.55 s.
    mWaitFinalItemTimer = static_cast<float>(rows.size()) * FishShopItem::kFillGap;
    WaitShowShopItemFinal();
}

void FishShopWnd::OnShow() {
    // Restarts the fill; tiles still waiting from their constructor drop that older refresh.
    RefreshPanel();
    ShopUi::Trigger(animator.get(), "Show");
    if (auto* gc = GameController::Peek()) gc->ShowGaussianBlur();
    if (auto* top = ShopUi::TopBar()) top->ShowFishShopTop();
    WaitShowShopItemFinal();
    KelvaraGame::TAEvent::SendFunnelNewPlayerEvent("fish_shop_click");
}

void FishShopWnd::RefreshPanel() {
    for (auto& item : mFishShopItems) item->RefreshItem();
}

engine::Task<void> FishShopWnd::WaitShowShopItemFinal() {
    if (!shopItemFinal) co_return;
    engine::Handle<engine::GameObject> self(gameObject());
    co_await engine::WaitSeconds(mWaitFinalItemTimer);
    // The shop may have been closed or destroyed during the wait; without this test the final item
    // would show in a hidden list.
    if (!self || !gameObject()->activeSelf()) co_return;
    shopItemFinal->SetActive(true);
    // The tiles were added to the same parent after it, so it has to be moved behind them.
    shopItemFinal->SetAsLastSibling();
}

void FishShopWnd::OnHide() {
    if (auto* gc = GameController::Peek()) gc->HideGaussianBlur();
    if (auto* top = ShopUi::TopBar()) top->HideFishShopTop();
    for (auto& item : mFishShopItems) item->DestoryFish();
    // Hidden again so that the next showing brings it in after the tiles, not before them.
    ShopUi::SetShown(shopItemFinal, false);
}
