/*
 * Connects item flights and feed-button requests to whichever top bar and home screen exist at
 * that moment. FillHomeFlightTargets stores callbacks that look the window up again on each call,
 * so they can be filled in before the windows exist and hold no window pointer. With no window,
 * the animations do nothing and positions fall back to a default vector.
 */
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/FlyItem.h"
#include "framework/UIManager.h"
#include "screens/game/GameScreens.h"
#include "screens/game/MainWnd.h"
#include "screens/game/TopInfoWnd.h"

namespace {

TopInfoWnd* TopBar() {
    // The cast gives null both for an empty slot and for a window of another type, so callers need
    // one check.
    auto* ui = UIManager::Peek();
    return ui ? dynamic_cast<TopInfoWnd*>(ui->topInfoWnd) : nullptr;
}

MainWnd* Home() {
    auto* ui = UIManager::Peek();
    return ui ? dynamic_cast<MainWnd*>(ui->mainWnd) : nullptr;
}

engine::Vec3 At(engine::Transform* t) {
    return t ? t->position() : engine::Vec3{};
}

}  // namespace

namespace GameScreens {

void FillHomeFlightTargets(FlyItemTargets& t) {
    // No fly layer yet: a flight arrives at once, and its counters count up.
    t.flyItemPart = []() -> engine::Transform* { return nullptr; };
    t.topCoinChangeAnim = [](int num, float timer, bool isAD) {
        if (TopInfoWnd* top = TopBar()) top->CoinChangeAnim(num, timer, isAD);
    };
    t.expChangeAnim = [](int num, float timer, bool isAD) {
        if (TopInfoWnd* top = TopBar()) top->ExpChangeAnim(num, timer, isAD);
    };
    t.foodChangeAnim = [](int num, float timer, bool isAD) {
        if (MainWnd* home = Home()) home->FlyToFoodBtn(num, timer, isAD);
    };
    t.topCoinPos = [] { return At(TopBar() ? TopBar()->GetCoinTrans() : nullptr); };
    t.expPos = [] { return At(TopBar() ? TopBar()->GetExpTrans() : nullptr); };
    t.fishPos = [] { return At(Home() ? Home()->GetFishTrans() : nullptr); };
    // Answers true when there is no home screen.
    t.feedButtonActive = [] { return !Home() || Home()->FeedButtonShown(); };
    t.flyToFoodBtnComplete = [] {
        if (MainWnd* home = Home()) home->FlyToFoodBtnComplete();
    };
}

void RefreshFeedButton() {
    if (MainWnd* home = Home()) home->OnFishFeed();
}

void ShowFeedButton() {
    // Shows the button even with no fish, unlike RefreshFeedButton, which goes by the fish
    // present.
    if (MainWnd* home = Home())
        if (engine::Button* feed = home->btnFeed.get()) feed->gameObject()->SetActive(true);
}

}  // namespace GameScreens
