/*
 * Asks a new player for their experience and lets the hide carry the flow on. OnShow keeps the
 * continuation, Choose accepts one answer and hides, and OnHide runs the continuation and clears
 * the saved flag. Choose stores and reports the answer after that.
 */
#include "screens/game/NewOldWnd.h"

#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "screens/game/WndChildren.h"
#include "services/TAEvent.h"

using KelvaraGame::TAEvent;

void NewOldWnd::OnInit() {
    GameScreens::BindButton(gameObject(), "Content/Box/btnNew", [this] { OnBtnNewClick(); });
    GameScreens::BindButton(gameObject(), "Content/Box/btnOld", [this] { OnBtnOldClick(); });
}

void NewOldWnd::OnShow(const std::vector<Action>& wndParams) {
    mAnswered = false;
    // Without a callable first parameter, complete keeps what it already held.
    if (!wndParams.empty() && wndParams.front()) complete = wndParams.front();
    GameScreens::PlayOpenClip(*this);
    if (auto* gc = GameController::Peek()) gc->ShowGaussianBlur();
}

void NewOldWnd::Choose(int type) {
    // A second tap, on either button, neither hides the window again nor sends the events twice.
    if (mAnswered) return;
    mAnswered = true;
    Hide();  // the game window opens here, before the answer is stored
    if (auto* client = ClientManager::Instance()) client->SetNewOld(type);
    TAEvent::SendFunnelNewPlayerEvent("usergroup_click");
    TAEvent::SendUserProps(KelvaraGame::TAEventType::ONCE, "user_group", type, "");
}

void NewOldWnd::OnHide() {
    if (auto* gc = GameController::Peek()) gc->setPauseTimer(0);
    // Taken out before it runs: a second hide must not open the game a second time.
    if (Action run = std::exchange(complete, nullptr)) run();
    if (auto* gc = GameController::Peek()) gc->HideGaussianBlur();
    if (auto* client = ClientManager::Instance()) {
        client->UserData().isShowNewPlayerWnd = 0;
        client->SaveUserData();
    }
}
