/*
 * Runs one chest from closed to paid out. OnShow resets the flags and settles the video offer,
 * OnBtnOkClick starts the OpenBox coroutine that takes the claim and lays out its tiles, and the
 * collect or video button fades the window away. Payment waits for OnAfterHide, which hands over
 * to FlyItemAnim. mOpened and then mClosing gate the buttons, and both keep their values after the
 * window has closed, until the next OnShow.
 */
#include "screens/meta/StarBoxWnd.h"

#include <cmath>

#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/LevelInfo.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Fades.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/FlyItem.h"
#include "framework/Helper.h"
#include "framework/UIManager.h"
#include "screens/meta/ChestReward.h"
#include "screens/meta/ChestUi.h"
#include "services/TAEvent.h"
#include "services/TEAEventType.h"
#include "services/ads/RewardedOffer.h"

void StarBoxWnd::OnInit() {
    btnOpen = GameScreens::FindPart<engine::Button>(gameObject(), "Panel/btnOpen");
    btnClaim = GameScreens::FindPart<engine::Button>(gameObject(), "Panel/btnClaim");
    btnAD = GameScreens::FindPart<engine::Button>(gameObject(), "Panel/btnAD");
    posPart = GameScreens::FindPart(gameObject(), "Panel/posPart");
    prefabPos = GameScreens::FindPart(gameObject(), "Panel/prefabPos");
    canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
    // OnShow and the closing fade use the canvas group without a null check, so one is added when
    // the prefab has none.
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    if (btnOpen) btnOpen->onClick.AddListener([this] { OnBtnOkClick(); });
    if (btnClaim) btnClaim->onClick.AddListener([this] { OnBtnClaimClick(); });
    // Claim is the way out once the chest is open; before that the back key does nothing.
    SetBackButton(btnClaim);
    if (btnAD) btnAD->onClick.AddListener([this] { OnBtnADClick(); });
}

void StarBoxWnd::OnShow() {
    // Raised at the start so that a video callback holding the number of an earlier showing no
    // longer matches.
    ++mShowing;
    auto* client = ClientManager::Instance();
    auto* data = DataManager::Instance();
    mUserData = client ? &client->UserData() : nullptr;
    mStarBoxInfo = data && mUserData ? data->GetStarBoxInfo(mUserData->CurStarBoxID) : nullptr;
    canvasGroup->alpha = 1;
    isWatchAD = 1;
    mOpened = false;
    mClosing = false;
    ChestUi::ClearChildren(prefabPos);
    mBoxRewardList.clear();
    if (client) {
        client->StarBoxLimitData().num = AddToCount(client->StarBoxLimitData().num, 1);
        client->SaveStarLimitData();
    }
    // Settles mCanDouble for the whole showing. ShowLook only reads it, here with the chest closed
    // and again when OpenBox shows it open.
    ShowBtnAD();
    ShowLook(false);
    engine::Audio::Play("ChestDive");
}

// Starts from "no offer", so a missing manager or schedule leaves the video button hidden. The
// counter is updated before CanOffer reads it, and it is saved whether or not the offer is
// allowed.
void StarBoxWnd::ShowBtnAD() {
    mCanDouble = false;
    auto* client = ClientManager::Instance();
    auto* data = DataManager::Instance();
    if (!client || !data) return;
    auto& counter = client->AdsMethodsData().StarBoxDouble;
    counter.frq = AddToCount(counter.frq, 1);
    if (auto schedule = data->GetAdsMethodsData())
        mCanDouble = KelvaraGame::RewardedOffer::CanOffer(schedule->StarBoxDouble, counter);
    client->SaveAdsMethodsData();
}

// The closed chest and the open button, or the open chest and the collect buttons.
void StarBoxWnd::ShowLook(bool opened) {
    if (auto* go = gameObject()->FindChild("Panel/BoxClose")) go->SetActive(!opened);
    if (auto* go = gameObject()->FindChild("Panel/BoxOpen")) go->SetActive(opened);
    if (btnOpen) btnOpen->gameObject()->SetActive(!opened);
    if (btnClaim) btnClaim->gameObject()->SetActive(opened);
    if (btnAD) btnAD->gameObject()->SetActive(opened && mCanDouble);
    // With the video offer the two buttons share the row; alone, collect sits in the middle.
    if (auto* claim = btnClaim ? btnClaim->gameObject()->GetComponent<engine::RectTransform>() : nullptr)
        claim->setAnchoredPosition({opened && mCanDouble ? -260.0f : 0.0f, claim->anchoredPosition().y});
}

void StarBoxWnd::OnBtnOkClick() {
    // The flag is set before the coroutine starts, so a second press cannot take a second claim
    // while the first is still waiting.
    if (mOpened || mClosing) return;
    mOpened = true;
    if (animator) animator->SetTrigger("open");
    OpenBox().BindTo(gameObject());
}

