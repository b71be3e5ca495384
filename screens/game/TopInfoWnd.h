#pragma once
// The top bar (window id 18). Until the home screens are built, the least the shop windows
// call: the bar's forms do nothing, and its tabs open their windows directly.
#include <any>
#include <string>
#include <vector>

#include "data/FishInfo.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/UIManager.h"
#include "framework/WndBase.h"

class TopInfoWnd : public WndBase {
public:
    bool IsMainWnd = true;
    // The overlay and finger of the buy-first-fish guide, placed with the bar's layout.
    engine::Handle<engine::GameObject> buyFishGuidePart, buyFishGuideFinger;

    // The bar's forms for the tank list, the shop, the sell screen and the coin store.
    void ShowSceneTop() {}
    void HideSceneTop() {}
    void ShowFishShopTop() {}
    void HideFishShopTop() {}
    void ShowSellTop() {}
    void HideSellTop() {}
    void ShowCoinStoreTop() {}
    void HideCoinStoreTop() {}
    void OnlyShowTop() {}
    void ShowMainTop() {}
    void ShowMainBottom() {}
    void ShowFishTankClickIcon() {}
    void ShowGuideGameFinger() {}
    // Back to the home form: the tab windows close.
    void OnBtnHomeClick() {
        if (auto* ui = UIManager::Instance())
            for (eUi wnd : {eUi_sceneWnd, eUi_fishShopWnd, eUi_coinShopWnd}) ui->HideWnd(wnd);
    }
    void OnBtnFishTankClick() {
        if (auto* ui = UIManager::Instance(); ui && !ui->SetWnd(eUi_sceneWnd)) ui->ShowWnd(eUi_sceneWnd);
    }
    void OnBtnFishClick() {
        if (auto* ui = UIManager::Instance(); ui && !ui->SetWnd(eUi_fishShopWnd))
            ui->ShowWnd(eUi_fishShopWnd);
    }
    // The coin store without the tab bar, for an entry reason (and the previewed fish).
    void ShowCoinStoreWnd(const std::string& param, const FishShopInfo* fishShopItem) {
        auto* ui = UIManager::Instance();
        if (!ui) return;
        if (param == "fish_shop_jump")
            ui->ShowWnd(eUi_coinShopWnd, std::vector<std::any>{param, fishShopItem});
        else
            ui->ShowWnd(eUi_coinShopWnd, std::vector<std::any>{param});
    }

    // Where flights to the tank tab and the fish-shop tab end, and the new-tank and new-fish
    // bubbles; the bar itself and nothing shown until the bar has its tabs.
    engine::Transform* GetSceneTrans() { return transform(); }
    engine::Transform* GetFishTrans() { return transform(); }
    void SetSceneBubble(bool /*show*/, int /*sceneID*/) {}
    void SetFishBubble(bool /*show*/, int /*fishID*/) {}
    // The buy-fish guide of a new player.
    void GuideBuyFish() {}
};
