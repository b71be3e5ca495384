/*
 * Lets the player pick fish of one tank and sell them together. SellFishWnd fills a pool of
 * SellFishItem cells, and each tap on a cell reports back through BtnCallBack, which keeps the
 * chosen records and the running price in step. The sell button removes the fish, pays the total
 * and closes, and closing brings the tank list back. Models load asynchronously, so a cell may be
 * cleared or refilled before its model arrives. SellConfirmWnd is independent of this: it runs the
 * action it was shown with if the player agrees.
 */
#include "screens/meta/SellFishWnd.h"

#include <algorithm>

#include "aquarium/FishBase.h"
#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/LevelInfo.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/TimedTasks.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/Helper.h"
#include "framework/UIManager.h"
#include "screens/game/TopInfoWnd.h"
#include "screens/meta/FishTrade.h"
#include "screens/meta/SceneWnd.h"
#include "screens/meta/ShopUi.h"
#include "services/TAEvent.h"
#include "services/TEAEventType.h"

namespace {

// Without a shop row or the data manager the value is 0, so such a fish leaves the total
// unchanged.
int SaleValueOf(const FishShopInfo* row) {
    auto* data = DataManager::Instance();
    return row && data ? FishTrade::SaleValue(data->GetMiscInfo().sellFishRate, *row) : 0;
}

// The grid by the number of fish: cell size and model scale.
struct GridForm {
    engine::Vec2 cell;
    float scale;
};
// More fish get smaller cells and models: 6 fish still use 400 by 400 at full scale, 7 to 12 use
// 280 by 300 at 0.85, and 13 or more use 200 by 220 at 0.7.
GridForm GridFor(size_t n) {
    if (n <= 6) return {{400, 400}, 1.0f};
    if (n <= 12) return {{280, 300}, 0.85f};
    return {{200, 220}, 0.7f};
}

}  // namespace

SellFishItem::SellFishItem(engine::GameObject* cell, const FishData& record, Report action, float scale)
    : mTrans(cell), mAction(std::move(action)) {
    mBtn = cell->GetComponent<engine::Button>();
    animator = cell->GetComponent<engine::Animator>();
    mOn = GameScreens::FindPart(cell, "Fishnet");
    middleTrans = GameScreens::FindPart(cell, "Fish/Middle");
    InitItem(record, scale);
}

