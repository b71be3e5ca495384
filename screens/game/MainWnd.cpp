/*
 * Runs the home screen: the star and level chests, the free-coin offer, fish feeding and the
 * popups for purchase results. OnInit finds the template's parts and subscribes to change events,
 * OnShow brings the chests and buttons up to date, and Update handles what has no event, such as
 * the lock countdown. The saved user data is the source for what is shown, and the refresh methods
 * can be called at any time because they derive the display from it. Food gains are the exception:
 * the saved total changes first and the number on the button follows with the flight.
 */
#include "screens/game/MainWnd.h"

#include <algorithm>
#include <cmath>

#include "aquarium/BehaviorManager.h"
#include "aquarium/FishBase.h"
#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/EventDefine.h"
#include "framework/FlyItem.h"
#include "framework/Helper.h"
#include "framework/Messenger.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "framework/Widgets.h"
#include "screens/game/HomeParts.h"
#include "screens/game/LoadingWnd.h"
#include "screens/game/TopInfoWnd.h"
#include "services/DataOrder.h"
#include "services/TAEvent.h"
#include "services/ads/RewardedOffer.h"

namespace {

ClientManager* Client() {
    return ClientManager::Instance();
}

DataManager* Data() {
    return DataManager::Instance();
}

// The free-coin button's flight: coins to the top bar, not counted on the home screen.
constexpr const char* kAdSituation = "HomeFreeCoinAD";

}  // namespace

MainWnd::MainWnd() = default;
MainWnd::~MainWnd() = default;

