/*
 * Runs the home screen's bar: coin, experience and level counters on top, and tabs below that swap
 * the windows lying under it. OnInit gathers the parts as handles and subscribes to the client's
 * events; after that the counters are fed by those events, by arriving icons through
 * CoinChangeAnim and ExpChangeAnim, and by Update, which settles the coin text when nothing moves.
 * IsMainWnd tells whether the home tab is current. Opening another tab calls HideNewDeal before
 * HideAllPanel, because the second clears that flag and the badge moves only while it is set.
 */
#include "screens/game/TopInfoWnd.h"

#include <algorithm>
#include <any>

#include "aquarium/BGCamera.h"
#include "aquarium/GameController.h"
#include "aquarium/LoadSceneTexture.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/DataStatistics.h"
#include "data/FishInfo.h"
#include "data/GuideManager.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Fades.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/FlyItem.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "framework/Widgets.h"
#include "screens/game/HomeParts.h"
#include "services/TAEvent.h"

namespace {

ClientManager* Client() {
    return ClientManager::Instance();
}

UIManager* Ui() {
    return UIManager::Instance();
}

// A non-null answer from SetWnd is read as the window being up.
bool Shown(eUi ui) {
    UIManager* m = UIManager::Peek();
    return m && m->SetWnd(ui);
}

// A tab's window lies under the bar, so the bar and its tabs stay in reach over it; popups
// opened later still come above both.
void KeepUnderBar(eUi ui, engine::GameObject* bar) {
    UIManager* m = UIManager::Peek();
    WndBase* wnd = m ? m->SetWnd(ui) : nullptr;
    // Sibling indices can be compared only under one parent, so a window placed elsewhere is left
    // alone.
    if (!wnd || !bar || wnd->gameObject()->parent() != bar->parent()) return;
    // With the bar at index 3 and the new window at 5, the window takes index 3 and the bar ends
    // up after it. A window already before the bar keeps its place.
    if (wnd->gameObject()->siblingIndex() > bar->siblingIndex())
        wnd->gameObject()->SetSiblingIndex(bar->siblingIndex());
}

// Without a guide manager the step reads as End, the same as a guide that has run its course.
int GuideStep() {
    auto* guide = GuideManager::Instance();
    return guide ? guide->GetCurStep() : GuideManager::Step::End;
}

}  // namespace

// Both are defined here, where FlyItemAnim is a complete type, because deleting a unique_ptr to it
// requires that.
TopInfoWnd::TopInfoWnd() = default;
TopInfoWnd::~TopInfoWnd() = default;

