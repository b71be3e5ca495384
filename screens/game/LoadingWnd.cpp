#include "screens/game/LoadingWnd.h"

#include "engine/GameObject.h"
#include "engine/TimedTasks.h"
#include "framework/UIManager.h"

LoadingWnd::Hooks& LoadingWnd::hooks() {
    static Hooks h;
    return h;
}

void LoadingWnd::Load() {
    engine::TimedTasks::Run(Finish(), "LoadingWnd", this);
}

engine::Task<> LoadingWnd::Finish() {
    co_await engine::WaitSeconds(1.0);  // the bar and the car complete their run
    if (auto* ui = UIManager::Instance()) {
        if (WndBase* tips = ui->GetWnd(eUi_levelUpTipsWnd)) tips->gameObject()->SetActive(false);
    }
    if (hooks().funnelEvent) hooks().funnelEvent("loading_finish");
    if (auto* ui = UIManager::Instance()) ui->LoginWnd();
    if (hooks().checkOrders) hooks().checkOrders();
    mLoaded = true;
    co_await engine::WaitSeconds(0.3);
    engine::GameObject::Destroy(gameObject());
}
