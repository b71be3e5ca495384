#include "screens/game/GameWnd.h"

#include "aquarium/BehaviorManager.h"
#include "aquarium/GameController.h"
#include "engine/Log.h"
#include "framework/EventDefine.h"
#include "framework/Messenger.h"
#include "framework/UIManager.h"
#include "screens/game/GameBar.h"
#include "solitaire/CardTable.h"
#include "solitaire/GamePlayControl.h"

using SolitaireReefholm::GamePlayControl;

void GameWnd::OnShow() {
    if (!mBuilt) BuildTable();
    mIsCanOpenPause = true;
    if (auto* gc = GameController::Peek()) {
        gc->IsGaming = true;
        gc->IsGame = true;
        gc->PlayGameBgm(0);
    }
    if (auto* director = BehaviorManager::Instance()) director->SetState(BehaviorManager::State::stop, 0);
    if (auto* ctrl = GamePlayControl::instance) ctrl->ResumeGame();
}

void GameWnd::OnHide() {
    if (auto* gc = GameController::Peek()) gc->IsGaming = false;
}

void GameWnd::BuildTable() {
    mBuilt = true;
    GameScreens::BuildFelt(gameObject());
    SolitaireReefholm::BuildCardTable(gameObject());
    GameScreens::BuildScoreLine(gameObject());
    GameScreens::BuildNoMoreMoveNotice(gameObject());
    GameScreens::BuildButtonBar(gameObject(), {{"Undo", GameScreens::OnBtnUndoClick},
                                               {"Hint", GameScreens::OnBtnHintClick},
                                               {"Wand", GameScreens::OnBtnMagicClick},
                                               {"Retry", GameScreens::OnBtnRetryClick},
                                               {"Home", [this] { OnBtnHomeClick(); }}});
}

void GameWnd::OnBtnHomeClick() {
    // A deal still being dealt or rebuilt cannot be saved yet; the button waits for it.
    auto* ctrl = GamePlayControl::instance;
    if (ctrl && !ctrl->IsSettled()) return;
    Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
    if (auto* ui = UIManager::Instance()) ui->HideGameToMainWnd();
}

void GameWnd::FadeWnd(bool isIn) {
    engine::Log::Debug(std::string("GameWnd: HUD fade ") + (isIn ? "in" : "out"));
}