engine::Task<void> StarBoxWnd::OpenBox() {
    // Hidden at once, since ShowLook(true) comes only after the one-second wait below.
    if (btnOpen) btnOpen->gameObject()->SetActive(false);
    // The chest moves on at the press, in one save with its claim: the prizes are the row's.
    auto claim = ChestReward::OpenStarBox();
    engine::Audio::Play("OpenChest");
    // The claim is already taken when this wait begins. If the window is hidden meanwhile, mOpened
    // is still set and OnAfterHide goes on to collect.
    co_await engine::WaitSeconds(1.0);
    ShowLook(true);
    // With no claim the chest still shows open and can be closed with the collect button, but it
    // gets no tiles.
    if (!claim) co_return;
    mBoxRewardList.clear();
    const int n = static_cast<int>(claim->prizeTypes.size());
    for (int i = 0; i < n; ++i) {
        // Types and amounts are parallel lists read by the same index, so prizeNums must be at
        // least as long as prizeTypes. A type that is neither food nor restart gets the coin icon.
        const int type = claim->prizeTypes[i];
        const char* icon = type == eItemType_fishFood      ? "UI/Kit/IconFood"
                           : type == eItemType_restartItem ? "UI/Chests/IconRestart"
                                                           : "UI/Kit/IconCoin";
        engine::GameObject* tile = ChestUi::MakeTile(prefabPos, kTileTemplate, ChestUi::KitSprite(icon),
                                                     ChestUi::AmountText(claim->prizeNums[i]));
        if (!tile) continue;
        mBoxRewardList.push_back(tile);
        // Each tile starts at zero size in the centre, then grows and slides to its slot at the
        // same time.
        tile->transform()->setLocalScale({0, 0, 0});
        auto* rect = tile->GetComponent<engine::RectTransform>();
        if (rect) rect->setAnchoredPosition({0, 0});
        // More prizes mean smaller tiles: one prize gives index 0 and scale 1.0, two give 0.83,
        // three give 0.72. The clamp keeps a longer list on 0.72 instead of reading past the
        // array.
        const float scale = mRewardScale[static_cast<size_t>(std::clamp(n, 1, 3) - 1)];
        engine::Tweens::Scale(tile->transform(), scale, 0.6f).SetEase(engine::Ease::OutBack);
        if (rect)
            engine::Tweens::AnchorPos(rect, ChestUi::SlotPosition(posPart, n, i), 0.5f)
                .SetEase(engine::Ease::OutSine);
    }
}

void StarBoxWnd::OnBtnClaimClick() {
    // Only an opened chest has anything to collect, and it is collected once.
    if (!mOpened || mClosing) return;
    // Set before the fade, so presses during its 0.15 seconds are ignored and Hide is reached
    // once.
    mClosing = true;
    engine::Fade(canvasGroup, 0, 0.15f).OnComplete([this] { Hide(); });
}

void StarBoxWnd::OnBtnADClick() {
    if (!mOpened || mClosing) return;
    const int showing = mShowing;
    engine::Handle<StarBoxWnd> self(this);
    // A reward that comes after its window closed, or for an earlier showing, pays nothing:
    // the claim it would double was collected as the window closed.
    auto doubled = [self, showing] {
        // The tests run from left to right and stop at the first that fails, so Double is reached
        // only while this same showing is open and not yet closing. The handle is tested first
        // because the video may outlast the window.
        StarBoxWnd* wnd = self.get();
        return wnd && wnd->mShowing == showing && !wnd->mClosing && wnd->gameObject()->activeSelf() &&
               ChestReward::Double();
    };
    KelvaraGame::RewardedOffer::Offer offer{
        .counter = &AdsMethodData::StarBoxDouble, .pay = doubled, .window = this};
    offer.told = [this] {
        // This field does not decide the payout: FlyItemAnim reads the isWatchAD of the collected
        // claim. The call below then closes the window as a normal collect would.
        isWatchAD = 2;
        OnBtnClaimClick();
    };
    if (!KelvaraGame::RewardedOffer::Show(std::move(offer))) Helper::ShowTipsPopup("chests.noad", true);
}

void StarBoxWnd::OnAfterHide() {
    // The tiles and the list of raw pointers to them go together, so the list does not keep
    // pointers to removed tiles.
    ChestUi::ClearChildren(prefabPos);
    mBoxRewardList.clear();
    // A window hidden before its chest was opened has taken no claim and pays nothing.
    if (mOpened) FlyItemAnim();
}

// Pays the claim, then flies what it paid: the coins first, the food when they have landed.
void StarBoxWnd::FlyItemAnim() {
    auto paid = ChestReward::Collect();
    if (!paid) return;
    const bool isAD = paid->isWatchAD > 1;
    const int coins = static_cast<int>(std::trunc(paid->Coins()));
    const int food = paid->FishFood();
    // The paid amounts already include the doubling, so events divide it out again. With 200 coins
    // and isWatchAD 2, StarBoxDouble and StarBox each report 100; without the video, StarBox alone
    // reports the full amount.
    const int times = isAD ? paid->isWatchAD : 1;
    if (coins > 0) {
        if (isAD) KelvaraGame::TAEvent::SendCoinsUpdateEvent(TEAEventType::StarBoxDouble, coins / times);
        KelvaraGame::TAEvent::SendCoinsUpdateEvent(TEAEventType::StarBox, coins / times);
    }
    if (food > 0) {
        if (isAD) KelvaraGame::TAEvent::SendFishfoodGetEvent(TEAEventType::StarBoxDouble, food / times);
        KelvaraGame::TAEvent::SendFishfoodGetEvent(TEAEventType::StarBox, food / times);
    }
    auto foodStep = [food, isAD] {
        if (food > 0) FlyItem::FlyItemIcon(FlyItem::kFishFood, food, nullptr, isAD);
    };
    // No coin flight means no landing to wait for, so the food step is run directly here instead
    // of being passed on as the callback.
    if (coins <= 0) {
        foodStep();
        return;
    }
    FlyItem::FlyItemIcon(FlyItem::kCoin, coins, foodStep, isAD);
}