void MainWnd::OnInit() {
    using namespace HomeParts;
    engine::GameObject* root = gameObject();
    // A part missing from the template leaves an empty handle here, so the code below checks a
    // handle before using it.
    btnLevelBoxOpen = Find<engine::Button>(root, "Content/LevelBox/btnLevelBoxOpen");
    btnLevelBoxClose = Find<engine::Button>(root, "Content/LevelBox/btnLevelBoxClose");
    goLevelBoxOpenIcon1 = Child(root, "Content/LevelBox/btnLevelBoxOpen/goLevelBoxOpenIcon1");
    goLevelBoxOpenIcon2 = Child(root, "Content/LevelBox/btnLevelBoxOpen/goLevelBoxOpenIcon2");
    goLevelBoxCloseIcon1 = Child(root, "Content/LevelBox/btnLevelBoxClose/goLevelBoxCloseIcon1");
    goLevelBoxCloseIcon2 = Child(root, "Content/LevelBox/btnLevelBoxClose/goLevelBoxCloseIcon2");
    txtBtnLevelBoxReachLevel =
        Find<engine::Text>(root, "Content/LevelBox/btnLevelBoxClose/Reach/txtBtnLevelBoxReachLevel");
    btnStarBoxOpen = Find<engine::Button>(root, "Content/StarBox/btnStarBoxOpen");
    btnStarBoxClose = Find<engine::Button>(root, "Content/StarBox/btnStarBoxClose");
    StarBoxLockGo = Child(root, "Content/StarBox/StarBoxLockGo");
    txtStarBoxLockTime = Find<engine::Text>(root, "Content/StarBox/StarBoxLockGo/Time/txtStarBoxLockTime");
    txtStar = Find<engine::Text>(root, "Content/StarBox/Progress/txtStar");
    progressStar = Find<engine::RectTransform>(root, "Content/StarBox/Progress/progressStar");
    mStarBoxEffect = Child(root, "Content/StarBox/mStarBoxEffect");
    btnAD = Find<engine::Button>(root, "Content/btnAD");
    txtAD = Find<engine::Text>(root, "Content/btnAD/txtAD");
    btnFeed = Find<engine::Button>(root, "Content/btnFeed");
    txtFeedNum = Find<engine::Text>(root, "Content/btnFeed/Num/txtFeedNum");
    animBtnFeed = Find<engine::Animator>(root, "Content/btnFeed");
    feedTips = Child(root, "Content/feedTips");
    feedTipsText = Find<engine::Text>(root, "Content/feedTips/btnFeedTips/feedTipsText");
    btnFeedTips = Find<engine::Button>(root, "Content/feedTips/btnFeedTips");
    // The tips bubble gets a timer of 3 only when the template brings no TipsItem of its own; an
    // existing one keeps its setting.
    if (engine::GameObject* bubble = feedTips.get())
        if (!bubble->GetComponent<TipsItem>()) bubble->AddComponent<TipsItem>()->timer = 3;

    // Callbacks capture this handle instead of a bare pointer, so one that arrives after the
    // window is destroyed finds null and does nothing.
    engine::Handle<MainWnd> self(this);
    auto bind = [&](engine::Handle<engine::Button>& button, void (MainWnd::*handler)()) {
        if (engine::Button* b = button.get())
            b->onClick.AddListener([self, handler] {
                if (MainWnd* w = self.get()) (w->*handler)();
            });
    };
    bind(btnLevelBoxOpen, &MainWnd::OnBtnLevelOpenClick);
    bind(btnLevelBoxClose, &MainWnd::OnBtnLevelCloseClick);
    bind(btnStarBoxOpen, &MainWnd::OnBtnStarOpenClick);
    bind(btnStarBoxClose, &MainWnd::OnBtnStarCloseClick);
    bind(btnAD, &MainWnd::OnBtnADClick);
    bind(btnFeed, &MainWnd::OnBtnFeedClick);
    bind(btnFeedTips, &MainWnd::OnBtnFeedTipsClick);

    // The tokens of these subscriptions are kept in mTokens together with those of the purchase
    // listeners below.
    if (ClientManager* client = Client()) {
        mTokens.push_back(client->starChangeEvent.Add([self] {
            if (MainWnd* w = self.get()) w->OnStarChangeEvent();
        }));
        mTokens.push_back(client->levelChangeEvent.Add([self] {
            if (MainWnd* w = self.get()) w->OnLevelChangeEvent();
        }));
        mTokens.push_back(client->fishFoodChangeEvent.Add([self](int num) {
            if (MainWnd* w = self.get()) w->OnFishFoodChangeEvent(num);
        }));
    }
    if (DataManager* data = Data()) {
        const MiscInfo& misc = data->GetMiscInfo();
        if (engine::Text* t = feedTipsText.get()) t->setText(std::to_string(misc.fishFoodPrice));
        if (engine::Text* t = txtAD.get()) t->setText("x" + std::to_string(misc.watchADInLobby));
    }
    if (auto* gc = GameController::Peek()) gc->PlayHomeBgm(0);
    // The food counter is given a function that reads the saved total, not a copied number, so it
    // sees later changes. It has to exist before ShowFoodCount, which passes it the starting
    // value.
    mFlyItemAnim = std::make_unique<FlyItemAnim>(
        txtFeedNum.get() ? txtFeedNum->gameObject() : nullptr, FlyItem::kFishFood,
        [] { return Client() ? static_cast<double>(Client()->UserData().FishFoodNum) : 0.0; });
    ShowFoodCount();
    engine::TimedTasks::Run(UnLoadLoadingAsset(), "", this);

    mTokens.push_back(Messenger::AddListener<std::string>(KelvaraGame::EventDefine::PURCHASE_SUCCESS,
                                                          [self](std::string id) {
                                                              if (MainWnd* w = self.get())
                                                                  w->OnPurchaseSuccess(id);
                                                          }));
    mTokens.push_back(
        Messenger::AddListener<std::string>(KelvaraGame::EventDefine::PURCHASE_FAIL, [self](std::string id) {
            if (MainWnd* w = self.get()) w->OnPurchaseFail(id);
        }));
    // The loading screen announces the pending orders when it ends; a home screen made after
    // that (behind the update gift) asks for them itself.
    auto* loading = engine::Scene::Current().FindComponent<LoadingWnd>();
    // Placed after the purchase listeners, so an order announced during this call already has
    // someone to hear it. While a loading screen is present and not yet loaded, the call is left
    // to it, which avoids asking twice.
    if (!loading || loading->loaded())
        if (auto* orders = SolitaireReefholm::DataOrder::Instance()) orders->CheckOrders();
}

