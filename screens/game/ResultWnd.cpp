/*
 * Runs the result window from the fish-to-coin count to the flights that follow its closing.
 * OnShow takes the saved claim, resets what the last showing moved and starts CreateFish; each
 * fish then flies to the coin counter, and the last landing brings up the buttons. Either button
 * ends in OnBtnAck, which pays the claim first and then plays the way out, with or without a star.
 * mCurScore is only the number on screen, while mPaid holds what was really paid. mShowing numbers
 * the showings, so that late callbacks can tell they belong to an earlier one.
 */
#include "screens/game/ResultWnd.h"

#include <cmath>

#include "aquarium/BGCamera.h"
#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/GuideManager.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Fades.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/FlyItem.h"
#include "framework/Helper.h"
#include "framework/UIManager.h"
#include "screens/game/MainWnd.h"
#include "sdk/core/RateController.h"
#include "services/TAEvent.h"
#include "services/ads/RewardedOffer.h"
#include "solitaire/Stats.h"

namespace {

// Steps of one showing stop with it; the collect's own steps outlive the hide they cause.
constexpr const char* kShowTag = "ResultWnd.show";
constexpr const char* kCollectTag = "ResultWnd.collect";

// Searches depth first, starting with root itself, and returns the first match in child order. If
// two objects share a name, the earlier one in the tree wins.
engine::GameObject* FindNamed(engine::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (size_t i = 0; i < root->childCount(); ++i)
        if (engine::GameObject* hit = FindNamed(root->child(i), name)) return hit;
    return nullptr;
}

// A missing part is logged and comes back as null, not treated as fatal, which is why the rest of
// the window tests its parts before using them.
template <class T>
T* Part(engine::GameObject* root, std::string_view name) {
    engine::GameObject* go = FindNamed(root, name);
    T* part = go ? go->GetComponent<T>() : nullptr;
    if (!part) engine::Log::Error("ResultWnd: the template has no " + std::string(name));
    return part;
}

}  // namespace

void ResultWnd::OnInit() {
    engine::GameObject* root = gameObject();
    txtExp = Part<engine::Text>(root, "txtExp");
    txtCoin = Part<engine::Text>(root, "txtCoin");
    txtCurTimer = Part<engine::Text>(root, "txtCurTimer");
    txtBestTimer = Part<engine::Text>(root, "txtBestTimer");
    txtCurScore = Part<engine::Text>(root, "txtCurScore");
    txtBestScore = Part<engine::Text>(root, "txtBestScore");
    txtCurMove = Part<engine::Text>(root, "txtCurMove");
    txtBestMove = Part<engine::Text>(root, "txtBestMove");
    imgExp = Part<engine::Image>(root, "imgExp");
    imgCoin = Part<engine::Image>(root, "imgCoin");
    imgStar = Part<engine::Image>(root, "imgStar");
    btnWatchAD = Part<engine::Button>(root, "btnWatchAD");
    btnAck = Part<engine::Button>(root, "btnAck");
    coinEffect = Part<engine::ParticleSystem>(root, "coinEffect");
    canvasGroup = root->GetComponent<engine::CanvasGroup>();
    goGuideFinger = FindNamed(root, "goGuideFinger");
    goCenter = root->FindChild("Content/Center");
    // The shade reaches the window's edges, over the bars beside a wide window too.
    if (engine::GameObject* dim = root->FindChild("Dim"))
        if (auto* rect = dim->GetComponent<engine::RectTransform>()) rect->setFillsWindow(true);
    if (engine::GameObject* tray = root->FindChild("Content/Center/Box")) fishPart = tray->transform();
    if (btnWatchAD) btnWatchAD->onClick.AddListener([this] { OnBtnWatchAD(); });
    if (btnAck) btnAck->onClick.AddListener([this] { OnBtnAck(); });
    // Collect is how the player leaves; it takes no press until the count has landed.
    SetBackButton(btnAck);
    // Read once here, before any animation has moved the star. OnShow puts the star back to this
    // position and PlayFlyCoinAnim measures its hop from it.
    if (imgStar) mImgStarInitPos = imgStar->transform()->localPosition();
    for (int i = 0; i < kSlots; ++i) {
        engine::GameObject* slot =
            root->FindChild("Content/Center/Box/FishList/FishItem" + std::to_string(i));
        fishParents[i] = slot ? slot->transform() : nullptr;
        // The slot's first child is its flying effect. Fish models are added to the same slot
        // later, so this has to be looked up before any model exists.
        effects[i] = slot && slot->child(0) ? slot->child(0)->transform() : nullptr;
        if (!slot || !slot->child(0))
            engine::Log::Error("ResultWnd: fish slot " + std::to_string(i) + " is missing");
    }
}