void TopInfoWnd::OnInit() {
    using HomeParts::Child;
    using HomeParts::Find;
    engine::GameObject* root = gameObject();
    // The two halves are found first, since many of the lookups below start from them and not from
    // the root.
    mTop = Child(root, "Content/Top");
    mBottom = Child(root, "Content/Bottom");
    engine::GameObject* top = mTop.get();
    const std::string list = "Content/Bottom/List/";
    btnFishTank = Find<engine::Button>(root, list + "BtnFishTank");
    btnFish = Find<engine::Button>(root, list + "BtnFish");
    btnHome = Find<engine::Button>(root, list + "BtnHome");
    btnChallenge = Find<engine::Button>(root, list + "BtnChallenge");
    btnStore = Find<engine::Button>(root, list + "BtnStore");
    btnSetting = Find<engine::Button>(root, "Content/Top/RightList/BtnOption");
    txtCoin = Find<engine::Text>(top, "RightList/Coin/ProgressBar/Text");
    txtExp = Find<engine::Text>(top, "Empiric/ProgressBar/Text");
    txtLevel = Find<engine::Text>(top, "Empiric/Icon/Text");
    progressValue = Find<engine::RectTransform>(top, "Empiric/ProgressBar/Progress");
    mEmpiricGo = Child(top, "Empiric");
    btnEmpiric = Find<engine::Button>(top, "Empiric");
    imgBgNormal = Child(top, "Bg/BgNomal");
    imgBgStore = Child(top, "Bg/BgStore");
    imgBgScene = Child(top, "Bg/BgScene");
    imgBgCoinStore = Child(top, "Bg/BgCoinStore");
    txtScene = Child(imgBgScene.get(), "txtScene");
    txtSell = Child(imgBgScene.get(), "txtSell");
    imgCoin = Find<engine::Image>(top, "RightList/Coin/imgCoin");
    imgExp = Find<engine::Image>(top, "Empiric/Icon");
    btnAddCoin = Find<engine::Button>(top, "RightList/Coin/btnAddCoin");
    flyCoinPos = Child(top, "flyCoinPos");
    goImgDouble = Child(top, "goImgDouble");
    expGlow = Child(top, "expParticleSystem");
    btnCoinStoreClose = Find<engine::Button>(top, "btnCoinStoreClose");
    engine::GameObject* bottom = mBottom.get();
    Tips1 = Child(bottom, "Tips1");
    Tips2 = Child(bottom, "Tips2");
    goNewDeal = Find<engine::Animator>(bottom, "goNewDeal");
    BubblePartScene = Child(bottom, "BubblePartScene");
    BubblePartFish = Child(bottom, "BubblePartFish");
    getFishEffect = Child(bottom, "BubblePartFish/getFishEffect");
    goGuideFinger = Child(bottom, "goGuideFinger");
    GuidancePart = Child(root, "GuidancePart");
    btnGuidanceBuyFish = Find<engine::Button>(root, "GuidancePart/btnGuidanceBuyFish");
    buyFishGuidePart = Child(root, "buyFishGuidePart");
    buyFishGuideFinger = Child(root, "buyFishGuidePart/buyFishGuideFinger");

    // The listeners hold this handle and test it on each call, so an event that comes after the
    // window is gone does nothing.
    engine::Handle<TopInfoWnd> self(this);
    auto bind = [&](const engine::Handle<engine::Button>& button, void (TopInfoWnd::*handler)()) {
        if (engine::Button* b = button.get())
            b->onClick.AddListener([self, handler] {
                if (TopInfoWnd* w = self.get()) (w->*handler)();
            });
    };
    bind(btnFishTank, &TopInfoWnd::OnBtnFishTankClick);
    bind(btnFish, &TopInfoWnd::OnBtnFishClick);
    // The guide's own button takes the same path as the fish tab, so both open the shop and put
    // the pointer away.
    bind(btnGuidanceBuyFish, &TopInfoWnd::OnBtnFishClick);
    bind(btnHome, &TopInfoWnd::OnBtnHomeClick);
    bind(btnChallenge, &TopInfoWnd::OnBtnChallengeClick);
    bind(btnStore, &TopInfoWnd::OnBtnStoreClick);
    bind(btnEmpiric, &TopInfoWnd::OnBtnEmpiricClick);
    bind(btnSetting, &TopInfoWnd::OnBtnSettingClick);
    bind(btnAddCoin, &TopInfoWnd::OnBtnAddCoinClick);
    bind(btnCoinStoreClose, &TopInfoWnd::OnBtnCoinStoreClick);

    if (ClientManager* client = Client()) {
        mTokens.push_back(client->coinChangeEvent.Add([self](int num) {
            if (TopInfoWnd* w = self.get()) w->OnCoinChangeEvent(num);
        }));
        mTokens.push_back(client->expChangeEvent.Add([self] {
            if (TopInfoWnd* w = self.get()) w->RefreshInfo();
        }));
        mTokens.push_back(client->levelChangeEvent.Add([self] {
            if (TopInfoWnd* w = self.get()) w->OnLevelChangeEvent();
        }));
        mTokens.push_back(client->sceneChangeEvent.Add([self] {
            if (TopInfoWnd* w = self.get()) w->OnSceneChangeEvent();
        }));
    }
    // At first the home tab is the current one.
    for (const auto* tab : {&btnFishTank, &btnFish, &btnStore}) SetTab(*tab, false);
    SetTab(btnHome, true);
    // The last argument reads the coin record when it is called, not now, so it follows later
    // changes; without a client it gives 0.
    coinFlyItem =
        std::make_unique<FlyItemAnim>(txtCoin.get() ? txtCoin->gameObject() : nullptr, FlyItem::kCoin,
                                      [] { return Client() ? Client()->UserData().Coin : 0.0; });
    // Follows the creation of coinFlyItem, so that the counter starts at the recorded total
    // together with the text.
    RefreshInfo();
}

