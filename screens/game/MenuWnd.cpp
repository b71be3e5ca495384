/*
 * Runs the menu opened over a deal. OnInit finds the parts and keeps the panel's laid-out size and
 * place, OnShow fits the panel to the player's guide step, and the button handlers leave the deal
 * or return to it. New deal, retry and home act only while DealOnTable() holds; otherwise the
 * press does nothing and the menu stays open. New deal and retry count the current deal as failed
 * before they ask GamePlayControl for the next one.
 */
#include "screens/game/MenuWnd.h"

#include "aquarium/BGCamera.h"
#include "aquarium/BehaviorManager.h"
#include "aquarium/GameController.h"
#include "data/GuideManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/EventDefine.h"
#include "framework/Messenger.h"
#include "framework/UIManager.h"
#include "screens/game/TemplateParts.h"
#include "services/TAEvent.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/Stats.h"

using KelvaraGame::TAEvent;
using SolitaireReefholm::GamePlayControl;

namespace {
constexpr const char* kWnd = "MenuWnd";
}

void MenuWnd::OnInit() {
    using GameScreens::FindPart;
    engine::GameObject* root = gameObject();
    btnNewDeal = FindPart<engine::Button>(root, "btnNewDeal", kWnd);
    btnRetry = FindPart<engine::Button>(root, "btnRetry", kWnd);
    btnHome = FindPart<engine::Button>(root, "btnHome", kWnd);
    btnClose = FindPart<engine::Button>(root, "btnClose", kWnd);
    rect = FindPart<engine::RectTransform>(root, "rect", kWnd);
    Bind(btnNewDeal, [this] { OnBtnNewDealClick(); });
    Bind(btnRetry, [this] { OnBtnRetryClick(); });
    Bind(btnHome, [this] { OnBtnHomeClick(); });
    Bind(btnClose, [this] { OnBtnCloseClick(); });
    SetBackButton(btnClose);  // the back key takes the way back a player would
    // Kept here because OnShow overwrites both values for the short panel and needs the originals
    // to restore the full one.
    if (rect) {
        mInitSize = rect->sizeDelta();
        mInitPos = rect->anchoredPosition();
    }
}

void MenuWnd::OnShow() {
    PlayOpen();
    // An earlier showing at the first guide step may have left these two hidden, so they are
    // switched on before the step is checked.
    for (engine::Button* b : {btnNewDeal, btnHome})
        if (b) b->gameObject()->SetActive(true);
    auto* guide = GuideManager::Instance();
    // Without a guide manager the player gets the full menu.
    const bool firstStep = guide && guide->GetCurStep() < GuideManager::Step::BuyFish;
    if (firstStep) {
        for (engine::Button* b : {btnNewDeal, btnHome})
            if (b) b->gameObject()->SetActive(false);
    }
    if (rect) {
        // The short panel keeps the laid-out width and changes only its height, to 625.
        rect->setSizeDelta(firstStep ? engine::Vec2{mInitSize.x, 625} : mInitSize);
        rect->setAnchoredPosition(firstStep ? engine::Vec2{0, 285} : mInitPos);
    }
    TimeOut();
    TAEvent::SendWindowPopupEvent("pause");
}

void MenuWnd::TimeOut() {
    engine::Log::Debug("PauseWnd PAUSE_GAME");
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
}

void MenuWnd::OnBtnNewDealClick() {
    auto* ctrl = GamePlayControl::instance;
    if (!DealOnTable()) return;  // the deal on its way, or being dealt, is the next one already
    ctrl->SetGameFail();
    TAEvent::SendButtonClickEvent("pause", "new_game");
    // The events take their id from the current round, so they are sent before StartNewGame is
    // called.
    if (const auto round = ctrl->GetCurrentRound()) {
        TAEvent::SendFailEvent(round->roundId);
        TAEvent::SendGameFinishEvent(round->roundId, "new_game");
    }
    Hide();
    Stats::Instance().SetGameStartReason(Stats::REASON_MENU);
    ctrl->StartNewGame();
}

void MenuWnd::OnBtnRetryClick() {
    auto* ctrl = GamePlayControl::instance;
    if (!DealOnTable()) return;
    ctrl->SetGameFail();
    TAEvent::SendButtonClickEvent("pause", "retry");
    // A retry reports the failed round but, unlike a new deal, sends no game-finish event and sets
    // no start reason.
    if (const auto round = ctrl->GetCurrentRound()) TAEvent::SendFailEvent(round->roundId);
    Hide();
    ctrl->RestartGame();
}

void MenuWnd::OnBtnHomeClick() {
    // A deal still being dealt or rebuilt cannot be saved yet; the button waits for it.
    if (!DealOnTable()) return;
    TAEvent::SendButtonClickEvent("pause", "home");
    // Sent before the game window is hidden, so the table is saved while it is still up.
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
    Hide();
    auto* ui = UIManager::Instance();
    if (ui) ui->HideWnd(eUi_gameWnd);
    if (auto* director = BehaviorManager::Instance())
        director->SetState(BehaviorManager::State::exitCenter, 0);
    // The tank's zoom back out ends by showing the home screen and the top bar.
    auto* gc = GameController::Peek();
    // Without a controller or its camera no zoom would end in the home screen, so the UI manager
    // switches to it directly.
    if (gc && gc->bgCamera)
        gc->bgCamera->LoadMain();
    else if (ui)
        ui->HideGameToMainWnd();
}

void MenuWnd::OnBtnCloseClick() {
    TAEvent::SendButtonClickEvent("pause", "close");
    Hide();
}
