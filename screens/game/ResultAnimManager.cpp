/*
 * Plays the celebration in which the cards fly round a path of points and fade out.
 * ResultAnimManager indexes the deck and starts a ResultAnimHeart; the base class picks and loads
 * the path, and the heart reads its points and moves the cards. StartAnim launches the cards, lets
 * them circle, fades them and hands over to DOComplete, which opens the result window.
 * ResultAnimManager::Init must have filled the card index beforehand. A new deal may end the
 * celebration at any moment, so OnDestroy stops the cards and restores the frame rate.
 */
#include "screens/game/ResultAnimManager.h"

#include <algorithm>

#include "aquarium/BehaviorManager.h"
#include "aquarium/GameController.h"
#include "data/DataManager.h"
#include "data/DataStatistics.h"
#include "engine/Audio.h"
#include "engine/Fades.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "framework/BundleManager.h"
#include "framework/EventDefine.h"
#include "framework/Messenger.h"
#include "framework/UIManager.h"
#include "screens/game/GameWnd.h"
#include "services/TAEvent.h"
#include "solitaire/CardBase.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/TableServices.h"

using SolitaireReefholm::CardBase;
using SolitaireReefholm::GamePlayControl;

// --- ResultAnimManager ---

engine::Task<bool> ResultAnimManager::Init() {
    // Cleared before the controller is checked, so without a controller the index is left empty.
    mCardDict.clear();
    auto* ctrl = GamePlayControl::instance;
    if (!ctrl) co_return true;
    mCardsTrans = ctrl->uiCardsContainerGo ? ctrl->uiCardsContainerGo->transform() : nullptr;
    std::vector<CardBase*> deck = ctrl->Deck();
    std::stable_sort(deck.begin(), deck.end(),
                     [this](const Card* a, const Card* b) { return SortList(a, b); });
    // Thirteen keys are set aside per suit, so no two cards share one: rank 5 of suit 2 gets 5 + 2
    // * 13 = 31.
    for (CardBase* card : deck) mCardDict.emplace_back(card->rank + static_cast<int>(card->suit) * 13, card);
    co_return true;
}

// Orders by the suit's weight in sortArr, then by rank, both from high to low. The mask keeps the
// index within 0 to 3, and equal cards compare false, as std::stable_sort requires.
bool ResultAnimManager::SortList(const Card* a, const Card* b) const {
    const int sa = sortArr[static_cast<int>(a->suit) & 3], sb = sortArr[static_cast<int>(b->suit) & 3];
    if (sa != sb) return sa > sb;
    return a->rank > b->rank;
}

void ResultAnimManager::PlayResultAnim() {
    if (GameWnd* game = GameWnd::Get()) {
        if (game->topGo) game->topGo->SetActive(false);
        if (game->bottomGo) game->bottomGo->SetActive(false);
    }
    // With this cleared, a pause window shown or hidden during the celebration leaves the game
    // window alone.
    if (auto* gc = GameController::Peek()) gc->IsGaming = false;
    if (auto* director = BehaviorManager::Instance())
        director->SetState(BehaviorManager::State::exitCenter, 0);
    KelvaraGame::TAEvent::SendFunnelNewPlayerEvent("celebration_anim_play");
    auto* heart = Thing::Create<ResultAnimHeart>();
    engine::Audio::Play("CardAnimation");
    auto* data = DataManager::Instance();
    heart->Init(data ? data->GetResultAnimInfoByID(1) : nullptr, {});  // not awaited
}

// Lines the cards up in one column per suit at height 920, waits a second and plays the
// celebration from there. A card of suit 2, for example, starts at x = -612.
engine::Task<> ResultAnimManager::TestSetCardPos() {
    static constexpr float kX[4] = {0, -204, -612, -408};  // spade, heart, club, diamond
    for (const auto& [key, card] : mCardDict)
        card->transform()->setLocalPosition({kX[static_cast<int>(card->suit) & 3], 920, 0});
    co_await engine::WaitSeconds(1);
    PlayResultAnim();
}

// --- SolitaireResultAnimBase ---

int SolitaireResultAnimBase::PathIdFor(int roundOrder, int r) {
    // The first three rounds have fixed paths and later ones take r: round 2 gives 2, round 7 with
    // r = 3 gives 3. Round 0, used when there are no statistics, also takes r.
    return roundOrder >= 1 && roundOrder <= 3 ? roundOrder : r;
}