void MainWnd::OnShow() {
    if (auto* gc = GameController::Peek()) {
        // Back from the card side: the shoal swims in again and the home music plays.
        if (gc->IsGame) {
            if (auto* director = BehaviorManager::Instance())
                director->SetState(BehaviorManager::State::enterCenter, 0);
            gc->PlayHomeBgm(0);
        }
        gc->IsGame = false;
        gc->IsGaming = false;
    }
    RefreshStarBox();
    RefreshLevelBox();
    OnFishFeed();
    if (auto* gc = GameController::Peek())
        if (gc->bgEffect) gc->bgEffect->SetActive(true);
    if (ClientManager* client = Client()) {
        // The ad counters are set up before ShowBtnAD reads them.
        client->InitAdsMethodData();
        client->InitStarBoxLimitData();
    }
    ShowBtnAD();
}

void MainWnd::Update() {
    WndBase::Update();
    ClientManager* client = Client();
    DataManager* data = Data();
    if (!client || !data) return;
    // The countdown runs only while the star chest limit is reached. Its target is 04:00 on the
    // next calendar day: at 22:00 on a Monday it counts to 04:00 on Tuesday.
    if (client->StarBoxLimitData().num >= data->GetMiscInfo().starLimitNum) {
        const engine::LocalDateTime now = engine::WallClock::NowLocal();
        engine::LocalDateTime reset = AddDays(MidnightOf(now), 1);
        reset.hour = 4;
        const std::string left = Helper::GapTime(now, reset);
        // The label is rewritten only when the text differs. The shown text is remembered inside
        // the setText call, so without a label it is not marked as shown.
        if (left != mLockTimeShown)
            if (engine::Text* t = txtStarBoxLockTime.get()) t->setText(mLockTimeShown = left);
        engine::Engine::Get().WakeAfter(1.0);  // the countdown's next second
    }
    // A food total changed without a flight (a grant, the developer panel) still shows.
    if (mFlyItemAnim && !mFlyItemAnim->counting() && FlyItem::ActiveFlights() == 0 &&
        mFlyItemAnim->mCurScore != client->UserData().FishFoodNum)
        ShowFoodCount();
}

// Writes the saved total to the label and to the flight counter together. Updating only the label
// would leave the counter's score different from the saved total, which is what Update tests for.
void MainWnd::ShowFoodCount() {
    ClientManager* client = Client();
    if (!client) return;
    const int food = client->UserData().FishFoodNum;
    if (engine::Text* t = txtFeedNum.get()) t->setText(std::to_string(food));
    if (mFlyItemAnim) mFlyItemAnim->SetText(food);
}

// ------------------------------------------------------------------ chests

void MainWnd::RefreshStarBox() {
    ClientManager* client = Client();
    DataManager* data = Data();
    if (!client || !data) return;
    const ::UserData& user = client->UserData();
    // The star chest is in one of three states: locked by the limit, full and ready to open, or
    // still filling. The lock is tested first and wins even over a full chest.
    const bool limited = client->StarBoxLimitData().num >= data->GetMiscInfo().starLimitNum;
    HomeParts::SetActive(StarBoxLockGo, limited);
    // The open ribbon and the lock's countdown sit where the bar is: the bar shows while it fills.
    engine::GameObject* bar = progressStar.get() ? progressStar->gameObject()->parent() : nullptr;
    if (limited) {
        HomeParts::SetActive(btnStarBoxOpen, false);
        HomeParts::SetActive(btnStarBoxClose, false);
        HomeParts::SetActive(bar, false);
        return;
    }
    // Without a table row for the current chest, need is 0 and full stays false, so the chest
    // cannot be offered for opening.
    const StarBoxInfo* box = data->GetStarBoxInfo(user.CurStarBoxID);
    const int need = box ? box->needStar : 0;
    // Compares the unrounded star amount, while the label below shows its whole part. With 19.6 of
    // 20 stars the chest stays closed and the label reads "19/20", so rounding never makes an
    // unfinished chest look complete.
    const bool full = box && user.CurStar >= need;
    HomeParts::SetActive(btnStarBoxOpen, full);
    HomeParts::SetActive(btnStarBoxClose, !full);
    HomeParts::SetActive(bar, !full);
    if (!full)
        if (engine::Text* t = txtStar.get())
            t->setText(HomeParts::Whole(user.CurStar) + "/" + std::to_string(need));
    if (engine::RectTransform* fill = progressStar.get()) {
        // The share is capped at 1 so that surplus stars don't push the fill past its bar, and a
        // need of 0 skips the division. With 15 of 20 stars the share is 0.75 and the fill is
        // three quarters of kStarFillWidth wide; its height is kept.
        const double share = need > 0 ? std::min(1.0, user.CurStar / need) : 1.0;
        fill->setSizeDelta({static_cast<float>(share * kStarFillWidth), fill->sizeDelta().y});
    }
}

