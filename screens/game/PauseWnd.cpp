/*
 * Covers an idle deal with a pause window and undoes that when it closes. OnShow raises the
 * controller's pause flag and, while a deal is being played, fades the game window out and has the
 * table saved; OnHide lowers the flag and fades the game back in. Continue needs nothing beyond
 * Hide for that reason. The free-coin button is decided anew by ShowBtnAD on showing and after a
 * reward.
 */
#include "screens/game/PauseWnd.h"

#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/DataStatistics.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/FlyItem.h"
#include "framework/Helper.h"
#include "framework/UIManager.h"
#include "screens/game/GameWnd.h"
#include "screens/game/MenuWnd.h"
#include "screens/game/TemplateParts.h"
#include "sdk/core/AdSdk.h"
#include "services/TAEvent.h"
#include "services/ads/RewardedOffer.h"

namespace {
constexpr const char* kWnd = "PauseWnd";

// The label and the reward both read this amount, so the player is paid the number shown; without
// data it is 0.
int FreeCoinAmount() {
    auto* data = DataManager::Instance();
    return data ? data->GetMiscInfo().watchADInLobby : 0;
}
}  // namespace

void PauseWnd::OnInit() {
    using GameScreens::FindPart;
    engine::GameObject* root = gameObject();
    btnContinue = FindPart<engine::Button>(root, "btnContinue", kWnd);
    btnWatchAD = FindPart<engine::Button>(root, "btnWatchAD", kWnd);
    txtFreeCoins = FindPart<engine::Text>(root, "txtFreeCoins", kWnd);
    Bind(btnContinue, [this] { OnBtnContinueClick(); });
    SetBackButton(btnContinue);  // the back key takes the way back a player would
    Bind(btnWatchAD, [this] { OnBtnWatchADClick(); });
    if (txtFreeCoins) {
        // The three characters "{0}" give way to the amount: with 50, a text "Get {0}" would
        // become "Get 50". A text without the mark is shown as it is.
        std::string label = engine::Localization::Get("window.btn.pause.freecoin");
        if (const size_t at = label.find("{0}"); at != std::string::npos)
            label.replace(at, 3, std::to_string(FreeCoinAmount()));
        txtFreeCoins->setText(label);
    }
}

void PauseWnd::OnShow() {
    PlayOpen();
    auto* gc = GameController::Peek();
    if (gc) gc->setIsShowPauseWnd(true);
    // Outside a deal there is no game window to fade and no table to save.
    if (gc && gc->IsGaming) {
        if (GameWnd* game = GameWnd::Get()) game->FadeWnd(false);
        if (auto* ui = UIManager::Instance()) ui->HideAllWnd(eUi_gameWnd);
        MenuWnd::TimeOut();
    }
    auto* stats = DataStatistics::Instance();
    // A round order of 1, or no statistics at all, hides the button; from 2 on ShowBtnAD decides.
    if (!stats || stats->roundOrder() < 2) {
        if (btnWatchAD) btnWatchAD->gameObject()->SetActive(false);
    } else {
        ShowBtnAD();
    }
    if (auto* sdk = KelvaraSDK::AdSdk::Instance()) sdk->ShowBanner();
}

void PauseWnd::ShowBtnAD() {
    auto* data = DataManager::Instance();
    auto* client = ClientManager::Instance();
    // Stays false when the data, the client or the ads table is absent, so the button is then
    // hidden.
    bool offer = false;
    if (data && client && data->GetAdsMethodsData())
        offer = KelvaraGame::RewardedOffer::CanOffer(data->GetAdsMethodsData()->FreeCoin,
                                                     client->AdsMethodsData().PauseCoin);
    if (btnWatchAD) btnWatchAD->gameObject()->SetActive(offer);
    if (client) client->SaveAdsMethodsData();
}

void PauseWnd::OnHide() {
    auto* gc = GameController::Peek();
    if (gc) gc->setIsShowPauseWnd(false);
    if (gc && gc->IsGaming) {
        if (GameWnd* game = GameWnd::Get()) game->FadeWnd(true);
        engine::Log::Debug("PauseWnd CONTINUE_GAME");
    }
}

void PauseWnd::OnBtnWatchADClick() {
    const int rewardNum = FreeCoinAmount();
    KelvaraGame::RewardedOffer::Offer offer{.situation = "pause_btn",
                                            .counter = &AdsMethodData::PauseCoin,
                                            .coins = rewardNum,
                                            .coinReason = "Pause",
                                            .window = this};
    offer.told = [this, rewardNum] {
        // The side label is shown before the coins fly and hidden by the flight's callback. The
        // callback looks the game window up again, since it may be gone by then.
        if (GameWnd* game = GameWnd::Get()) game->ShowSideLabel();
        Helper::FlyItemIcon(
            FlyItem::kCoin, rewardNum,
            [] {
                if (GameWnd* game = GameWnd::Get()) game->HideSideLabel();
            },
            false);
        Hide();
        ShowBtnAD();
    };
    // A false result means no video was started, so the player gets a tip and the pause window
    // stays.
    if (!KelvaraGame::RewardedOffer::Show(std::move(offer))) Helper::ShowTipsPopup("tips.hint.noad", true);
}
