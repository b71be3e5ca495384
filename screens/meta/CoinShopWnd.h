#pragma once
// The coin shop (window id 13): the store's coin packs, each bought through the store; and
// the two coin-grant windows beside it, free coins for a video (id 25) and a plain grant
// shown with its amount (id 31).
#include <memory>
#include <string>
#include <vector>

#include "data/FishInfo.h"
#include "data/MiscInfo.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "framework/WndBase.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

class CoinShopWnd;

class ShopCoinItem {
public:
    ShopCoinItem(engine::GameObject* row, const CoinShopInfo* info, CoinShopWnd* shop);
    void Show();
    void Hide();
    void OnBtnClick();
    engine::GameObject* row() const { return mTrans.get(); }
    const CoinShopInfo* info() const { return mInfo; }

private:
    void Init();

    engine::Handle<engine::GameObject> mTrans;
    const CoinShopInfo* mInfo;
    CoinShopWnd* mShop;
    engine::Animator* mAnimator = nullptr;
    engine::Button* mBtn = nullptr;
    engine::Text* txtPrice = nullptr;
    engine::Text* txtNum = nullptr;
    engine::Image* imgCoinIcon = nullptr;
    engine::Image* imgTagBg = nullptr;
    engine::Image* imgTag = nullptr;
};

class CoinShopWnd : public WndBase {
public:
    // The back key leaves the tab as the bar would.
    engine::Button* BackButton() const override;
    // The rows leave one after another, then the window hides (the top bar's close button).
    engine::Task<void> HideAnimator();
    const std::string& type() const { return mType; }
    const FishShopInfo* fishInfo() const { return mFishInfo; }
    const std::vector<std::unique_ptr<ShopCoinItem>>& items() const { return shopCoinItems; }
    float bottomOffset() const;

    bool isBuyItem = false;
    float timerAnimIn = 0.1f;
    float timerAnimOut = 0.1f;
    float timerAnimOutWait = 0.3f;

    static constexpr const char* kRowTemplate = "UIPrefab/Prefab/CoinShopWnd/CoinItem";

protected:
    void OnInit() override;
    void OnShow(const std::vector<std::any>& wndParams) override;
    void OnHide() override;
    void OnAfterHide() override;

private:
    void InitPanel();
    engine::Task<void> ShowAnimator();

    engine::ScrollRect* scrollRect = nullptr;
    engine::RectTransform* rectContent = nullptr;
    engine::GameObject* mContent = nullptr;
    std::vector<std::unique_ptr<ShopCoinItem>> shopCoinItems;
    std::string mType;
    const FishShopInfo* mFishInfo = nullptr;
    int mShowing = 0;
};

class GetCoinsWnd : public WndBase {
public:
    void OnBtnAckClick();
    void OnBtnCloseClick();
    int rewardCoins() const { return mRewardCoins; }

protected:
    void OnInit() override;
    void OnShow(const std::vector<std::any>& wndParams) override;

private:
    engine::Text* txtNum = nullptr;
    engine::Button* btnAck = nullptr;
    engine::Button* btnClose = nullptr;
    std::string adType;
    int mRewardCoins = 0;
};

class CommonGetCoinWnd : public WndBase {
public:
    void OnBtnOkClick();
    int coins() const { return coinNum; }

protected:
    void OnInit() override;
    void OnShow(const std::vector<std::any>& wndParams) override;

private:
    engine::Button* btnOk = nullptr;
    engine::Text* txtNum = nullptr;
    int coinNum = 0;
    bool mGranted = false;  // OK grants once per showing
};