void ResultWnd::OnShow() {
    engine::TimedTasks::Stop(kShowTag);
    // Callbacks of flights and videos keep the number they started with. Raising it makes those of
    // an earlier showing fail their comparison.
    ++mShowing;
    auto* client = ClientManager::Instance();
    auto* data = DataManager::Instance();
    // Looked up before the claim is paid, because collecting can raise the level. OnAfterHide uses
    // it to decide whether experience flies.
    mLevelInfo = client && data ? data->GetLevelInfo(client->UserData().Level) : nullptr;
    // The claim the win saved; a window opened without one counts the win now and keeps it.
    if (auto pending = ResultReward::Pending()) {
        mReward = *pending;
    } else {
        mReward = ResultReward::OfWin();
        GameSaveData::Save(ResultReward::kSaveKey, mReward);
    }
    mPaid.reset();
    mAcked = false;
    mLanded = 0;

    if (coinEffect) coinEffect->gameObject()->SetActive(false);
    for (engine::Image* icon : {imgCoin, imgExp})
        if (icon) {
            icon->transform()->setLocalScale(engine::Vec3::One());
            icon->transform()->setLocalPosition({});
        }
    if (imgStar) {
        imgStar->transform()->setLocalScale(engine::Vec3::One());
        imgStar->transform()->setLocalPosition(mImgStarInitPos);
    }
    RefreshData();
    // CreateFish must fill mFishIDList before its first wait, since the next line reads the list
    // to choose the animation. Its later steps use animTriggerName, which is complete by the time
    // that wait ends.
    engine::TimedTasks::Run(CreateFish(), kShowTag, gameObject());
    const bool haveFish = !mFishIDList.empty();
    Trigger(haveFish ? "InHaveFish" : "InNoFish");
    animTriggerName = haveFish ? "UpHaveFish" : "UpNoFish";
    if (canvasGroup) canvasGroup->alpha = 1;
    // The way out spins the star and fades it to nothing, so a window shown again needs its colour
    // and angle restored.
    if (imgStar) {
        imgStar->setColor({1, 1, 1, 1});
        imgStar->transform()->setLocalEulerAngles({});
    }
    SetButtons(false);
    isWatchAD = mReward.isWatchAD;
    // Starts from the win's own coins; CoinArrived adds each fish as it lands. With 100 for the
    // win and fish worth 30 and 20, the counter goes 100, 130, 150.
    mCurScore = data ? data->GetMiscInfo().winAddCoin : 0;
    if (isWatchAD > 1) mCurScore = mReward.coin;  // an earlier showing's video already doubled it
    mIsShowComment = true;
    ShowBtnAD();
    // Must follow ShowBtnAD, which decides whether the video button is there: the centre sits at 0
    // with the button and at -200 without it.
    if (goCenter)
        if (auto* rect = goCenter->GetComponent<engine::RectTransform>())
            rect->setAnchoredPosition({rect->anchoredPosition().x, WatchADShown() ? 0.0f : -200.0f});
    KelvaraGame::TAEvent::SendFunnelNewPlayerEvent("victory_popup");
    engine::Audio::Play("Complete");
}

void ResultWnd::RefreshData() {
    auto* data = DataManager::Instance();
    const int winAddCoin = data ? data->GetMiscInfo().winAddCoin : 0;
    Stats& stats = Stats::Instance();
    const TotalStats::Stats total = TotalStats::Instance().GetTotalStats();
    if (txtExp) txtExp->setText(std::to_string(mReward.exp));
    // Shows the win's coins alone, not mReward.coin, because the fish have yet to be counted in.
    if (txtCoin) txtCoin->setText(std::to_string(winAddCoin));
    if (txtCurTimer) txtCurTimer->setText(stats.time());
    if (txtBestTimer) txtBestTimer->setText(total.BestTime());
    if (txtCurScore) txtCurScore->setText(std::to_string(stats.score));
    if (txtBestScore) txtBestScore->setText(std::to_string(total.bestScore));
    if (txtCurMove) txtCurMove->setText(std::to_string(stats.moves));
    if (txtBestMove) txtBestMove->setText(std::to_string(total.bestMoves));
}