void TopInfoWnd::OnShow() {
    // OnlyShowTop or OnlyShowBottom may have left one half switched off, so both are turned on
    // again.
    HomeParts::SetActive(mTop, true);
    HomeParts::SetActive(mBottom, true);
    if (engine::Animator* a = animator.get()) a->Play("Idle");  // in place after the last close
    ShowMainTop();
    ShowMainBottom();
    RefreshInfo();
    // The guide points at the fish tab only while the shop is not open yet.
    if (GuideStep() == GuideManager::Step::BuyFish && !Shown(eUi_fishShopWnd) && !Shown(eUi_fishDisplayWnd))
        GuideBuyFish();
    else
        HomeParts::SetActive(GuidancePart, false);
    // The effect stays off until SetFishBubble starts it for a new fish.
    HomeParts::SetActive(getFishEffect, false);
    SetCloseAnim(kCloseAnim);
    // Until the guide's fish purchase is finished the badge is kept away; after that the number of
    // rounds played decides.
    if (GuideStep() < GuideManager::Step::BuyFishFinish)
        HideNewDeal();
    else
        CheckNewDeal();
    ShowGuideGameFinger();
}

void TopInfoWnd::Update() {
    WndBase::Update();
    // A coin total changed without a flight (a purchase, a refund) still shows the record.
    if (ClientManager* client = Client();
        client && coinFlyItem && !coinFlyItem->counting() && FlyItem::ActiveFlights() == 0) {
        // Reached only with no count running and no icon in flight; writing the total earlier
        // would put the number ahead of coins still on their way. Both of the counter's values are
        // compared, so one that agrees in only one of them is corrected too. Coins are cut to
        // whole numbers: 120.7 compares as 120.
        const int coins = static_cast<int>(client->UserData().Coin);
        if (coinFlyItem->mCurScore != coins || coinFlyItem->mOldScore != coins) {
            coinFlyItem->SetText(coins);
            if (engine::Text* t = txtCoin.get()) t->setText(std::to_string(coins));
        }
    }
    // Asked on each update, since a waiting popup can open only once the current one has closed or
    // the bar is visible again.
    ShowNextUnlockPopup();
}

// ------------------------------------------------------------------ counters

void TopInfoWnd::RefreshInfo() {
    ClientManager* client = Client();
    DataManager* data = DataManager::Instance();
    if (!client || !data) return;
    const ::UserData& user = client->UserData();
    if (engine::Text* t = txtLevel.get()) t->setText(std::to_string(user.Level));
    if (engine::Text* t = txtCoin.get()) t->setText(HomeParts::Whole(user.Coin));
    // The counter is set along with the text, so that Update finds it level with the record.
    if (coinFlyItem) coinFlyItem->SetText(static_cast<int>(user.Coin));
    // The row below only tells whether one exists; its figures are not used. No row for the
    // current level means the player is past the table's end.
    const LevelInfo* previous = data->GetLevelInfo(user.Level - 1);
    const LevelInfo* current = data->GetLevelInfo(user.Level);
    if (!current) {
        MaxLevel();
        return;
    }
    if (engine::Text* t = txtExp.get())
        t->setText(HomeParts::Whole(user.Exp) + "/" + HomeParts::Whole(current->needExp));
    // The fill is the share of the needed experience: 30 of 120 gives a quarter of kExpFillWidth.
    // The clamp holds the bar at full when there is more than needed, and a row that needs 0
    // counts as full, which avoids a division by zero. With no row below, no share is worked out:
    // level 1 draws empty and another level full.
    float width = 0;
    if (previous)
        width = current->needExp > 0
                    ? static_cast<float>(std::clamp(user.Exp / current->needExp, 0.0, 1.0) * kExpFillWidth)
                    : kExpFillWidth;
    else
        width = current->level == 1 ? 0 : kExpFillWidth;
    // Only the width carries the progress, so the height is read back and kept.
    if (engine::RectTransform* fill = progressValue.get()) fill->setSizeDelta({width, fill->sizeDelta().y});
}

// Past the table's last level: the bar is full and reads "Max". The experience itself is
// capped where levels are raised; the bar only shows it.
void TopInfoWnd::MaxLevel() {
    ClientManager* client = Client();
    if (!client) return;
    if (engine::Text* t = txtExp.get()) t->setText(HomeParts::Text("home.top.max"));
    // The level reached has no row, so the one before it is shown: with a table ending at 30 and a
    // Level of 31, the badge reads 30. This replaces the number RefreshInfo has just written.
    if (engine::Text* t = txtLevel.get()) t->setText(std::to_string(client->UserData().Level - 1));
    if (engine::RectTransform* fill = progressValue.get())
        fill->setSizeDelta({kExpFillWidth, fill->sizeDelta().y});
}