// Shows either the first chest waiting in the queue or the next level that gives a reward. Both
// cases end by choosing the art from the chest's prizes.
void MainWnd::RefreshLevelBox() {
    ClientManager* client = Client();
    DataManager* data = Data();
    if (!client || !data) return;
    // Runs before the queue is read, so the ready state and the front id below belong to a chest
    // that has a table row.
    HomeParts::DropUnshowableLevelChests();
    const ::UserData& user = client->UserData();
    int boxId = 0;
    const bool ready = !user.LevelBoxIDs.empty();
    HomeParts::SetActive(btnLevelBoxOpen, ready);
    HomeParts::SetActive(btnLevelBoxClose, !ready);
    if (ready) {
        boxId = user.LevelBoxIDs.front();
    } else {
        // Looks from the level after the current one, so a level already reached is not announced
        // again. No row means there are no further rewards: the label says so and the art is left
        // alone.
        const LevelInfo* row = data->GetLevelInfoByReachLevelToUnlock(user.Level + 1);
        if (!row) {
            if (engine::Text* t = txtBtnLevelBoxReachLevel.get())
                t->setText(HomeParts::Text("home.chest.max"));
            return;
        }
        if (engine::Text* t = txtBtnLevelBoxReachLevel.get())
            t->setText(HomeParts::Format(HomeParts::Text("home.chest.level"), std::to_string(row->level)));
        // A level that only unlocks something has no chest to picture; its level is already on the
        // label.
        if (row->prizeIDs.empty()) return;
        boxId = row->prizeIDs.front();
    }
    const LevelBoxInfo* box = data->GetLevelBoxInfo(boxId);
    if (!box) return;  // the art stays as it was
    bool tank = false;
    // The first building, coin or scene among the prizes decides, and other types are passed over.
    // A fish followed by a scene selects the second icon, while a coin followed by a scene stops
    // at the coin and keeps the first.
    for (int type : box->prizeTypes) {
        if (type == eItemType_building || type == eItemType_coin) break;
        if (type == eItemType_scene) {
            tank = true;
            break;
        }
    }
    // The open and closed buttons get the same choice, so the picture is right whichever of them
    // is visible.
    HomeParts::SetActive(goLevelBoxOpenIcon1, !tank);
    HomeParts::SetActive(goLevelBoxCloseIcon1, !tank);
    HomeParts::SetActive(goLevelBoxOpenIcon2, tank);
    HomeParts::SetActive(goLevelBoxCloseIcon2, tank);
}

void MainWnd::OnBtnLevelOpenClick() {
    if (auto* ui = UIManager::Instance()) ui->ShowWnd(eUi_levelBoxWnd);
}

void MainWnd::OnBtnLevelCloseClick() {
    ClientManager* client = Client();
    DataManager* data = Data();
    auto* ui = UIManager::Instance();
    if (!client || !data || !ui) return;
    // The same lookup as in RefreshLevelBox, so the popup describes the level named on the closed
    // chest.
    const LevelInfo* row = data->GetLevelInfoByReachLevelToUnlock(client->UserData().Level + 1);
    HomeParts::ShowUnlockInfo(row);
}