void SellFishItem::InitItem(const FishData& record, float scale) {
    // Outdates any load still running for the previous fish. A load begun at fill 1 finds 2 here
    // and drops its model.
    ++mFill;
    DestroyModel();
    mFishScale = scale;
    mTrans->SetActive(true);
    mFishData = record;
    auto* data = DataManager::Instance();
    mInfo = data ? data->GetFishShopInfo(record.id) : nullptr;
    if (!mInfo)
        engine::Log::Warning("sell screen: fish " + std::to_string(record.id) +
                             " has no shop row, so no price");
    // RefreshPanel calls OnHide on a used cell before refilling it, so the previous listener is
    // already gone.
    ShopUi::Bind(mBtn, [this] { OnBtnClick(); });
    Create3DFish(record.id);
    mState = State::unSelect;
    // A net still on its way out from the last fish would otherwise hide the net of this one
    // later. The item's address makes the timer name its own; it stays fixed because the window
    // holds its items by unique_ptr.
    engine::TimedTasks::Stop("OutNetTimer" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    ShopUi::SetShown(mOn, false);
}

engine::Task<void> SellFishItem::Create3DFish(int fishID) {
    const int fill = mFill;
    // A local handle, tested first after the wait: if the cell object is gone, the check stops
    // before it reads any member of the item.
    engine::Handle<engine::GameObject> cell = mTrans;
    auto asset = co_await engine::Resources::LoadAsync<engine::JsonAsset>(ShopUi::FishModelPath(fishID));
    // Cleared or filled with another fish meanwhile: this model has no cell any more.
    if (!cell || fill != mFill || !asset || !middleTrans) co_return;
    engine::GameObject* model = engine::Template::Instantiate(*asset, middleTrans);
    if (!model) co_return;
    // The grid's scale applies on top of the base size: a 0.85 grid gives 1.0625.
    const float s = 1.25f * mFishScale;
    model->transform()->setLocalScale({s, s, s});
    model->transform()->setLocalPosition({0, 0, -100});
    mFish = engine::Handle<engine::GameObject>(model);
}

void SellFishItem::DestroyModel() {
    if (mFish) engine::GameObject::Destroy(mFish.get());
    mFish = {};
}

bool SellFishItem::netShown() const {
    return mOn && mOn->activeSelf();
}

void SellFishItem::OnBtnClick() {
    if (!mInfo) return;  // a fish without a price cannot be sold
    const std::string timer = "OutNetTimer" + std::to_string(reinterpret_cast<uintptr_t>(this));
    if (mState == State::selected) {
        mState = State::unSelect;
        OutNet();
    } else {
        engine::Log::Debug("Select: " + std::to_string(mInfo->id));
        mState = State::selected;
        // Taking the fish again within the second that the net needs to leave must cancel the
        // pending hide, or the net would vanish from a selected fish.
        engine::TimedTasks::Stop(timer);
        ShopUi::ResetTrigger(animator, "Out");
        ShopUi::Trigger(animator, "In");
        ShopUi::SetShown(mOn, true);
    }
    // Reported after mState has changed, so the window receives the new state and adds or
    // subtracts accordingly.
    if (mAction) mAction(mFishData, mInfo, mState);
}

void SellFishItem::OutNet() {
    ShopUi::ResetTrigger(animator, "In");
    ShopUi::Trigger(animator, "Out");
    const std::string timer = "OutNetTimer" + std::to_string(reinterpret_cast<uintptr_t>(this));
    engine::TimedTasks::Stop(timer);
    engine::GameObject* net = mOn;
    // The net stays visible while the Out animation plays and is hidden afterwards. Stopping the
    // same-named timer first leaves one hide pending per cell.
    engine::TimedTasks::Delay(
        kNetOutSeconds, [net] { ShopUi::SetShown(net, false); }, timer, mTrans.get());
}

// Empties the cell but keeps it for reuse: InitItem activates it again and binds a new listener.
// Raising mFill makes a model still loading drop out.
void SellFishItem::OnHide() {
    ++mFill;
    if (mBtn) mBtn->onClick.RemoveAllListeners();
    engine::TimedTasks::Stop("OutNetTimer" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    mTrans->SetActive(false);
    DestroyModel();
}

void SellFishWnd::OnInit() {
    mContent = GameScreens::FindPart(gameObject(), "Content/Center/View/Viewport/FishList");
    mGrid = mContent ? mContent->GetComponent<engine::GridLayoutGroup>() : nullptr;
    btnClose = GameScreens::FindPart<engine::Button>(gameObject(), "Content/Center/BtnGroup/BtnReturn");
    btnSell = GameScreens::FindPart<engine::Button>(gameObject(), "Content/Center/BtnGroup/BtnSell");
    mCoin = GameScreens::FindPart(gameObject(), "Content/Center/Bewrite/Coin");
    txtPrice = GameScreens::FindPart<engine::Text>(gameObject(), "Content/Center/Bewrite/Coin/Num");
    ShopUi::Bind(btnClose, [this] { Hide(); });
    SetBackButton(btnClose);
    ShopUi::Bind(btnSell, [this] { OnSellBtnClick(); });
}

void SellFishWnd::OnShow(const std::vector<std::any>& wndParams) {
    // The pointer form of any_cast gives null for another type instead of throwing, so without a
    // usable id the last tank is kept.
    if (!wndParams.empty())
        if (auto* id = std::any_cast<int>(&wndParams[0])) mSceneID = *id;
    mPrice = 0;
    mSold = false;
    RefreshPanel();
    // The tank list's OnHide turns off the blur and its own top bar, so this window sets up both
    // after asking it to hide.
    if (auto* ui = UIManager::Instance()) ui->HideWnd(eUi_sceneWnd);
    if (auto* top = ShopUi::TopBar()) {
        top->OnlyShowTop();
        top->ShowSellTop();
    }
    if (auto* gc = GameController::Peek()) gc->ShowGaussianBlur();
}

void SellFishWnd::RefreshPanel() {
    mSellFishDataList.clear();
    std::vector<FishData> fish;
    for (const auto& [uid, record] : ClientManager::Instance()->FishDataDict())
        if (record.sceneID == mSceneID) fish.push_back(record);
    // All cells are cleared first, then as many as needed are refilled. Going from eight fish to
    // five leaves three hidden cells in the pool.
    for (auto& cell : mSellFishItemList) cell->OnHide();
    ShopUi::SetShown(mCoin, true);
    // Only the text is reset. mPrice keeps its value, because OnSellBtnClick still needs the total
    // after the refresh that follows a sale.
    if (txtPrice) txtPrice->setText("0");
    const GridForm form = GridFor(fish.size());
    if (mGrid) mGrid->cellSize = form.cell;
    mFishScale = form.scale;
    for (size_t k = 0; k < fish.size(); ++k) {
        if (k < mSellFishItemList.size()) {
            mSellFishItemList[k]->InitItem(fish[k], mFishScale);
            continue;
        }
        engine::GameObject* cell = ShopUi::Make(kCellTemplate, mContent, "SellFishItem" + std::to_string(k));
        if (!cell) break;
        mSellFishItemList.push_back(std::make_unique<SellFishItem>(
            cell, fish[k],
            [this](const FishData& record, const FishShopInfo* row, int state) {
                BtnCallBack(record, row, state);
            },
            mFishScale));
    }
}

void SellFishWnd::BtnCallBack(const FishData& record, const FishShopInfo* row, int state) {
    const int value = SaleValueOf(row);
    if (state == SellFishItem::State::selected) {
        mPrice += value;
        mSellFishDataList.push_back(record);
    } else {
        mPrice -= value;
        // Matched by uid, since several fish can share the same id. With fish worth 30 and 50
        // chosen, dropping the first takes the total from 80 to 50.
        std::erase_if(mSellFishDataList, [&](const FishData& f) { return f.uid == record.uid; });
    }
    ShowPrice();
}

void SellFishWnd::ShowPrice() {
    ShopUi::SetShown(mCoin, true);
    if (txtPrice) txtPrice->setText(std::to_string(mPrice));
}

void SellFishWnd::OnSellBtnClick() {
    if (mSold || mSellFishDataList.empty()) return;
    // Set before the sale, so another press while the window closes cannot sell again.
    mSold = true;
    OnSellFishCallback();
    Hide();
    Helper::FlyItemIcon(eItemType_coin, mPrice, nullptr, false);
}

void SellFishWnd::OnSellFishCallback() {
    std::vector<std::string> uids;
    for (const FishData& record : mSellFishDataList) {
        // Fish of a tank not on screen have no live object; their records go all the same.
        for (auto& [key, fish] : FishBase::fishDict) {
            if (fish && fish->fishData().uid == record.uid) {
                // The live fish is removed from the aquarium here; its saved record goes with
                // SellFish below.
                fish->OnDestroy();
                break;
            }
        }
        uids.push_back(record.uid);
    }
    // The records go before RefreshPanel rebuilds the grid, or the sold fish would be listed
    // again. The chosen list holds copies, so the events below can still read them.
    ClientManager::Instance()->SellFish(uids, mPrice);
    for (const FishData& record : mSellFishDataList)
        KelvaraGame::TAEvent::SendFishUpdateEvent(TEAEventType::FishChangeSell, -1, record.id);
    KelvaraGame::TAEvent::SendCoinsUpdateEvent(TEAEventType::Fish, mPrice);
    mSellFishDataList.clear();
    RefreshPanel();
    if (auto* ui = UIManager::Instance())
        if (auto* list = ui->GetWnd<SceneWnd>(eUi_sceneWnd)) list->RefreshItem();
}

void SellFishWnd::OnHide() {
    // Cleared cells drop the models still loading for them.
    for (auto& cell : mSellFishItemList) cell->OnHide();
    auto* ui = UIManager::Instance();
    if (!ui) return;
    if (ui->topInfoWnd) ui->topInfoWnd->Show();
    // Comes before the tank list is shown, because that window's OnShow turns the blur on again;
    // afterwards, this call would remove it.
    if (auto* gc = GameController::Peek()) gc->HideGaussianBlur();
    ui->ShowWnd(eUi_sceneWnd);
}

void SellConfirmWnd::OnInit() {
    btnOk = GameScreens::FindPart<engine::Button>(gameObject(), "Content/Center/BtnGroup/btnOk");
    btnNo = GameScreens::FindPart<engine::Button>(gameObject(), "Content/Center/BtnGroup/btnNo");
    ShopUi::Bind(btnOk, [this] { OnBtnOkClick(); });
    ShopUi::Bind(btnNo, [this] { OnBtnNoClick(); });
    SetBackButton(btnNo);
}

void SellConfirmWnd::OnShow(const std::vector<Action>& wndParams) {
    // The first parameter is the action for yes. Without one, both buttons just close the dialog.
    mOkAction = wndParams.empty() ? nullptr : wndParams[0];
}

void SellConfirmWnd::OnBtnOkClick() {
    // Taken before the hide, so a second press during the close runs nothing.
    Action ok = std::move(mOkAction);
    // Moving from a callable need not leave it empty, so it is cleared explicitly.
    mOkAction = nullptr;
    if (ok) ok();
    Hide();
}

void SellConfirmWnd::OnBtnNoClick() {
    mOkAction = nullptr;
    Hide();
}