void TopInfoWnd::Bump(engine::Transform* t) {
    if (!t) return;
    // Bumps can follow each other quickly. Stopping the running one and going back to scale 1
    // keeps an icon from starting its next bump already enlarged.
    engine::Tweens::Kill(t);
    t->setLocalScale({1, 1, 1});
    // Grows by 7 percent and shrinks back, 0.05 seconds each way. The handle covers an icon
    // destroyed before the second half starts.
    engine::Tweens::Scale(t, {1.07f, 1.07f, 1}, 0.05f)
        .OnComplete([h = engine::Handle<engine::GameObject>(t->gameObject())] {
            if (engine::GameObject* g = h.get()) engine::Tweens::Scale(g->transform(), {1, 1, 1}, 0.05f);
        });
}

// Moves only what is displayed: the counter runs by num over timer seconds and the coin record is
// not touched. The last argument is unused.
void TopInfoWnd::CoinChangeAnim(int num, float timer, bool) {
    Bump(GetCoinTrans());
    if (coinFlyItem) coinFlyItem->ChangeAnim(num, timer);
}

// What the flight carries was credited before it started: the bar only bumps and shows the record.
void TopInfoWnd::ExpChangeAnim(int, float, bool) {
    Bump(GetExpTrans());
    RefreshInfo();
}

void TopInfoWnd::OnCoinChangeEvent(int num) {
    // Only spending is counted here: -50 runs down over 0.3 seconds, while +50 is ignored. Gains
    // reach the text through CoinChangeAnim, or through Update once nothing is flying.
    if (num < 0 && coinFlyItem) coinFlyItem->ChangeAnim(num, 0.3f);
}

void TopInfoWnd::OnLevelChangeEvent() {
    ClientManager* client = Client();
    DataManager* data = DataManager::Instance();
    if (!client || !data) return;
    if (engine::Text* t = txtLevel.get()) t->setText(std::to_string(client->UserData().Level));
    // The types and ids pair up by index, and the loop ends with the shorter list. Unlocks other
    // than fish are passed over: types fish and something else with ids 3 and 7 queue only 3.
    if (const LevelInfo* row = data->GetLevelInfo(client->UserData().Level))
        for (size_t i = 0; i < row->unlockTypes.size() && i < row->unlockIDs.size(); ++i)
            if (row->unlockTypes[i] == eItemType_fish) mUnlockPopups.push_back(row->unlockIDs[i]);
    ShowNextUnlockPopup();
    // The level badge flares.
    if (engine::GameObject* glow = expGlow.get()) {
        glow->SetActive(true);
        engine::Transform* t = glow->transform();
        // A second level gained while the glow is growing starts it over from 0.4. Left running,
        // the first tween would work against the new one and switch the glow off early at its end.
        engine::Tweens::Kill(t);
        t->setLocalScale({0.4f, 0.4f, 1});
        engine::Tweens::Scale(t, {1.6f, 1.6f, 1}, 0.6f)
            .OnComplete([h = engine::Handle<engine::GameObject>(glow)] {
                if (engine::GameObject* g = h.get()) g->SetActive(false);
            });
    }
}

// Each fish a level unlocks gets its popup, one after another: the next opens once the last
// has closed.
void TopInfoWnd::ShowNextUnlockPopup() {
    // While the bar is hidden the queue is kept, and Update takes it up again later.
    if (mUnlockPopups.empty() || !gameObject()->activeInHierarchy()) return;
    UIManager* ui = Ui();
    if (!ui || ui->SetWnd(eUi_levelUpTipsWnd)) return;
    // The waiting ids are dropped too, or Update would ask for the missing window again and again.
    if (!ui->GetWnd(eUi_levelUpTipsWnd)) {
        mUnlockPopups.clear();  // no popup window: the error line is the window manager's
        return;
    }
    // Taken off the queue before the popup opens, so a call that comes back here during ShowWnd
    // cannot open the same fish twice.
    const int id = mUnlockPopups.front();
    mUnlockPopups.pop_front();
    ui->ShowWnd(eUi_levelUpTipsWnd, std::vector<std::any>{id});
}

