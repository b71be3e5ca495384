/*
 * Shows one fish-shop row as a large preview, runs its purchase, and drives the dialog for a full
 * tank. OnShow takes the row, works out the price and fills the labels; Create3DFish adds the
 * model once its asset has loaded. Leaving goes through state: a handler sets it and hides the
 * window, and OnAfterHide reads it to choose the next screen. mActed stops a second press,
 * mShowing voids late loads, and mBlurred pairs the blur with one removal.
 */
#include "screens/meta/FishDisplayWnd.h"

#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/GuideManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/Helper.h"
#include "framework/UIManager.h"
#include "screens/game/TopInfoWnd.h"
#include "screens/meta/FishTrade.h"
#include "screens/meta/ShopUi.h"
#include "services/TAEvent.h"
#include "services/TEAEventType.h"

void FishDisplayWnd::OnInit() {
    engine::GameObject* fish = GameScreens::FindPart(gameObject(), "Content/Center/Box/FishGroup");
    engine::GameObject* other = GameScreens::FindPart(gameObject(), "Content/Center/Box/OtherGroup");
    mMiddle = GameScreens::FindPart(fish, "Fish/Middle");
    newGo = GameScreens::FindPart(fish, "Fish/TagNew");
    btnAck = GameScreens::FindPart<engine::Button>(other, "BtnGroup/BtnBuy");
    txtAck = GameScreens::FindPart<engine::Text>(other, "BtnGroup/BtnBuy/Click/Text");
    btnAck1 = GameScreens::FindPart<engine::Button>(other, "BtnGroup/BtnBuy2");
    txtAck1 = GameScreens::FindPart<engine::Text>(other, "BtnGroup/BtnBuy2/Click/Text");
    guideFingerGo = GameScreens::FindPart(other, "BtnGroup/BtnBuy2/GuideFinger");
    btnCancel = GameScreens::FindPart<engine::Button>(other, "BtnGroup/BtnCancel");
    txtName = GameScreens::FindPart<engine::Text>(other, "Name");
    txtDescription = GameScreens::FindPart<engine::Text>(other, "Present/Text");
    txtAddCoin = GameScreens::FindPart<engine::Text>(other, "Empiric/Num");
    txtPrice = GameScreens::FindPart<engine::Text>(other, "Coin/Num");
    CoinLackTips = gameObject()->FindChild("Content/Center/CoinLackTips");
    // Both buy buttons run the same handler; OnShow lets only one of them be seen at a time.
    ShopUi::Bind(btnAck, [this] { OnBtnAck(); });
    ShopUi::Bind(btnAck1, [this] { OnBtnAck(); });
    ShopUi::Bind(btnCancel, [this] { OnBtnCancel(); });
    SetBackButton(btnCancel);  // hidden while the guide asks for the purchase
}

void FishDisplayWnd::OnShow(const std::vector<std::any>& wndParams) {
    ++mShowing;
    mActed = false;
    // Hidden from outside (a tab of the top bar), the preview leads nowhere: the last showing's
    // coin shortage must not open the coin shop again.
    state = buy;
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so the
    // parameter must hold exactly a const FishShopInfo*. Without one, mInfo keeps the row of the
    // previous showing.
    if (!wndParams.empty())
        if (auto* row = std::any_cast<const FishShopInfo*>(&wndParams[0])) mInfo = *row;
    auto* ui = UIManager::Instance();
    // The shop's OnHide takes back its own blur and top bar dressing, so it has to go before the
    // preview asks for both below; in the other order it would undo them.
    if (ui) ui->HideWnd(eUi_fishShopWnd);
    // One blur per showing, taken back on whichever way the preview is left.
    if (!mBlurred)
        if (auto* gc = GameController::Peek()) {
            gc->ShowGaussianBlur();
            mBlurred = true;
        }
    if (auto* top = ShopUi::TopBar()) {
        top->OnlyShowTop();
        top->ShowFishShopTop();
    }
    if (!mInfo) {
        engine::Log::Error("fish preview: shown without a fish-shop row");
        // With cancel, OnAfterHide leads back to the shop instead of leaving an empty preview.
        state = cancel;
        Hide();
        return;
    }
    const int step = GuideManager::Instance()->GetCurStep();
    const bool guide = FishTrade::IsGuideFree(step);
    // The guide step that hides the cancel button is the same one that IsGuideFree tests, so the
    // player then sees only the second buy button and the finger.
    if (btnCancel) ShopUi::SetShown(btnCancel->gameObject(), step != GuideManager::Step::BuyFish);
    if (btnAck) ShopUi::SetShown(btnAck->gameObject(), !guide);
    if (btnAck1) ShopUi::SetShown(btnAck1->gameObject(), guide);
    ShopUi::SetShown(guideFingerGo, guide);
    if (engine::Text* label = guide ? txtAck1 : txtAck) label->setText(ShopUi::Tr("common.btn.buy"));
    auto* client = ClientManager::Instance();
    // Outside the guide, a fish bought twice before costs coinPrices[2]. A missing price becomes
    // -1, kept apart from 0, which is a real price meaning free: RefreshData shows -1 as a dash
    // and OnBtnAck refuses it.
    const auto price = FishTrade::Price(*mInfo, client->GetBuyFishCount(mInfo->fishID), step);
    if (!price)
        engine::Log::Error("fish preview: shop row " + std::to_string(mInfo->id) + " has no price here");
    // A row without a price at this count is not for sale.
    curPrice = price.value_or(-1);
    RefreshData();
}