// Decides whether the video button shows and completes the trigger name that OnShow began. For
// example, a window with fish and an offer ends up with UpHaveFishHaveAD, and one with neither
// gets UpNoFishNoAD.
void ResultWnd::ShowBtnAD() {
    auto* client = ClientManager::Instance();
    auto* data = DataManager::Instance();
    bool shown = false;
    if (client && data) {
        AdsMethodData::TwAdData& counter = client->AdsMethodsData().LevelDouble;
        // The showing is counted before CanOffer looks at the counter, and it is counted and saved
        // even when the button stays hidden.
        counter.frq = AddToCount(counter.frq, 1);
        const auto schedule = data->GetAdsMethodsData();
        // A doubled claim is not offered again.
        shown = isWatchAD == 1 && schedule &&
                KelvaraGame::RewardedOffer::CanOffer(schedule->LevelDouble, counter);
        client->SaveAdsMethodsData();
    }
    if (btnWatchAD) btnWatchAD->gameObject()->SetActive(shown);
    animTriggerName += shown ? "HaveAD" : "NoAD";
}

// Clears the last showing's models, places the new ones, slides the tray in and then turns the
// fish into coins. Without fish it goes straight to the buttons and the guide finger.
engine::Task<> ResultWnd::CreateFish() {
    for (engine::Transform* slot : fishParents)
        if (slot) slot->gameObject()->SetActive(false);
    for (auto& model : mFishList)
        if (engine::GameObject* go = model.get()) engine::GameObject::Destroy(go);
    mFishList.clear();
    mFishIDList.clear();
    // Pending sets no limit on the saved fish list, so the cap is applied here before the index
    // reaches the slots.
    for (size_t i = 0; i < mReward.fish.size() && i < static_cast<size_t>(ResultReward::kMaxFish); ++i)
        Create3DFish(mReward.fish[i], static_cast<int>(i));
    ShowTrayNote(mReward.fish.empty());
    if (fishPart)
        if (auto* rect = fishPart->gameObject()->GetComponent<engine::RectTransform>()) {
            // The tray starts at x 1440 and takes one second to reach 0. The wait of 1.5 seconds
            // below therefore leaves it at rest for half a second before anything else happens.
            rect->setAnchoredPosition({1440, rect->anchoredPosition().y});
            engine::Tweens::AnchorPosX(rect, 0, 1);
        }
    co_await engine::WaitSeconds(1.5);
    if (mFishIDList.empty()) {
        Trigger(animTriggerName);
        engine::TimedTasks::Run(ShowAckBtn(), kShowTag, gameObject());
        engine::TimedTasks::Run(ShowGuideFinger(), kShowTag, gameObject());
        co_return;
    }
    if (goGuideFinger) goGuideFinger->SetActive(false);
    for (size_t i = 0; i < mFishIDList.size(); ++i) {
        if (engine::Transform* fx = effects[i]) {
            fx->gameObject()->SetActive(true);
            fx->setLocalPosition({});
        }
        // Each flight runs as its own task, so they overlap. With six fish the last one sets off
        // 0.75 seconds after the first.
        engine::TimedTasks::Run(FishToCoin(static_cast<int>(i)), kShowTag, gameObject());
        co_await engine::WaitSeconds(0.15);
    }
}

void ResultWnd::Create3DFish(int id, int index) {
    engine::Transform* slot = fishParents[index];
    if (!slot) return;
    slot->gameObject()->SetActive(true);
    engine::GameObject* model =
        engine::Template::Instantiate(kFishPath + std::to_string(id), slot->gameObject());
    if (!model) {
        // Its coins still count: an empty stand-in keeps the conversion in step.
        engine::Log::Warning("ResultWnd: no model for fish " + std::to_string(id));
        model = engine::GameObject::Create("fish" + std::to_string(id), slot->gameObject());
    }
    model->transform()->setLocalScale(engine::Vec3::One());
    model->transform()->setLocalPosition({});
    // Both lists grow together, so one index names the same fish in each. FishToCoin takes the
    // model from the first and CoinArrived the worth from the second.
    mFishList.emplace_back(model);
    mFishIDList.push_back(id);
}