void TopInfoWnd::OnSceneChangeEvent() {
    if (auto* loader = LoadSceneTexture::Instance()) engine::TimedTasks::Run(loader->LoadScene(), "", loader);
}

// This getter and the four below give null when the part is missing, so a caller has to test the
// result before using it as a target.
engine::Transform* TopInfoWnd::GetCoinTrans() const {
    return imgCoin.get() ? imgCoin->transform() : nullptr;
}
engine::Transform* TopInfoWnd::GetExpTrans() const {
    return imgExp.get() ? imgExp->transform() : nullptr;
}
engine::Transform* TopInfoWnd::GetSceneTrans() const {
    return btnFishTank.get() ? btnFishTank->transform() : nullptr;
}
engine::Transform* TopInfoWnd::GetFishTrans() const {
    return btnFish.get() ? btnFish->transform() : nullptr;
}
engine::Transform* TopInfoWnd::GetFlyCoinPos() const {
    return flyCoinPos.get() ? flyCoinPos->transform() : nullptr;
}

// ------------------------------------------------------------------ top forms

void TopInfoWnd::ShowMainTop() {
    HomeParts::SetActive(imgBgNormal, true);
    HomeParts::SetActive(btnSetting, true);
    HomeParts::SetActive(mEmpiricGo, true);
    HomeParts::SetActive(btnAddCoin, true);
}

void TopInfoWnd::ShowMainBottom() {
    HomeParts::SetActive(mBottom, true);
}

// Everything is switched off first, so the form does not depend on which one was up before. The
// add-coin button is brought back here, while the tank, sell and coin store forms leave it off.
void TopInfoWnd::ShowFishShopTop() {
    HideAllTopImg();
    HomeParts::SetActive(imgBgStore, true);
    HomeParts::SetActive(btnAddCoin, true);
}

// The tank list and the sell screen carry their titles on their own ribbons, as the shop does.
void TopInfoWnd::ShowSceneTop() {
    HideAllTopImg();
    HomeParts::SetActive(imgBgScene, true);
}

void TopInfoWnd::ShowSellTop() {
    HideAllTopImg();
    HomeParts::SetActive(imgBgScene, true);
}

void TopInfoWnd::ShowCoinStoreTop() {
    HideAllTopImg();
    HomeParts::SetActive(imgBgCoinStore, true);
}

void TopInfoWnd::HideAllTopImg() {
    // The buttons are turned into their objects so that the list holds a single type. The coin
    // icon and its number are not in it, so hiding the rest does not switch them off.
    for (auto* go : {btnSetting.get() ? btnSetting->gameObject() : nullptr, mEmpiricGo.get(),
                     imgBgCoinStore.get(), imgBgScene.get(), imgBgStore.get(), imgBgNormal.get(),
                     btnCoinStoreClose.get() ? btnCoinStoreClose->gameObject() : nullptr,
                     btnAddCoin.get() ? btnAddCoin->gameObject() : nullptr, txtScene.get(), txtSell.get()})
        HomeParts::SetActive(go, false);
}

// The bar's object is activated directly and not through ShowWnd. The bottom half then stays off
// until ShowMainBottom, OnlyShowBottom or OnShow turns it on.
void TopInfoWnd::OnlyShowTop() {
    gameObject()->SetActive(true);
    HomeParts::SetActive(mTop, true);
    HomeParts::SetActive(mBottom, false);
}

void TopInfoWnd::OnlyShowBottom() {
    gameObject()->SetActive(true);
    HomeParts::SetActive(mTop, false);
    HomeParts::SetActive(mBottom, true);
}

// Covers the windows the tabs open; HideAllPanel calls it so that the next tab starts with none of
// them up.
void TopInfoWnd::HideAllUI() {
    if (UIManager* ui = Ui())
        for (eUi wnd : {eUi_sceneWnd, eUi_coinShopWnd, eUi_fishShopWnd}) ui->HideWnd(wnd);
}

// Only marks the tab: unlike OnBtnFishTankClick it opens no window, though it does hide a tab
// window that was up.
void TopInfoWnd::ShowFishTankClickIcon() {
    HideAllPanel();
    SetTab(btnFishTank, true);
}

// Makes home the current tab without the second role of OnBtnHomeClick, so it cannot start a deal.
// The badge and the top form are left for the caller. IsMainWnd is set last because HideAllPanel
// clears it.
void TopInfoWnd::ShowBtnHomeClick() {
    HideAllPanel();
    SetTab(btnHome, true);
    IsMainWnd = true;
}

