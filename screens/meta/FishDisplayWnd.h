#pragma once
// Buying a fish: the preview (window id 3) shows one fish of the shop large, with its
// name, description, yield and price, and runs the purchase; the tank-full dialog
// (window id 5) leads on to the sell screen or the tank list.
#include "data/FishInfo.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "framework/WndBase.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class FishDisplayWnd : public WndBase {
public:
    enum eBuyFishState { cancel = 0, buy = 1, coinlack = 2, full = 3 };

    void OnBtnAck();
    void OnBtnCancel();
    // The top bar's add-coin button while the preview is up: the coin shop for this fish.
    void ShowCoinShopWnd();

    const FishShopInfo* info() const { return mInfo; }
    int price() const { return curPrice; }
    engine::GameObject* model() const { return mFish.get(); }

    eBuyFishState state = cancel;

protected:
    void OnInit() override;
    void OnShow(const std::vector<std::any>& wndParams) override;
    void OnHide() override;
    void OnAfterHide() override;

private:
    void RefreshData();
    engine::Task<void> Create3DFish();
    void DestroyModel();
    void TakeBlurBack();

    const FishShopInfo* mInfo = nullptr;
    const FishInfo* mFishInfo = nullptr;
    int curPrice = 0;
    int mShowing = 0;       // one per showing: a model that loads after it ended is dropped
    bool mBlurred = false;  // this showing's blur is still to be taken back
    bool mActed = false;    // the buy button acts once per showing
    engine::GameObject* mMiddle = nullptr;
    engine::Handle<engine::GameObject> mFish;
    engine::GameObject* newGo = nullptr;
    engine::Button* btnAck = nullptr;
    engine::Text* txtAck = nullptr;
    engine::Button* btnAck1 = nullptr;
    engine::Text* txtAck1 = nullptr;
    engine::GameObject* guideFingerGo = nullptr;
    engine::Button* btnCancel = nullptr;
    engine::Text* txtName = nullptr;
    engine::Text* txtDescription = nullptr;
    engine::Text* txtAddCoin = nullptr;
    engine::Text* txtPrice = nullptr;
    engine::GameObject* CoinLackTips = nullptr;
};

class FishFullWnd : public WndBase {
public:
    void OnBtnOkClick();
    void OnBtnFishTankClick();
    void OnBtnCloseClick();

protected:
    void OnInit() override;

private:
    engine::Button* btnOk = nullptr;
    engine::Button* FishTank = nullptr;
    engine::Button* btnClose = nullptr;
};