// Shrinks the fish and sends its effect along a bent path to the coin icon. The landing is
// reported from the end of the tween, while this task only waits to put the effect away.
engine::Task<> ResultWnd::FishToCoin(int i) {
    if (engine::GameObject* model = mFishList[i].get()) engine::Tweens::Scale(model->transform(), 0.0f, 0.3f);
    engine::Transform* fx = effects[i];
    if (!fx || !imgCoin) {
        // With nothing to fly or nowhere to fly to, the fish counts as landed at once. Otherwise
        // mLanded would never reach the number of fish and the buttons would stay shut.
        CoinArrived(i);
        co_return;
    }
    const engine::Vec3 p0 = fx->position();
    const engine::Vec3 coin = imgCoin->transform()->position();
    const float d = engine::Vec3::Distance(coin, p0);
    // Bends the path to the left or right at random, so that the coins do not all follow the same
    // curve.
    const float offset = engine::Random::Range(0, 2) == 0 ? -50.0f : 50.0f;
    // The time follows from the straight distance at 300 units a second: 600 units take 2 seconds.
    // The bend makes the real path a little longer, so the effect moves slightly faster than that.
    const float seconds = d / 300;
    // Kept by value so that a tween finishing after the window was shown again adds nothing to the
    // new count.
    const int showing = mShowing;
    engine::Tweens::Path(fx, {{p0.x + offset, p0.y + 100, p0.z}, {coin.x, coin.y, p0.z}}, seconds)
        .SetEase(engine::Ease::InSine)
        .OnComplete([this, i, showing] {
            if (showing == mShowing) CoinArrived(i);
        });
    // The extra half second lets the tween end and report its landing before the effect is
    // switched off.
    co_await engine::WaitSeconds(seconds + 0.5);
    fx->gameObject()->SetActive(false);
}

void ResultWnd::CoinArrived(int i) {
    if (coinEffect) {
        coinEffect->gameObject()->SetActive(true);
        coinEffect->Play();
    }
    // Uses the same FishCoins as OfWin did for the claim, so the number on screen rounds each fish
    // the way the payment did.
    mCurScore += ResultReward::FishCoins(mFishIDList[i]);
    if (txtCoin) txtCoin->setText(std::to_string(mCurScore));
    engine::Audio::Play("FishToCoin");
    // The flights differ in length, so the last fish's coin need not land last: the
    // buttons wait for every coin.
    if (++mLanded == static_cast<int>(mFishIDList.size()))
        engine::TimedTasks::Run(PlayAsyncAnim(), kShowTag, gameObject());
}

// The tray, empty of fish from the start or once they all turned into coins, says what fills it.
void ResultWnd::ShowTrayNote(bool on) {
    if (engine::GameObject* note = gameObject()->FindChild("Content/Center/Box/TrayNote"))
        note->SetActive(on);
}

// Runs once the last coin has landed. The buttons open 1.1 seconds later: 0.8 here and 0.3 in
// ShowAckBtn, which gives the trigger's animation time to start.
engine::Task<> ResultWnd::PlayAsyncAnim() {
    ShowTrayNote(true);
    co_await engine::WaitSeconds(0.8);
    Trigger(animTriggerName);
    engine::TimedTasks::Run(ShowAckBtn(), kShowTag, gameObject());
}

engine::Task<> ResultWnd::ShowAckBtn() {
    co_await engine::WaitSeconds(0.3);
    SetButtons(true);
}

// Points new players onward while the guide is no further than BuyFish. It starts together with
// ShowAckBtn, so the finger appears about 0.7 seconds after the buttons open.
engine::Task<> ResultWnd::ShowGuideFinger() {
    auto* guide = GuideManager::Instance();
    if (!goGuideFinger) co_return;
    if (!guide || guide->GetCurStep() > GuideManager::Step::BuyFish) {
        goGuideFinger->SetActive(false);
        co_return;
    }
    co_await engine::WaitSeconds(1);
    goGuideFinger->SetActive(true);
}

// The collect button stands for both, because SetButtons switches them together. PlayAnim relies
// on this when it opens that one button before calling OnBtnAck.
bool ResultWnd::ButtonsAlive() const {
    return btnAck && btnAck->interactable();
}

bool ResultWnd::WatchADShown() const {
    return btnWatchAD && btnWatchAD->gameObject()->activeSelf();
}