// Needs mInfo and curPrice to be set already, as OnShow does.
void FishDisplayWnd::RefreshData() {
    auto* client = ClientManager::Instance();
    ShopUi::SetShown(newGo, client->GetBuyFishCount(mInfo->fishID) <= 0);
    auto* data = DataManager::Instance();
    mFishInfo = data ? data->GetFishInfo(mInfo->fishID) : nullptr;
    if (txtPrice)
        txtPrice->setText(curPrice == 0  ? ShopUi::Tr("shop.price.free")
                          : curPrice < 0 ? "-"
                                         : std::to_string(curPrice));
    // The tag and the price come from the shop row and are already up to date here. The rest needs
    // the fish record, and Create3DFish reads mFishInfo without a check.
    if (!mFishInfo) return;
    const std::string yield = ShopUi::Fill("window.text.fishshop", Helper::FloatText(mFishInfo->addCoin));
    engine::Log::Debug(yield);
    if (txtAddCoin) txtAddCoin->setText(yield);
    if (txtDescription) txtDescription->setText(ShopUi::Tr(mFishInfo->description));
    if (txtName) txtName->setText(ShopUi::Tr(mFishInfo->name));
    Create3DFish();
}

engine::Task<void> FishDisplayWnd::Create3DFish() {
    // Copied before the wait because the members can change while the asset loads. If showing 4 is
    // closed meanwhile, OnAfterHide makes mShowing 5 and the comparison below fails.
    const int showing = mShowing;
    const int id = mFishInfo->id;
    // The handle tells after the wait whether the window's object still exists, so it is tested
    // before any member is read.
    engine::Handle<engine::GameObject> self(gameObject());
    auto asset = co_await engine::Resources::LoadAsync<engine::JsonAsset>(ShopUi::FishModelPath(id));
    // The preview closed or showed another fish meanwhile: this model belongs to nobody.
    if (!self || showing != mShowing || !gameObject()->activeSelf() || !asset || !mMiddle) co_return;
    // Clears an earlier model first, so that at most one hangs under mMiddle.
    DestroyModel();
    engine::GameObject* model = engine::Template::Instantiate(*asset, mMiddle);
    if (!model) co_return;
    model->transform()->setLocalScale({2, 2, 2});
    model->transform()->setLocalPosition({0, 0, -100});
    mFish = engine::Handle<engine::GameObject>(model);
}

void FishDisplayWnd::DestroyModel() {
    if (mFish) engine::GameObject::Destroy(mFish.get());
    // Emptying the handle makes a repeated call do nothing.
    mFish = {};
}

