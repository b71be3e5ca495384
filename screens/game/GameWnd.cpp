/*
 * Runs the display over a deal: it finds its parts in the template at init, builds the card table
 * among them, and then keeps copying the numbers from Stats to the texts. OnShow switches the
 * aquarium and the music over to the game, makes room for the banner and only then resumes the
 * deal; OnHide gives the water back and hides the banner. Update repeats the banner layout and the
 * numbers every frame. Presses go on to the window manager or the shared handlers in GameScreens,
 * and the wand goes through NoMoreMoveWnd, whose isHelperMagic flag is cleared here when the
 * sparkle ends.
 */
#include "screens/game/GameWnd.h"

#include <algorithm>

#include "aquarium/BGCamera.h"
#include "aquarium/BehaviorManager.h"
#include "aquarium/DistortPostEffect.h"
#include "aquarium/GameController.h"
#include "aquarium/WaterCauticsPostEffect.h"
#include "data/ClientManager.h"
#include "data/DataStatistics.h"
#include "data/GuideManager.h"
#include "engine/Animator.h"
#include "engine/Fades.h"
#include "engine/GameObject.h"
#include "engine/KeptUnder.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/EventDefine.h"
#include "framework/FlyItem.h"
#include "framework/Helper.h"
#include "framework/Messenger.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "framework/ViewManager.h"
#include "framework/Widgets.h"
#include "screens/game/GameBar.h"
#include "screens/game/NoMoreMoveWnd.h"
#include "screens/game/TemplateParts.h"
#include "sdk/core/AdSdk.h"
#include "solitaire/CardTable.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/Stats.h"

using SolitaireReefholm::GamePlayControl;

namespace {
constexpr const char* kWnd = "GameWnd";

void Bind(engine::Button* button, std::function<void()> press) {
    if (button) button->onClick.AddListener(std::move(press));
}

// The water's motion (the distortion, the floor's caustics) is for the home tank; under the
// felt it would only redraw the whole picture at each beat of the water.
void HomeWater(GameController* gc, bool on) {
    if (!gc) return;
    if (gc->distortPostEffect) gc->distortPostEffect->setEnabled(on);
    if (gc->bgCamera)
        if (auto* caustics = gc->bgCamera->gameObject()->GetComponentInChildren<WaterCauticsPostEffect>(true))
            caustics->setEnabled(on);
}

void PlayBurst(engine::Animator* effect) {
    if (effect) effect->Play("Burst", 0);
}
}  // namespace

GameWnd::GameWnd() = default;
GameWnd::~GameWnd() {
    // The back taker's lambda holds this, so it must go before the window does.
    UIManager::RemoveBackTaker(this);
}

GameWnd* GameWnd::Get() {
    auto* ui = UIManager::Peek();
    return ui ? dynamic_cast<GameWnd*>(ui->gameWnd) : nullptr;
}