// The two pictures are always given opposite states, so a tab never shows both.
void TopInfoWnd::SetTab(const engine::Handle<engine::Button>& tab, bool on) {
    engine::Button* b = tab.get();
    if (!b) return;
    HomeParts::SetActive(b->gameObject()->FindChild("Click/On"), on);
    HomeParts::SetActive(b->gameObject()->FindChild("Click/Off"), !on);
}

// Leaves no tab marked and no tab window up, so the caller must mark the new one afterwards. The
// challenge button is not in the list, as it only shows a tip and never becomes the current tab.
void TopInfoWnd::HideAllPanel() {
    IsMainWnd = false;
    HideGuideGameFinger();
    HideAllUI();
    for (const auto* tab : {&btnFishTank, &btnFish, &btnHome, &btnStore}) SetTab(*tab, false);
}

// ------------------------------------------------------------------ tabs

void TopInfoWnd::OnBtnFishTankClick() {
    // A press on the tab already open is ignored; going on would hide its window and show it
    // again.
    if (Shown(eUi_sceneWnd)) return;
    HideNewDeal();
    HideAllPanel();
    if (UIManager* ui = Ui()) ui->ShowWnd(eUi_sceneWnd);
    // Has to follow ShowWnd, since only a window that is up can be found and moved.
    KeepUnderBar(eUi_sceneWnd, gameObject());
    SetTab(btnFishTank, true);
    // Opening the list answers the bubble that announced a tank. The id does not matter when a
    // bubble is turned off.
    SetSceneBubble(false, 0);
}

void TopInfoWnd::OnBtnFishClick() {
    if (Shown(eUi_fishShopWnd)) return;
    HideNewDeal();
    HideAllPanel();
    if (UIManager* ui = Ui()) ui->ShowWnd(eUi_fishShopWnd);
    KeepUnderBar(eUi_fishShopWnd, gameObject());
    SetTab(btnFish, true);
    SetFishBubble(false, 0);
    // Takes only the pointer away; the guide's step stays at BuyFish here.
    if (GuideStep() == GuideManager::Step::BuyFish) HomeParts::SetActive(GuidancePart, false);
}

// The path goes to the coin shop as its argument and tells which button led there. A shop already
// up is not left alone as with the other tabs: it is hidden and shown again with the new path.
void TopInfoWnd::ShowStore(const std::string& path) {
    HideNewDeal();
    HideAllPanel();
    if (UIManager* ui = Ui()) ui->ShowWnd(eUi_coinShopWnd, std::vector<std::any>{path});
    KeepUnderBar(eUi_coinShopWnd, gameObject());
    SetTab(btnStore, true);
}

void TopInfoWnd::OnBtnStoreClick() {
    ShowStore("shop_btn");
}

// Opens the coin shop over the current screen and not as a tab: HideAllPanel is not called, so the
// screen beneath stays, no tab is marked, and only the top half of the bar shows.
void TopInfoWnd::ShowCoinStoreWnd(const std::string& param, const FishShopInfo* fishShopItem) {
    OnlyShowTop();
    HideAllTopImg();
    if (UIManager* ui = Ui()) {
        // The fish travels only with this one param. The second entry holds a const FishShopInfo
        // pointer, possibly null, so the receiver must cast to exactly that type.
        if (param == "fish_shop_jump")
            ui->ShowWnd(eUi_coinShopWnd, std::vector<std::any>{param, fishShopItem});
        else
            ui->ShowWnd(eUi_coinShopWnd, std::vector<std::any>{param});
    }
    KeepUnderBar(eUi_coinShopWnd, gameObject());
    // Done last, because both HideAllTopImg and ShowCoinStoreTop switch this button off.
    if (engine::Button* b = btnCoinStoreClose.get()) b->gameObject()->SetActive(true);
}