void MainWnd::OnBtnStarOpenClick() {
    if (auto* ui = UIManager::Instance()) ui->ShowWnd(eUi_starBoxWnd);
    RefreshStarBox();
}

void MainWnd::OnBtnStarCloseClick() {
    if (auto* ui = UIManager::Instance()) ui->ShowWnd(eUi_boxTipsWnd, {std::string("starBox"), 0});
}

void MainWnd::OnStarChangeEvent() {
    if (ClientManager* client = Client())
        if (engine::Text* t = txtStar.get()) t->setText(HomeParts::Whole(client->UserData().Star));
    RefreshStarBox();
}

void MainWnd::OnLevelChangeEvent() {
    ClientManager* client = Client();
    DataManager* data = Data();
    if (!client || !data) return;
    ::UserData& user = client->UserData();
    const LevelInfo* row = data->GetLevelInfo(user.Level);
    if (!row) return;
    // Types and ids are parallel lists, and the shorter one ends the loop. A level with two chests
    // queues both in table order. RefreshLevelBox may remove an unshowable chest from the queue
    // straight away, which doesn't disturb this loop because it walks the table row and not the
    // queue.
    for (size_t i = 0; i < row->prizeTypes.size() && i < row->prizeIDs.size(); ++i) {
        if (row->prizeTypes[i] != eItemType_levelBox) continue;
        engine::Log::Info("level chest won: " + std::to_string(row->prizeIDs[i]));
        user.LevelBoxIDs.push_back(row->prizeIDs[i]);  // saved by the level-up that raised this
        RefreshLevelBox();
    }
    for (size_t i = 0; i < row->unlockTypes.size() && i < row->unlockIDs.size(); ++i)
        if (row->unlockTypes[i] == eItemType_fish)
            engine::Log::Info("fish in the shop: " + std::to_string(row->unlockIDs[i]));
}

void MainWnd::ShowStarBoxEffect() {
    engine::TimedTasks::Run(StarBoxEffect(), "MainWnd.starEffect", this);
}

engine::Task<> MainWnd::StarBoxEffect() {
    HomeParts::SetActive(mStarBoxEffect, true);
    // The effect stays on for this long; the task is tied to this window, as its owner argument
    // shows.
    co_await engine::WaitSeconds(kStarEffectSeconds);
    HomeParts::SetActive(mStarBoxEffect, false);
}

engine::Transform* MainWnd::GetStarTrans() const {
    // Falls back to the window's own transform, so callers get a position on the home screen even
    // without the star label.
    return txtStar.get() ? txtStar->transform() : transform();
}

// ------------------------------------------------------------------ free coins

void MainWnd::ShowBtnAD() {
    ClientManager* client = Client();
    DataManager* data = Data();
    if (!client || !data) return;
    bool show = false;
    // Without schedule data the button stays hidden. Otherwise the offer is judged from the
    // free-coin schedule and the player's counter for this button.
    if (auto schedule = data->GetAdsMethodsData())
        show =
            KelvaraGame::RewardedOffer::CanOffer(schedule->FreeCoin, client->AdsMethodsData().HomeFreeCoin);
    HomeParts::SetActive(btnAD, show);
    client->SaveAdsMethodsData();
}

void MainWnd::OnBtnADClick() {
    DataManager* data = Data();
    const int coins = data ? data->GetMiscInfo().watchADInLobby : 0;
    KelvaraGame::RewardedOffer::Offer offer{.situation = kAdSituation,
                                            .counter = &AdsMethodData::HomeFreeCoin,
                                            .coins = coins,
                                            .coinReason = kAdSituation,
                                            .window = this};
    // The coin amount is captured by value, so the flight shows the same number the offer was made
    // with. ShowBtnAD then runs again because the counter may now rule out another offer.
    offer.told = [this, coins] {
        FlyItem::FlyItemIcon(FlyItem::kCoin, coins, nullptr, false);
        ShowBtnAD();
    };
    // The tip appears when Show reports that it could not present the offer.
    if (!KelvaraGame::RewardedOffer::Show(std::move(offer))) Helper::ShowTipsPopup("tips.hint.noad", true);
}

