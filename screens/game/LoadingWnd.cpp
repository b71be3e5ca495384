#include "screens/game/LoadingWnd.h"

#include "engine/GameObject.h"
#include "engine/TimedTasks.h"
#include "framework/UIManager.h"
#include "services/DataOrder.h"
#include "services/TAEvent.h"

void LoadingWnd::Load() {
    engine::TimedTasks::Run(Finish(), "LoadingWnd", this);
}

engine::Task<> LoadingWnd::Finish() {
    co_await engine::WaitSeconds(1.0);  // the bar and the car complete their run
    if (auto* ui = UIManager::Instance()) {
        if (WndBase* tips = ui->GetWnd(eUi_levelUpTipsWnd)) tips->gameObject()->SetActive(false);
    }
    KelvaraGame::TAEvent::SendFunnelNewPlayerEvent("loading_finish");
    if (auto* ui = UIManager::Instance()) ui->LoginWnd();
    if (auto* orders = SolitaireReefholm::DataOrder::Instance()) orders->CheckOrders();
    mLoaded = true;
    co_await engine::WaitSeconds(0.3);
    engine::GameObject::Destroy(gameObject());
}