void TopInfoWnd::OnBtnHomeClick() {
    // The button has two roles: on the home tab it starts a deal, and from another tab it only
    // leads back home.
    if (IsMainWnd) {
        // Play: the bar and the home screen go, and the camera zooms into the card table,
        // which opens the game window at its end.
        KelvaraGame::TAEvent::SendFunnelNewPlayerEvent("level2_start");
        if (UIManager* ui = Ui()) {
            ui->HideWnd(eUi_topInfoWnd);
            ui->HideWnd(eUi_mainWnd);
        }
        auto* gc = GameController::Peek();
        if (gc && gc->bgCamera) {
            gc->bgCamera->LoadGame();
        } else if (UIManager* ui = Ui()) {
            ui->ShowWnd(eUi_gameWnd);  // no tank (a developer start): straight to the table
        }
        HideGuideGameFinger();
        // Recorded at the first start of a deal from here. ShowGuideGameFinger reads it and from
        // then on keeps the finger hidden.
        if (auto* guide = GuideManager::Instance())
            if (!guide->GetGuideEvent(GuideManager::GuideEvent::GuideToGame))
                guide->SetGuideEvent(GuideManager::GuideEvent::GuideToGame, "1");
        return;
    }
    HideAllPanel();
    SetTab(btnHome, true);
    // Must come before CheckNewDeal, since the badge is neither shown nor hidden while this is
    // false.
    IsMainWnd = true;
    CheckNewDeal();
    ShowMainTop();
    ShowGuideGameFinger();
}

void TopInfoWnd::OnBtnChallengeClick() {
    // This tab opens no window; the tip goes away again after 2.5 seconds. The delay copies the
    // handle of the tip and does not reach through this.
    HomeParts::SetActive(Tips1, true);
    HomeParts::SetActive(Tips2, false);
    engine::TimedTasks::Delay(
        2.5, [h = Tips1] { HomeParts::SetActive(h, false); }, "TopInfoWnd.tips", this);
}

void TopInfoWnd::OnBtnEmpiricClick() {
    ClientManager* client = Client();
    DataManager* data = DataManager::Instance();
    if (!client || !data) return;
    // Asks about the next level: a player at level 4 is shown what reaching level 5 unlocks.
    HomeParts::ShowUnlockInfo(data->GetLevelInfoByReachLevel(client->UserData().Level + 1));
}

void TopInfoWnd::OnBtnSettingClick() {
    if (UIManager* ui = Ui()) ui->ShowWnd(eUi_settingWnd);
}

void TopInfoWnd::OnBtnAddCoinClick() {
    // Over the fish preview the shop has to open as a layer; ShowStore would treat it as a change
    // of tab and mark the store button.
    if (Shown(eUi_fishDisplayWnd)) {
        ShowCoinStoreWnd("fish_shop_jump", nullptr);  // the preview brings itself back
        return;
    }
    ShowStore("coin_btn");
}

void TopInfoWnd::OnBtnCoinStoreClick() {
    if (UIManager* ui = Ui(); ui && Shown(eUi_coinShopWnd)) ui->HideWnd(eUi_coinShopWnd);
}

// ------------------------------------------------------------------ badge, guides, bubbles

void TopInfoWnd::CheckNewDeal() {
    auto* stats = DataStatistics::Instance();
    // The badge also shows when there are no statistics. The limit itself still counts as new:
    // with a limit of 3, round 3 shows it and round 4 hides it.
    if (stats && stats->roundOrder() > kNewDealRounds)
        HideNewDeal();
    else
        ShowNewDeal();
}

void TopInfoWnd::ShowNewDeal() {
    if (!IsMainWnd) return;
    engine::Animator* badge = goNewDeal.get();
    if (!badge) return;
    // A hide begun within the last second still has its switch-off pending, which would turn off
    // the badge just shown.
    engine::TimedTasks::Stop("TopInfoWnd.newDeal");
    badge->gameObject()->SetActive(true);
    // Clears a trigger still waiting from the opposite move, so that the badge does not leave
    // right after it has come in.
    badge->ResetTrigger("Out");
    badge->SetTrigger("In");
}

void TopInfoWnd::HideNewDeal() {
    engine::Animator* badge = goNewDeal.get();
    // A badge that is already off needs no leaving move, and away from the home tab it is left as
    // it is.
    if (!badge || !badge->gameObject()->activeSelf() || !IsMainWnd) return;
    badge->ResetTrigger("In");
    badge->SetTrigger("Out");
    engine::TimedTasks::Stop("TopInfoWnd.newDeal");
    // The object stays active for one more second, which gives the leaving move time to play.
    engine::TimedTasks::Delay(
        1.0, [h = goNewDeal] { HomeParts::SetActive(h, false); }, "TopInfoWnd.newDeal", this);
}