engine::Task<bool> SolitaireResultAnimBase::Init(const ResultAnimationInfo*, std::any) {
    Thing::Init({0, 0, 0});
    mGO->setName("ResultAnim| uid: " + std::to_string(mUID));
    auto* manager = ResultAnimManager::Instance();
    // The cards are the table's UI, so the path lies in the table's space, under the cards.
    engine::Transform* cards = manager ? manager->CardsTrans() : nullptr;
    if (cards && cards->gameObject()->parent()) mGO->SetParent(cards->gameObject()->parent());
    const int r = engine::Random::Range(1, 4);
    auto* stats = DataStatistics::Instance();
    const int id = PathIdFor(stats ? stats->roundOrder() : 0, r);
    auto* data = DataManager::Instance();
    mInfo = data ? data->GetResultAnimInfoByID(id) : nullptr;
    if (manager) {
        mCardDict = manager->CardDict();
        CardsTrans = cards;
    }
    co_await InitVisual();
    // Done after the parenting and before ResultAnimHeart::Init reads the points; a leftover
    // offset or scale would shift the whole path.
    if (mTrans) {
        mTrans->setLocalScale({1, 1, 1});
        mTrans->setLocalPosition({0, 0, 0});
    }
    co_return true;
}

engine::Task<bool> SolitaireResultAnimBase::InitVisual() {
    if (!mInfo) {
        engine::Log::Error("celebration: no path row; the cards stay where they are");
        co_return true;
    }
    const std::string path = kPathFolder + mInfo->view;
    auto asset = co_await BundleManager::LoadAsync<engine::JsonAsset>(path);
    // The scene may have gone while the template was loading, so the parent is checked before
    // anything is built under it. Only a missing template is logged as an error.
    if (!asset || !sceneObjectAlive()) {
        if (!asset) engine::Log::Error("celebration: no path template " + path);
        co_return true;
    }
    mVisualGo = engine::Template::Instantiate(*asset, mGO);
    mVisualTrans = mVisualGo ? mVisualGo->transform() : nullptr;
    co_return true;
}

void SolitaireResultAnimBase::DOComplete() {
    if (auto* ui = UIManager::Instance()) ui->HideAllGameWnd();
    // The result window waits for the interstitial step. The callback fetches the UI manager again
    // because it may run later.
    SolitaireReefholm::TableSeam::Call<&SolitaireReefholm::TableServices::waitForInterstitial>([] {
        auto* ui = UIManager::Instance();
        if (!ui) return;
        // Without a result window to open (a build without one), the player goes home.
        if (ui->GetWnd(eUi_resultWnd))
            ui->ShowWnd(eUi_resultWnd);
        else
            ui->HideGameToMainWnd();
    });
}

// A repeated call returns at once. The visual is destroyed only while the scene object lives, but
// both pointers are cleared either way.
void SolitaireResultAnimBase::OnDestroy() {
    if (mIsDestroy) return;
    if (mVisualGo && sceneObjectAlive()) engine::GameObject::Destroy(mVisualGo);
    mVisualGo = nullptr;
    mVisualTrans = nullptr;
    Thing::OnDestroy();
}

engine::Task<> SolitaireResultAnimBase::CreateInstance(const ResultAnimationInfo* info) {
    auto* made = Thing::Create<SolitaireResultAnimBase>();
    co_await made->Init(info, {});
}

// --- ResultAnimHeart ---

engine::Task<bool> ResultAnimHeart::Init(const ResultAnimationInfo* info, std::any extParam) {
    co_await SolitaireResultAnimBase::Init(info, std::move(extParam));
    // The base Init waits for a load, and the celebration may have been destroyed meanwhile; going
    // on would change the frame rate and add a listener for a dead object.
    if (mIsDestroy) co_return true;
    // The value 54 also serves as a mark: OnDestroy goes back to 60 only if it still finds 54.
    engine::Time::setTargetFrameRate(54);
    mCardPosDict.clear();
    mCurPos = 0;
    std::fill(std::begin(mTargetPosArr), std::end(mTargetPosArr), engine::Vec3{});
    if (engine::GameObject* points = mVisualGo ? mVisualGo->FindChild("PathPoints") : nullptr) {
        // Takes at most kPoints entries, the size of the array; with fewer points, the remaining
        // entries stay at the zero set above.
        const size_t n = std::min<size_t>(points->childCount(), kPoints);
        if (points->childCount() > kPoints)
            engine::Log::Warning("celebration: the path has more than 52 points; the rest are left out");
        for (size_t k = 0; k < n; ++k) mTargetPosArr[k] = points->child(k)->transform()->position();
    }
    mDealToken = Messenger::AddListener<int, KelvaraGame::Define::LevelType>(
        KelvaraGame::EventDefine::START_GAME, [this](int, KelvaraGame::Define::LevelType) { OnDestroy(); });
    // The run stops with the celebration's scene object.
    engine::TimedTasks::Run(StartAnim(), {}, mGO);
    co_return true;
}

