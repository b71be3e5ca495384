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
#include "sdk/AdSdk.h"
#include "services/TAEvent.h"

namespace {
constexpr const char* kWnd = "PauseWnd";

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
    if (gc && gc->IsGaming) {
        if (GameWnd* game = GameWnd::Get()) game->FadeWnd(false);
        if (auto* ui = UIManager::Instance()) ui->HideAllWnd(eUi_gameWnd);
        MenuWnd::TimeOut();
    }
    auto* stats = DataStatistics::Instance();
    if (!stats || stats->roundOrder() < 2) {
        if (btnWatchAD) btnWatchAD->gameObject()->SetActive(false);
    } else {
        ShowBtnAD();
    }
    KelvaraSDK::AdSdk::ShowBanner();
}

void PauseWnd::ShowBtnAD() {
    auto* data = DataManager::Instance();
    auto* client = ClientManager::Instance();
    bool offer = false;
    if (data && client && data->GetAdsMethodsData())
        offer = data->GetTodayAdsMethods(data->GetAdsMethodsData()->FreeCoin,
                                         client->AdsMethodsData().PauseCoin) &&
                KelvaraSDK::AdSdk::IsVideoReady();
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
    if (!KelvaraSDK::AdSdk::IsVideoReady()) {
        Helper::ShowTipsPopup("tips.hint.noad", true);
        return;
    }
    if (auto* gc = GameController::Peek()) gc->setAdSituation("pause_btn");
    engine::Handle<PauseWnd> self(this);
    KelvaraSDK::AdSdk::ShowRewardedVideo([self, rewardNum] {
        auto* client = ClientManager::Instance();
        if (!client) return;
        client->AddCoin(rewardNum);
        KelvaraGame::TAEvent::SendCoinsUpdateEvent("Pause", rewardNum);
        if (GameWnd* game = GameWnd::Get()) game->ShowSideLabel();
        Helper::FlyItemIcon(
            FlyItem::kCoin, rewardNum,
            [] {
                if (GameWnd* game = GameWnd::Get()) game->HideSideLabel();
            },
            false);
        PauseWnd* wnd = self.get();
        if (wnd) wnd->Hide();
        auto& shown = client->AdsMethodsData().PauseCoin.num;
        shown = AddToCount(shown, 1);
        client->SaveAdsMethodsData();
        if (wnd) wnd->ShowBtnAD();
    });
}