void TopInfoWnd::GuideBuyFish() {
    HomeParts::SetActive(GuidancePart, true);
    if (auto* guide = GuideManager::Instance()) guide->SetGuideStep(GuideManager::Step::BuyFish);
}

void TopInfoWnd::ShowGuideGameFinger() {
    auto* guide = GuideManager::Instance();
    if (guide && guide->GetGuideEvent(GuideManager::GuideEvent::GuideToGame)) {
        HideGuideGameFinger();
        return;
    }
    if (GuideStep() > GuideManager::Step::BuyFish) {
        // Called again during the wait, this starts the 1.5 seconds over and leaves no second
        // delay behind.
        engine::TimedTasks::Stop("TopInfoWnd.finger");
        engine::TimedTasks::Delay(
            1.5, [h = goGuideFinger] { HomeParts::SetActive(h, true); }, "TopInfoWnd.finger", this);
    } else {
        HideGuideGameFinger();
    }
}

void TopInfoWnd::HideGuideGameFinger() {
    // The pending delay has to be stopped as well, or the finger would appear after the player has
    // moved to another tab.
    engine::TimedTasks::Stop("TopInfoWnd.finger");
    HomeParts::SetActive(goGuideFinger, false);
}

void TopInfoWnd::SetSceneBubble(bool isActive, int id) {
    HomeParts::SetActive(BubblePartScene, isActive);
    // Turning the bubble off ends here, so the id and the sound matter only when it is turned on.
    if (!isActive) return;
    if (engine::GameObject* icon =
            BubblePartScene.get() ? BubblePartScene->FindChild("Bubble/Icon") : nullptr) {
        icon->SetActive(true);
        const char* sprite = id == 1 ? "UI/UI5#s01_fishtank" : id == 2 ? "UI/UI7#s02_fishtank" : nullptr;
        if (sprite)
            if (auto s =
                    engine::Sprites::Find(std::string(sprite).substr(0, 5), std::string(sprite).substr(6)))
                if (auto* img = icon->GetComponent<engine::Image>()) img->setSprite(s);
    }
    engine::Audio::Play("UnlockEffect");
}

void TopInfoWnd::SetFishBubble(bool isActive, int id) {
    HomeParts::SetActive(BubblePartFish, isActive);
    if (!isActive) return;
    engine::GameObject* pos = BubblePartFish->FindChild("Bubble/pos");
    if (pos) {
        pos->SetActive(true);
        // A fish left from an earlier unlock makes room for the new one.
        for (size_t i = 0; i < pos->childCount(); ++i) engine::GameObject::Destroy(pos->child(i));
        engine::TimedTasks::Run(Create3DFish(id, engine::Handle<engine::GameObject>(pos)), "", this);
    }
    // Switching the effect off and on restarts it when it was still active from an earlier unlock.
    HomeParts::SetActive(getFishEffect, false);
    HomeParts::SetActive(getFishEffect, true);
    mUnlockFishId.push_back(id);
    engine::Audio::Play("UnlockEffect");
}

engine::Task<> TopInfoWnd::Create3DFish(int id, engine::Handle<engine::GameObject> parent) {
    // The frame's wait separates the new fish from the old one that SetFishBubble has just
    // destroyed. The parent is looked up only afterwards, since it may have gone in the meantime.
    co_await engine::NextFrame();
    engine::GameObject* p = parent.get();
    if (!p) co_return;
    if (engine::GameObject* fish =
            engine::Template::Instantiate("UIPrefab/FishPrefabs/fish" + std::to_string(id), p)) {
        // Kept as a handle, because the next SetFishBubble destroys the fish without touching
        // mFish.
        mFish = engine::Handle<engine::GameObject>(fish);
        fish->transform()->setLocalScale({1, 1, 1});
        fish->transform()->setLocalPosition({0, 0, -100});
    }
}

void TopInfoWnd::ShowImgDouble() {
    HomeParts::SetActive(goImgDouble, true);
    // A second call while the picture is up gives it the full two seconds again; the earlier delay
    // would otherwise hide it too soon.
    engine::TimedTasks::Stop("TopInfoWnd.double");
    engine::TimedTasks::Delay(
        2.0, [h = goImgDouble] { HomeParts::SetActive(h, false); }, "TopInfoWnd.double", this);
}