// Checks coins first, then room in the tank, and only then buys. A price of 0 passes the first
// test; -1 does not.
void FishDisplayWnd::OnBtnAck() {
    if (mActed || !mInfo || curPrice < 0) return;
    state = buy;
    auto* client = ClientManager::Instance();
    if (!GameController::CheckCoins(curPrice)) {
        // The coin shop is not opened here: OnAfterHide does it for coinlack, once the preview is
        // gone.
        mActed = true;
        state = coinlack;
        Hide();
        return;
    }
    // Room is counted in the saved records: fish still arriving or not yet drawn count too.
    auto* data = DataManager::Instance();
    const int tank = client->UserData().CurSceneID;
    const SceneInfo* scene = data ? data->GetSceneInfo(tank) : nullptr;
    // With a limit of 10, nine fish let the purchase go on and ten stop it; a tank without a scene
    // row counts as full. mActed stays false on this path, so the player can press buy again after
    // closing the dialog.
    if (!scene || FishTrade::FishInTank(client->FishDataDict(), tank) >= scene->fishCount) {
        engine::Log::Debug("超出鱼缸限制");
        state = full;
        if (auto* ui = UIManager::Instance()) ui->ShowWnd(eUi_fishFullWnd);
        return;
    }
    mActed = true;
    const int step = GuideManager::Instance()->GetCurStep();
    // Read before the purchase, since the guide step moves on further down.
    const bool guide = step == GuideManager::Step::BuyFish;

    Hide();
    if (auto* top = ShopUi::TopBar()) top->OnBtnHomeClick();
    // Done here for a purchase; mBlurred is then false, so the call in OnAfterHide has no second
    // effect.
    TakeBlurBack();
    if (auto* top = ShopUi::TopBar()) top->HideFishShopTop();
    if (auto* ui = UIManager::Instance()) ui->HideWnd(eUi_fishShopWnd);
    // Comes after the shop is hidden, because the shop's OnHide also changes the top bar.
    if (auto* top = ShopUi::TopBar()) top->ShowMainTop();

    const int fishID = mInfo->fishID;
    // Charges the price worked out in OnShow, the one the player saw. In the guide, the next step
    // is handed over with the purchase; otherwise no step is passed.
    client->BuyFish(fishID, curPrice,
                    guide ? std::optional<int>(GuideManager::Step::BuyFishFinish) : std::nullopt);
    if (guide) GuideManager::Instance()->SetGuideStep(GuideManager::Step::BuyFishFinish);
    // Negative because coins leave the player: a price of 30 reports -30, the guide's free fish 0.
    KelvaraGame::TAEvent::SendCoinsUpdateEvent(TEAEventType::Fish, -curPrice);
    KelvaraGame::TAEvent::SendFishUpdateEvent(TEAEventType::FishChangeBuy, 1, fishID);
    KelvaraGame::TAEvent::SendFunnelNewPlayerEvent("buy_first_fish");
    if (auto* top = ShopUi::TopBar()) top->ShowGuideGameFinger();
}

void FishDisplayWnd::OnBtnCancel() {
    if (mActed) return;
    mActed = true;
    state = cancel;
    Hide();
}

// Takes the same way out as a failed coin check in OnBtnAck, without trying to buy.
void FishDisplayWnd::ShowCoinShopWnd() {
    if (mActed) return;
    mActed = true;
    state = coinlack;
    Hide();
}

void FishDisplayWnd::OnHide() {
    ShopUi::SetShown(CoinLackTips, false);
}

void FishDisplayWnd::TakeBlurBack() {
    if (!mBlurred) return;
    mBlurred = false;
    if (auto* gc = GameController::Peek()) gc->HideGaussianBlur();
}

void FishDisplayWnd::OnAfterHide() {
    // Voids a model load still under way, which would otherwise add its fish to a closed preview.
    ++mShowing;
    DestroyModel();
    if (auto* ui = UIManager::Instance()) switch (state) {
            case cancel:
                if (ui->topInfoWnd) ui->topInfoWnd->Show();
                ui->ShowWnd(eUi_fishShopWnd);
                break;
            case buy:
            // The tank-full dialog hides the preview with state still full, so the shop does not
            // come back up behind the sell screen or the tank list.
            case full:
                if (ui->topInfoWnd) ui->topInfoWnd->Show();
                break;
            case coinlack:
                // The row goes along, so the coin shop knows which fish the player came from.
                if (auto* top = ShopUi::TopBar()) top->ShowCoinStoreWnd("fish_shop_jump", mInfo);
                break;
        }
    // After the next screen is up and has blurred for itself, so the home screen does not
    // flash between them.
    TakeBlurBack();
}

void FishFullWnd::OnInit() {
    btnOk = GameScreens::FindPart<engine::Button>(gameObject(), "Content/Center/BtnGroup/btnOk");
    FishTank = GameScreens::FindPart<engine::Button>(gameObject(), "Content/Center/BtnGroup/FishTank");
    btnClose = GameScreens::FindPart<engine::Button>(gameObject(), "Content/Center/btnClose");
    ShopUi::Bind(btnOk, [this] { OnBtnOkClick(); });
    ShopUi::Bind(FishTank, [this] { OnBtnFishTankClick(); });
    ShopUi::Bind(btnClose, [this] { OnBtnCloseClick(); });
    SetBackButton(btnClose);
}

void FishFullWnd::OnBtnOkClick() {
    auto* ui = UIManager::Instance();
    Hide();
    if (!ui) return;
    // The preview is still up under the dialog and has to go before the sell screen opens for the
    // current tank.
    ui->HideWnd(eUi_fishDisplayWnd);
    if (auto* top = ShopUi::TopBar()) top->ShowFishTankClickIcon();
    ui->ShowWnd(eUi_sellFishWnd, std::vector<std::any>{ClientManager::Instance()->UserData().CurSceneID});
}

void FishFullWnd::OnBtnFishTankClick() {
    Hide();
    if (auto* ui = UIManager::Instance()) ui->HideWnd(eUi_fishDisplayWnd);
    if (auto* top = ShopUi::TopBar()) top->OnBtnFishTankClick();
}

void FishFullWnd::OnBtnCloseClick() {
    Hide();
}