// ------------------------------------------------------------------ feeding

void MainWnd::OnFishFeed() {
    // The button is shown exactly when fishDict has at least one fish;
    // GameScreens::RefreshFeedButton also comes through here.
    HomeParts::SetActive(btnFeed, !FishBase::fishDict.empty());
}

bool MainWnd::FeedButtonShown() const {
    return btnFeed.get() && btnFeed->gameObject()->activeSelf();
}

engine::Transform* MainWnd::GetFishTrans() const {
    return btnFeed.get() ? btnFeed->transform() : transform();
}

// Feeds the current tank for one unit of food, however many fish are in it. The checks run before
// anything is spent: a feeding in progress ends the call silently, no food opens the tips bubble,
// and a tank with nothing to feed shows a tip.
void MainWnd::OnBtnFeedClick() {
    if (mIsFeeding) return;
    ClientManager* client = Client();
    if (!client) return;
    ::UserData& user = client->UserData();
    if (user.FishFoodNum <= 0) {
        HomeParts::SetActive(feedTips, true);
        return;
    }
    int hungry = 0;
    bool anyToFeed = false;
    // Fish in other tanks don't count. A hunger of 9 or less makes feeding possible, while only
    // values below 3 are reported as hungry. With fish at 2, 6 and 10, feeding goes ahead and the
    // event reports 1; with all of them at 10, or no fish in this tank, no food is used.
    for (const auto& [uid, fish] : client->FishDataDict()) {
        if (fish.sceneID != user.CurSceneID) continue;
        if (fish.hunger <= 9) anyToFeed = true;
        if (fish.hunger < 3) ++hungry;
    }
    if (!anyToFeed) {
        Helper::ShowTipsPopup("tips.hint.feed", true);
        return;
    }
    engine::Audio::Play("FeedFish");
    // Blocks further taps until the scheduled callback clears the flag after kFeedLockSeconds, so
    // quick tapping doesn't spend several units on one feeding.
    mIsFeeding = true;
    if (auto* schedule = ScheduleManager::Instance())
        schedule->Once(kFeedLockSeconds, ScheduleManager::ScheduleUpdateHandler(
                                             this, "FeedUpdate", [this](float) { mIsFeeding = false; }));
    if (auto* director = BehaviorManager::Instance()) director->SetState(BehaviorManager::State::eatFood, 0);
    client->AddFishFood(-1);
    KelvaraGame::TAEvent::SendFishfoodSinkEvent(hungry, 1);
}

void MainWnd::OnBtnFeedTipsClick() {
    // Each tap restarts the bubble's timer, even if the purchase then fails for lack of coins.
    if (engine::GameObject* bubble = feedTips.get())
        if (auto* tips = bubble->GetComponent<TipsItem>()) tips->ResetTimer();
    ClientManager* client = Client();
    DataManager* data = Data();
    if (!client || !data) return;
    const int price = data->GetMiscInfo().fishFoodPrice;
    // Having exactly the price is enough. With less, nothing is charged and the top bar opens the
    // coin store instead.
    if (client->UserData().Coin < price) {
        if (auto* ui = UIManager::Instance())
            if (auto* top = dynamic_cast<TopInfoWnd*>(ui->topInfoWnd))
                top->ShowCoinStoreWnd("fish_food_jump");
        return;
    }
    // Coins and food are changed in the saved data before the flight starts, so the purchase
    // doesn't depend on the animation. The rise in food doesn't touch the label through
    // OnFishFoodChangeEvent; the number follows with the flight.
    client->AddCoin(-price);
    KelvaraGame::TAEvent::SendCoinsUpdateEvent("FishFood", -price);
    client->AddFishFood(kFoodPack);
    KelvaraGame::TAEvent::SendFishfoodGetEvent("Buy", kFoodPack);
    FlyItem::FlyItemIcon(FlyItem::kFishFood, kFoodPack, nullptr, false);
    HomeParts::SetActive(feedTips, false);
}