void ResultWnd::SetButtons(bool interactable) {
    if (btnAck) btnAck->setInteractable(interactable);
    if (btnWatchAD) btnWatchAD->setInteractable(interactable);
}

void ResultWnd::Trigger(const std::string& name) {
    if (engine::Animator* a = animator.get()) a->SetTrigger(name);
}

// --- the two buttons, and what follows them ---

void ResultWnd::OnBtnWatchAD() {
    engine::Log::Info("OnBtnWatchAD");
    if (mAcked || !ButtonsAlive()) return;
    const int showing = mShowing;
    // The video may end after this window is gone, so the payment step reaches it through a handle
    // and compares the showing before it touches the claim.
    engine::Handle<ResultWnd> self(this);
    // A reward that arrives after the window moved on pays nothing more.
    auto doubled = [self, showing] {
        ResultWnd* wnd = self.get();
        return wnd && showing == wnd->mShowing && !wnd->mAcked && ResultReward::Double();
    };
    KelvaraGame::RewardedOffer::Offer offer{
        .situation = "result_btn", .counter = &AdsMethodData::LevelDouble, .pay = doubled, .window = this};
    offer.told = [this] {
        SetButtons(false);
        PlayAnim();
    };
    if (!KelvaraGame::RewardedOffer::Show(std::move(offer))) Helper::ShowTipsPopup("tips.hint.noad", true);
}

// Brings the window in line with a doubled claim and then collects, so the player need not press
// the second button.
void ResultWnd::PlayAnim() {
    if (mAcked) return;
    if (isWatchAD == 1) {
        isWatchAD = 2;
        // The offer's payment step may already have doubled the saved claim. Double then finds
        // isWatchAD at 2 and changes nothing, so 150 becomes 300 and not 600.
        ResultReward::Double();
        mCurScore *= 2;
    }
    if (txtCoin) txtCoin->setText("+" + std::to_string(mCurScore));
    // OnBtnAck turns away a call while the button is shut, and the offer's callback has just shut
    // both, so it has to be opened again first.
    if (btnAck) btnAck->setInteractable(true);
    OnBtnAck();
}

// Pays before any animation starts, so a way out that is cut short cannot cost the player the
// reward. The animation is then chosen by whether a star was really paid.
void ResultWnd::OnBtnAck() {
    engine::Log::Info("OnBtnACK");
    if (mAcked || !ButtonsAlive()) return;
    // Set before paying, so that a second press or a late video finds the window already settled.
    mAcked = true;
    SetButtons(false);
    auto* client = ClientManager::Instance();
    // Collect may add enough experience to raise the level, so the old value has to be read first.
    const int levelBefore = client ? client->UserData().Level : 0;
    mPaid = ResultReward::Collect();
    // A win that raised the level leaves the rating prompt for another time.
    if (client && client->UserData().Level != levelBefore) mIsShowComment = false;
    if (mPaid && mPaid->star)
        engine::TimedTasks::Run(PlayFlyCoinAnim(), kCollectTag, gameObject());
    else
        engine::TimedTasks::Run(NoStarHide(), kCollectTag, gameObject());
}

// The tank camera's return home (the home screen and the top bar come up 0.15 s before it
// ends). Without a tank (a developer table) the windows change over at the same moment.
engine::Task<> ResultWnd::LoadMain() {
    auto* gc = GameController::Peek();
    if (BGCamera* camera = gc ? gc->bgCamera : nullptr) {
        try {
            co_await camera->LoadMain();
        } catch (const engine::TaskCancelled&) {
            // Another zoom took over; the window still goes.
        }
        co_return;
    }
    // This point is reached only without a camera, where ReturnSeconds gives 1, so the wait is
    // 0.85 seconds.
    co_await engine::WaitSeconds(ReturnSeconds() - 0.15f);
    if (auto* ui = UIManager::Instance()) ui->HideGameToMainWnd();
}

float ResultWnd::ReturnSeconds() {
    auto* gc = GameController::Peek();
    return gc && gc->bgCamera ? gc->bgCamera->endTimer : 1.0f;
}