void GameWnd::OnInit() {
    using GameScreens::FindObject;
    using GameScreens::FindPart;
    engine::GameObject* root = gameObject();
    txtScore = FindPart<engine::Text>(root, "txtScore", kWnd);
    txtMoves = FindPart<engine::Text>(root, "txtMoves", kWnd);
    txtTime = FindPart<engine::Text>(root, "txtTime", kWnd);
    txtCoin = FindPart<engine::Text>(root, "txtCoin", kWnd);
    btnSetting = FindPart<engine::Button>(root, "btnSetting", kWnd);
    btnMenu = FindPart<engine::Button>(root, "btnMenu", kWnd);
    btnUndo = FindPart<engine::Button>(root, "btnUndo", kWnd);
    btnHint = FindPart<engine::Button>(root, "btnHint", kWnd);
    btnSkip = FindPart<engine::Button>(root, "btnSkip", kWnd);
    btnWand = FindPart<engine::Button>(root, "btnWand", kWnd);
    topGo = FindObject(root, "topGo", kWnd);
    bottomGo = FindObject(root, "bottomGo", kWnd);
    menuPart = FindObject(root, "menuPart", kWnd);
    SideLabelAnim = FindPart<engine::Animator>(root, "SideLabel", kWnd);
    if (engine::GameObject* coin = FindObject(root, "imgCoin", kWnd)) imgCoin = coin->transform();
    if (engine::GameObject* from = FindObject(root, "flyCoinPos", kWnd)) flyCoinPos = from->transform();
    canvasGroup = root->GetComponent<engine::CanvasGroup>();
    effectBtnUndo = FindPart<engine::Animator>(root, "effectBtnUndo", kWnd);
    effectBtnHint = FindPart<engine::Animator>(root, "effectBtnHint", kWnd);
    mGuideMask = FindObject(root, "GuideMask", kWnd);
    canvasBtnSetting = FindPart<engine::Canvas>(root, "btnSetting", kWnd);

    // The felt and the window's touch mask reach the window's edges, so a wide window shows
    // one table; the table lies on the felt, under the strips.
    for (const char* backdrop : {"Felt", "TouchMask"})
        if (engine::GameObject* go = GameScreens::FindNamed(root, backdrop))
            if (auto* rt = go->GetComponent<engine::RectTransform>()) rt->setFillsWindow(true);
    // While the deal shows, the still tank under the felt is drawn once and kept.
    if (engine::GameObject* felt = GameScreens::FindNamed(root, "Felt"))
        if (auto* image = felt->GetComponent<engine::Image>()) engine::SetKeepsUnder(image);
    gamePlay = SolitaireReefholm::BuildCardTable(FindObject(root, "Table", kWnd));
    auto placed = [root](const char* name) {
        engine::GameObject* go = GameScreens::FindNamed(root, name);
        auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        return Placed{rect, rect ? rect->anchoredPosition() : engine::Vec2{}};
    };
    // These positions are the zero point for the banner moves, so they are read before
    // LeaveRoomForBanner first runs. A part missing from the template is stored with a null rect
    // and skipped when moving.
    for (const char* name : {"topGo", "GuideFinger", "GuideTip"}) mTopParts.push_back(placed(name));
    mBottomParts.push_back(placed("bottomGo"));
    mTable = placed("Table");
    if (Placed space = placed("BannerSpace"); space.rect) mBannerSpace = space.rect->sizeDelta().y;

    Bind(btnSetting, [this] { OnBtnSettingClick(); });
    Bind(btnMenu, [this] { OnBtnMenuClick(); });
    Bind(btnUndo, [this] { OnBtnUndoClick(); });
    Bind(btnHint, [this] { OnBtnHintClick(); });
    Bind(btnSkip, [this] { OnBtnSkipClick(); });
    Bind(btnWand, [this] { OnBtnWandClick(); });
    // The back key in a deal, with no window over it, opens the menu; not during the celebration.
    UIManager::AddBackTaker(this, [this] {
        if (!gameObject()->activeInHierarchy() || !topGo || !topGo->activeSelf()) return false;
        OnBtnMenuClick();
        return true;
    });
    mTokens.push_back(Messenger::AddListener(KelvaraGame::EventDefine::START_GAME_ANIM_FINISHED,
                                             std::function<void()>([this] { ShowBtnSettingGuide(false); })));
    if (txtCoin)
        coinFlyItem = std::make_unique<FlyItemAnim>(txtCoin->gameObject(), FlyItem::kCoin, [] {
            auto* client = ClientManager::Instance();
            return client ? client->UserData().Coin : 0.0;
        });
}

void GameWnd::OnShow() {
    auto* gc = GameController::Peek();
    HomeWater(gc, false);
    mIsCanOpenPause = true;
    if (gc) {
        gc->IsGaming = true;
        gc->IsGame = true;
    }
    if (auto* director = BehaviorManager::Instance()) director->SetState(BehaviorManager::State::stop, 0);
    if (btnSkip) btnSkip->gameObject()->SetActive(false);
    if (gc) gc->PlayGameBgm(0);
    // The top bar's screens close (TopInfoWnd::HideAllUI): the tank list, coin shop and fish shop.
    if (auto* ui = UIManager::Peek())
        for (eUi screen : {eUi_sceneWnd, eUi_coinShopWnd, eUi_fishShopWnd}) ui->HideWnd(screen);
    for (engine::GameObject* go : {topGo, bottomGo, menuPart})
        if (go) go->SetActive(true);
    // The banner and its room come before the deal, so the cards are dealt to their places.
    if (auto* sdk = KelvaraSDK::AdSdk::Instance()) sdk->ShowBanner();
    LeaveRoomForBanner();
    if (gamePlay) gamePlay->ResumeGame();
    auto* stats = DataStatistics::Instance();
    auto* guide = GuideManager::Instance();
    // The settings button stays hidden in the first round until the guide passes Start: with
    // roundOrder 1 and the guide at Start it is off, with roundOrder 2 it is on whatever the guide
    // says.
    const bool setting =
        (stats && stats->roundOrder() > 1) || (guide && guide->GetCurStep() > GuideManager::Step::Start);
    if (btnSetting) btnSetting->gameObject()->SetActive(setting);
    // All three counter values are set level with the stored coins, so the next flight counts from
    // the total shown and not from one left by an earlier deal.
    if (auto* client = ClientManager::Instance(); client && txtCoin) {
        txtCoin->setText(Helper::FloatText(client->UserData().Coin));
        if (coinFlyItem)
            coinFlyItem->mCurScore = coinFlyItem->newScore = coinFlyItem->mOldScore =
                static_cast<int>(client->UserData().Coin);
    }
    if (gc && gc->bgEffect) gc->bgEffect->SetActive(false);
    RefreshNumbers();
}