void MainWnd::OnFishFoodChangeEvent(int num) {
    // Increases reach the counter with their flight.
    if (num < 0) ShowFoodCount();
}

void MainWnd::FlyToFoodBtn(int num, float timer, bool) {
    if (engine::Button* b = btnFeed.get()) {
        engine::Transform* t = b->transform();
        // Several items can land in quick succession, so an unfinished pulse is stopped before the
        // next begins. Each pulse grows the button to 1.07 and returns it to 1, which also
        // corrects a scale left halfway by the stopped one.
        engine::Tweens::Kill(t);
        engine::Tweens::Scale(t, {1.07f, 1.07f, 1}, 0.05f)
            .OnComplete([h = engine::Handle<engine::GameObject>(b->gameObject())] {
                if (engine::GameObject* g = h.get()) engine::Tweens::Scale(g->transform(), {1, 1, 1}, 0.05f);
            });
    }
    if (mFlyItemAnim) mFlyItemAnim->ChangeAnim(num, timer);
    // With no fish the button is normally hidden, so it is shown just to receive the flight and
    // doesn't react to taps meanwhile. Taps are restored in CloseFeedBtnAnim, so a flight that
    // gets here needs FlyToFoodBtnComplete afterwards.
    if (!FeedButtonShown()) {
        HomeParts::SetActive(btnFeed, true);
        if (engine::Button* b = btnFeed.get()) b->setInteractable(false);
    }
}

void MainWnd::FlyToFoodBtnComplete() {
    engine::TimedTasks::Run(CloseFeedBtnAnim(), "MainWnd.feedOut", this);
}

engine::Task<> MainWnd::CloseFeedBtnAnim() {
    if (engine::Animator* a = animBtnFeed.get()) a->Play(kFeedOutState);
    co_await engine::WaitSeconds(2.0);
    // The handle is read again after the wait, as the button may have been destroyed in those two
    // seconds. Taps are enabled before hiding, so the button works when OnFishFeed next shows it.
    if (engine::Button* b = btnFeed.get()) {
        b->setInteractable(true);
        b->gameObject()->SetActive(false);
        if (engine::Animator* a = animBtnFeed.get()) a->Play("Idle");
    }
}

// ------------------------------------------------------------------ purchases

// One purchase window at a time: once it closes it brings up the next order still waiting.
void MainWnd::OnPurchaseSuccess(const std::string& orderId) {
    auto* ui = UIManager::Instance();
    // An order that arrives while SetWnd returns a window is not shown from here.
    if (ui && !ui->SetWnd(eUi_purSucWnd)) ui->ShowWnd(eUi_purSucWnd, std::vector<std::any>{orderId});
}

// The text received here is a product id, whereas the success handler gets an order id, so the two
// can't be matched directly.
void MainWnd::OnPurchaseFail(const std::string& productId) {
    engine::Log::Error("OnPurchaseFail: " + productId);
    if (auto* ui = UIManager::Instance()) ui->ShowWnd(eUi_payFailWnd);
    KelvaraGame::TAEvent::SendPurchaseEvent(productId, "fail");
}

// ------------------------------------------------------------------ memory

engine::Task<> MainWnd::UnLoadLoadingAsset() {
    // The wait lets a loading screen that is still closing go first: it destroys itself 0.3
    // seconds after handing over, and its assets can only be unloaded once nothing uses them. Both
    // log lines give the number of cached resources, not a size in bytes.
    co_await engine::WaitSeconds(3.0);
    engine::Log::Info("preMemory: " + std::to_string(engine::Resources::cachedCount()));
    engine::Resources::UnloadUnusedAssets();
    engine::Log::Info("nowMemory: " + std::to_string(engine::Resources::cachedCount()));
}
