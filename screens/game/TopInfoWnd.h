#pragma once
// The top bar and the tab bar (window id 18), over the aquarium screens: the player's coins,
// level and experience, the settings button, and the tabs that switch between the tank list,
// the fish shop, home and the coin store. On the home screen the home tab is the Play button.
// It also carries the new-deal badge, the buy-first-fish and play guides, and the unlock
// bubbles. It only shows the player's records and never writes them.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "data/FishInfo.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "framework/UIManager.h"
#include "framework/WndBase.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class FlyItemAnim;

class TopInfoWnd : public WndBase {
public:
    static constexpr const char* kTemplate = "UIPrefab/Prefab/TopInfoWnd/TopInfoWnd";
    static constexpr const char* kCloseAnim = "UITopInfo_out";
    static constexpr float kExpFillWidth = 446;
    static constexpr int kNewDealRounds = 5;

    TopInfoWnd();
    ~TopInfoWnd() override;

    // Top forms the other screens switch to.
    void ShowMainTop();
    void ShowMainBottom();
    void ShowFishShopTop();
    void ShowSceneTop();
    void ShowSellTop();
    void ShowCoinStoreTop();
    void HideFishShopTop() { HideAllTopImg(); }
    void HideSceneTop() { HideAllTopImg(); }
    void HideSellTop() { HideAllTopImg(); }
    void HideCoinStoreTop() { HideAllTopImg(); }
    void HideAllTopImg();
    void OnlyShowTop();
    void OnlyShowBottom();
    void HideAllUI();
    void ShowFishTankClickIcon();
    void ShowBtnHomeClick();
    // The coin store without the tab bar ("fish_food_jump", "fish_shop_jump" with its fish).
    void ShowCoinStoreWnd(const std::string& param, const FishShopInfo* fishShopItem = nullptr);
    void ShowStore(const std::string& path);
    void GuideBuyFish();
    void ShowGuideGameFinger();
    void HideGuideGameFinger();
    void SetSceneBubble(bool isActive, int id);
    void SetFishBubble(bool isActive, int id);
    void ShowImgDouble();
    void CheckNewDeal();
    void ShowNewDeal();
    void HideNewDeal();

    // Reward flight targets and counters.
    engine::Transform* GetCoinTrans() const;
    engine::Transform* GetExpTrans() const;
    engine::Transform* GetSceneTrans() const;
    engine::Transform* GetFishTrans() const;
    engine::Transform* GetFlyCoinPos() const;
    void CoinChangeAnim(int num, float timer, bool isAD);
    void ExpChangeAnim(int num, float timer, bool isAD);
    // Level, coins and experience from the player's record.
    void RefreshInfo();

    void OnBtnFishTankClick();
    void OnBtnFishClick();
    void OnBtnHomeClick();
    void OnBtnChallengeClick();
    void OnBtnStoreClick();
    void OnBtnEmpiricClick();
    void OnBtnSettingClick();
    void OnBtnAddCoinClick();
    void OnBtnCoinStoreClick();

    bool IsMainWnd = true;  // the home tab is current
    const std::vector<int>& unlockFishId() const { return mUnlockFishId; }
    // Fish unlocked by a level-up whose popup has not been shown yet, in order.
    const std::deque<int>& pendingUnlockPopups() const { return mUnlockPopups; }

    engine::Handle<engine::GameObject> mTop, mBottom, mEmpiricGo, imgBgNormal, imgBgStore, imgBgScene,
        imgBgCoinStore, txtScene, txtSell, Tips1, Tips2, BubblePartScene, BubblePartFish, GuidancePart,
        getFishEffect, buyFishGuidePart, buyFishGuideFinger, goImgDouble, goGuideFinger, flyCoinPos, expGlow;
    engine::Handle<engine::Button> btnFishTank, btnFish, btnHome, btnChallenge, btnStore, btnSetting,
        btnEmpiric, btnAddCoin, btnCoinStoreClose, btnGuidanceBuyFish;
    engine::Handle<engine::Text> txtCoin, txtExp, txtLevel;
    engine::Handle<engine::RectTransform> progressValue;
    engine::Handle<engine::Animator> goNewDeal;
    engine::Handle<engine::Image> imgCoin, imgExp;

protected:
    void OnInit() override;
    void OnShow() override;
    void Update() override;

private:
    void OnCoinChangeEvent(int num);
    void OnLevelChangeEvent();
    void OnSceneChangeEvent();
    void MaxLevel();
    void HideAllPanel();
    void SetTab(const engine::Handle<engine::Button>& tab, bool on);
    void ShowNextUnlockPopup();
    void Bump(engine::Transform* t);
    engine::Task<> Create3DFish(int id, engine::Handle<engine::GameObject> parent);

    std::unique_ptr<FlyItemAnim> coinFlyItem;
    std::vector<int> mUnlockFishId;
    std::deque<int> mUnlockPopups;
    engine::Handle<engine::GameObject> mFish;
    std::vector<engine::ListenerToken> mTokens;
};