void GameWnd::OnHide() {
    auto* gc = GameController::Peek();
    if (gc) gc->IsGaming = false;
    HomeWater(gc, true);
    if (auto* sdk = KelvaraSDK::AdSdk::Instance()) sdk->HideBanner();
}

void GameWnd::Update() {
    WndBase::Update();
    LeaveRoomForBanner();
    RefreshNumbers();
}

// Works out the room from whichever edge the banner is on. At the top the whole height counts: a
// height of 180 moves the top parts down 180. At the foot the template already reserves
// mBannerSpace: with 150 reserved, the same banner lifts the bottom parts by 30, and one of 120
// gives max(0, -30) = 0. No banner gives zero for both.
void GameWnd::LeaveRoomForBanner() {
    const auto banner = KelvaraSDK::AdSdk::ShownBanner();
    const float top = banner && banner->top ? banner->height : 0;
    const float bottom = banner && !banner->top ? std::max(0.0f, banner->height - mBannerSpace) : 0;
    // Positions are counted from made, not from where the part now stands, so repeated changes do
    // not add up and a room of zero restores the template.
    auto move = [](const std::vector<Placed>& parts, float dy) {
        for (const Placed& p : parts)
            if (p.rect) p.rect->setAnchoredPosition({p.made.x, p.made.y + dy});
    };
    // The comparison keeps an unchanged banner from touching the rects each frame. The assignment
    // inside the call stores the new room and passes it on, negated here because down is negative
    // y.
    if (top != mTopRoom) move(mTopParts, -(mTopRoom = top));
    if (bottom != mBottomRoom) move(mBottomParts, mBottomRoom = bottom);
    // The cards move only between moves: never under a finger, a deal or auto-play.
    const bool still =
        !gamePlay || (!gamePlay->IsDealing() && gamePlay->movingList.empty() && !gamePlay->autoPlaying);
    // The table keeps its own record of the room. When the deal is busy the strips move first and
    // the table waits; mTableRoom still differs then, so Update tries again on a later frame.
    if (top == mTableRoom || !mTable.rect || !still) return;
    mTableRoom = top;
    mTable.rect->setAnchoredPosition({mTable.made.x, mTable.made.y - top});
    if (gamePlay) gamePlay->RefreshCards();
}

void GameWnd::RefreshNumbers() {
    Stats& s = Stats::Instance();
    if (txtScore) txtScore->setText(std::to_string(s.score));
    if (txtMoves) txtMoves->setText(std::to_string(s.moves));
    if (txtTime) txtTime->setText(s.time());
    GameScreens::WakeForClock();
}

void GameWnd::OnBtnSettingClick() {
    if (auto* ui = UIManager::Instance()) ui->ShowWnd(eUi_settingWnd);
    HideBtnSettingGuide();
}

void GameWnd::OnBtnMenuClick() {
    if (auto* ui = UIManager::Instance()) ui->ShowWnd(eUi_menuWnd);
}

void GameWnd::OnBtnUndoClick() {
    PlayBurst(effectBtnUndo);
    GameScreens::OnBtnUndoClick();
}

void GameWnd::OnBtnHintClick() {
    PlayBurst(effectBtnHint);
    GameScreens::OnBtnHintClick();
}

void GameWnd::OnBtnWandClick() {
    if (auto* ui = UIManager::Instance())
        if (auto* wand = ui->GetWnd<NoMoreMoveWnd>(eUi_noMoreMoveWnd)) wand->PressMagic(false);
}