engine::Task<> ResultAnimHeart::StartAnim() {
    auto* manager = ResultAnimManager::Instance();
    if (!manager) co_return;
    // While this is false the hop time stays constant, which keeps the cards evenly spaced during
    // the launch.
    mStartMul = false;
    mFlyGapTimer = manager->flyToPosGapTimer;
    for (const auto& [key, card] : mCardDict) {
        MoveToNextPos(card->transform(), key, manager->flyToPosTimer);
        engine::Tweens::Scale(card->transform(), 0.63f, manager->flyToPosTimer).SetLink(mGO);
        // Each card starts two points after the one before. By the time it arrives, the earlier
        // cards have moved on one point per gap, so neighbours end up one point apart. Card 26
        // would start at 52, which wraps to 0, and card 0 is then at about point 26.
        mCurPos += 2;
        if (mCurPos >= kPoints) mCurPos = 0;
        co_await engine::WaitSeconds(mFlyGapTimer);
    }
    // All cards are on the path now, so MoveToNextPos may begin to lengthen the hops.
    mStartMul = true;
    co_await engine::WaitSeconds(manager->rotateTimer);
    for (const auto& [key, card] : mCardDict) {
        if (card->mCanvasGroup) engine::Fade(card->mCanvasGroup, 0, manager->cardFadeTimer).SetLink(mGO);
        co_await engine::WaitSeconds(manager->cardFadeGapTimer);
    }
    // The loop has already waited one gap after the last fade began, so only the rest remains: a
    // fade of 0.5 s with a gap of 0.1 s leaves 0.4 s. A gap longer than the fade leaves 0.
    co_await engine::WaitSeconds(std::max(0.0f, manager->cardFadeTimer - manager->cardFadeGapTimer));
    // The hops renew themselves and would not end on their own, so they are killed before the
    // result window is asked for.
    StopCards();
    engine::Time::setTargetFrameRate(60);
    DOComplete();
    OnDestroy();
}

void ResultAnimHeart::MoveToNextPos(engine::Transform* trans, int id, float timer) {
    // A card seen for the first time starts at mCurPos; later calls use its stored index. The
    // index after it is stored at once, wrapping at kPoints, so a card that starts at 50 goes to
    // 50, 51 and then 0.
    auto it = mCardPosDict.find(id);
    const int a = it != mCardPosDict.end() ? it->second : mCardPosDict.emplace(id, mCurPos).first->second;
    mCardPosDict[id] = a + 1 >= kPoints ? 0 : a + 1;
    // Linked to the celebration: the hop chain ends when the celebration's scene object dies.
    engine::Tweens::Move(trans, mTargetPosArr[a], timer)
        .SetEase(engine::Ease::Linear)
        .SetLink(mGO)
        .OnComplete([this, trans, id] {
            auto* manager = ResultAnimManager::Instance();
            // mFlyGapTimer is shared, so each finished hop of any card slows them all. One hop by
            // each of 52 cards adds 52 * 0.005 = 0.26 s, until rotateMulTimer is reached.
            if (mStartMul && manager && mFlyGapTimer < manager->rotateMulTimer) mFlyGapTimer += 0.005f;
            MoveToNextPos(trans, id, mFlyGapTimer);
        });
}

// Kills the tweens on the transform, which are the hop and the scaling, and the fade on the canvas
// group.
void ResultAnimHeart::StopCards() {
    for (const auto& [key, card] : mCardDict) {
        engine::Tweens::Kill(card->transform());
        if (card->mCanvasGroup) engine::Tweens::Kill(card->mCanvasGroup);
    }
}

void ResultAnimHeart::OnDestroy() {
    if (mIsDestroy) return;
    // Dropped first, so a later START_GAME no longer calls into this object.
    mDealToken.Reset();
    // Torn down early (a deal dealt, the scene gone): the cards stop where they are.
    if (sceneObjectAlive()) StopCards();
    // After a full run StartAnim has already set 60, and a rate set by other code in the meantime
    // is left as it is.
    if (engine::Time::targetFrameRate() == 54) engine::Time::setTargetFrameRate(60);
    SolitaireResultAnimBase::OnDestroy();
}