// Takes the star from the window to the home screen: it spins during the camera's return, hops up,
// flies to its target and fades there. The window hides only after that, since the star is part of
// it.
engine::Task<> ResultWnd::PlayFlyCoinAnim() {
    AnimatorPlay("UIComplete_out");
    engine::Transform* star = imgStar ? imgStar->transform() : nullptr;
    if (star)
        engine::Tweens::LocalRotate(star, star->localEulerAngles() + engine::Vec3{0, 0, 720}, 2.5f,
                                    engine::RotateMode::Beyond360);
    co_await LoadMain();
    if (star) {
        engine::Tweens::Scale(star, 1.2f, 0.38f);
        engine::Tweens::LocalMove(star, mImgStarInitPos + engine::Vec3{0, 100, 0}, 0.38f);
        co_await engine::WaitSeconds(0.38);
        const engine::Vec3 s = star->position();
        engine::Vec3 t = s;
        auto* ui = UIManager::Instance();
        // Looked up after LoadMain, when the home screen has come up. If the window or its target
        // is missing, t stays at the star's own position and the path ends where it began.
        if (auto* home = ui ? ui->GetWnd<MainWnd>(eUi_mainWnd) : nullptr)
            if (engine::Transform* target = home->GetStarTrans()) t = target->position();
        engine::Tweens::Path(star, {{s.x, s.y - 100, s.z}, {s.x + 45, s.y - 150, s.z}, {t.x, t.y, s.z}},
                             animTimer)
            .SetEase(curve);
        engine::Tweens::Scale(star, 0.225f, animTimer).SetEase(curve);
        // Stops 0.02 seconds short of the flight's end, and the fade below fills exactly that gap,
        // so the star vanishes as it arrives.
        co_await engine::WaitSeconds(animTimer - 0.02f);
        engine::Audio::Play("AddStar");
        co_await engine::Fade(imgStar, 0, 0.02f);
    }
    Hide();
    auto* ui = UIManager::Instance();
    if (auto* home = ui ? ui->GetWnd<MainWnd>(eUi_mainWnd) : nullptr) home->ShowStarBoxEffect();
}

engine::Task<> ResultWnd::NoStarHide() {
    AnimatorPlay("UIComplete_out");
    // The fade is not awaited. It lasts as long as the camera's return and so plays alongside it.
    if (imgStar) engine::Fade(imgStar, 0, ReturnSeconds());
    co_await LoadMain();
    Hide();
}

void ResultWnd::OnHide() {
    // Ends the steps of this showing only; the task that called Hide runs under kCollectTag and
    // goes on.
    engine::TimedTasks::Stop(kShowTag);
    for (auto& model : mFishList)
        if (engine::GameObject* go = model.get()) engine::GameObject::Destroy(go);
    mFishList.clear();
}

// Sends the paid coins flying, then the experience, then perhaps the rating prompt, each started
// by the one before. The values are copied first, because a new showing could change the members
// while the flights are still under way.
void ResultWnd::OnAfterHide() {
    // Everything was paid at collect; the flights only carry the news to the counters.
    const ResultReward::Paid paid = mPaid.value_or(ResultReward::Paid{});
    const bool levelRow = mLevelInfo != nullptr && paid.exp > 0;
    const bool mayRate = mIsShowComment;
    const int showing = mShowing;
    engine::Handle<engine::GameObject> self(gameObject());
    FlyItem::FlyItemIcon(
        FlyItem::kCoin, paid.coin,
        [this, self, levelRow, mayRate, showing, exp = paid.exp] {
            if (!levelRow) return;
            FlyItem::FlyItemIcon(
                FlyItem::kExp, exp,
                [this, self, mayRate, showing] {
                    // The prompt is dropped if the window was shown again in the meantime or if
                    // the win raised the level.
                    if (self && showing == mShowing && mayRate) ShowCommentUI();
                },
                false);
        },
        isWatchAD > 1);
    // isWatchAD is 1 or 2, so it also serves as the divisor. A doubled payment of 300 is reported
    // as 150 under LevelDouble and 150 under Level; an undoubled 150 goes under Level alone.
    if (isWatchAD > 1) KelvaraGame::TAEvent::SendCoinsUpdateEvent("LevelDouble", paid.coin / isWatchAD);
    KelvaraGame::TAEvent::SendCoinsUpdateEvent("Level", paid.coin / isWatchAD);
    KelvaraGame::TAEvent::SendFunnelNewPlayerEvent("victory_close");
}

void ResultWnd::ShowCommentUI() {
    if (mIsShowComment && KelvaraSDK::RateController::IsShowRate())
        if (auto* ui = UIManager::Instance()) ui->ShowWnd(eUi_commentWnd);
}