void GameWnd::ShowBtnSettingGuide(bool) {
    auto* guide = GuideManager::Instance();
    // Without a guide manager the step counts as End, which takes the early return below. That is
    // what lets guide be used unchecked further down, so End must stay distinct from the two steps
    // tested.
    const int step = guide ? guide->GetCurStep() : GuideManager::Step::End;
    if (step != GuideManager::Step::BuyFishFinish && step != GuideManager::Step::BtnSettingGuide) {
        HideBtnSettingGuide();
        return;
    }
    if (mGuideMask) mGuideMask->SetActive(true);
    if (canvasBtnSetting) {
        canvasBtnSetting->overrideSorting = true;
        canvasBtnSetting->sortingLayerName = "UI2";
        canvasBtnSetting->sortingOrder = 1;
    }
    // Moves the guide on from BuyFishFinish; while it stays at BtnSettingGuide, the next finished
    // start animation shows the highlight again.
    guide->SetGuideStep(GuideManager::Step::BtnSettingGuide);
    mIsCanOpenPause = false;
}

// Also called when no highlight is up, where it only restores the normal state. The layer and
// order set on the canvas stay, but count for nothing once overrideSorting is off.
void GameWnd::HideBtnSettingGuide() {
    if (mGuideMask) mGuideMask->SetActive(false);
    if (canvasBtnSetting) canvasBtnSetting->overrideSorting = false;
    mIsCanOpenPause = true;
}

void GameWnd::FadeWnd(bool isShow) {
    if (!canvasGroup) return;
    // Ends a fade still running, so that two opposite ones do not both write the alpha.
    engine::Tweens::Kill(canvasGroup);
    if (isShow)
        engine::Fade(canvasGroup, 1, 0.3f).SetEase(engine::Ease::InSine);
    else
        engine::Fade(canvasGroup, 0, 0.3f);
}

void GameWnd::ShowSideLabel() {
    if (!SideLabelAnim) return;
    // A trigger stays set until a transition uses it, so a pending Out is cleared first; otherwise
    // the label could come in and leave at once.
    SideLabelAnim->ResetTrigger("Out");
    SideLabelAnim->SetTrigger("In");
}

void GameWnd::HideSideLabel() {
    if (!SideLabelAnim) return;
    SideLabelAnim->ResetTrigger("In");
    SideLabelAnim->SetTrigger("Out");
}

engine::Vec3 GameWnd::GetCoinPos() const {
    return imgCoin ? imgCoin->position() : engine::Vec3{};
}

engine::Vec3 GameWnd::GetFlyCoinPos() const {
    return flyCoinPos ? flyCoinPos->position() : engine::Vec3{};
}

void GameWnd::CoinChangeAnim(int num, float timer, bool) {
    if (imgCoin) {
        engine::Transform* coin = imgCoin;
        // Coins can land quicker than the pulse lasts. Killing the old pulse lets the new one
        // start from the current scale, and its completion sets exactly 1, so pulses cut short do
        // not leave the icon enlarged.
        engine::Tweens::Kill(coin);
        engine::Tweens::Scale(coin, 1.07f, 0.05f).OnComplete([coin] { coin->setLocalScale({1, 1, 1}); });
    }
    if (coinFlyItem) coinFlyItem->ChangeAnim(num, timer);
}

void GameWnd::PlayHelpMagic(engine::Vec3 pos, std::function<void()> complete) {
    if (auto* views = ViewManager::Instance()) {
        if (ViewNormal* view = views->CreateView(kMagicEffect)) {
            view->go()->SetParent(gameObject());
            view->trans()->setLocalScale({1, 1, 1});
            // The world position is set after the parent, so that joining the window does not
            // shift the effect off the given point.
            view->trans()->setPosition(pos);
            if (engine::GameObject* visual = view->visualGO())
                PlayBurst(visual->GetComponent<engine::Animator>());
            view->ReleaseLater(3);
        }
    }
    helpMagicCompleteAction = std::move(complete);
    if (auto* schedule = ScheduleManager::Instance()) {
        // Starting again before the time is up drops the earlier timer, and the callback stored
        // above has already replaced the old one. Just the latest complete is run, a full
        // helpMagicAnimTimer after the last call.
        schedule->Off({this, &GameWnd::WaitHelpMagicAimTimer});
        schedule->Once(helpMagicAnimTimer, {this, &GameWnd::WaitHelpMagicAimTimer});
    }
}

void GameWnd::WaitHelpMagicAimTimer(float) {
    if (auto* ui = UIManager::Instance())
        if (auto* wand = ui->GetWnd<NoMoreMoveWnd>(eUi_noMoreMoveWnd)) wand->isHelperMagic = false;
    if (helpMagicCompleteAction) {
        // The function is moved out and the member emptied before the call, so a callback that
        // starts another PlayHelpMagic keeps the new action it stores there.
        auto done = std::move(helpMagicCompleteAction);
        helpMagicCompleteAction = nullptr;
        done();
    }
}
