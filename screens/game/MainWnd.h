#pragma once
// The home screen (window id 1), over the tank between card games: the level chest, the star
// chest with its daily limit, free coins for a video, and the feed button with its buy-food
// bubble. It also turns the store's purchase messages into the purchase windows, one order
// after another. The top bar and the tab bar are their own window (TopInfoWnd).
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "framework/WndBase.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class FlyItemAnim;
class StarBoxInfo;
class LevelBoxInfo;

class MainWnd : public WndBase {
public:
    static constexpr const char* kTemplate = "UIPrefab/Prefab/MainWnd/MainWnd";
    static constexpr float kStarFillWidth = 305;
    static constexpr int kFoodPack = 5;
    static constexpr float kFeedLockSeconds = 3;
    static constexpr float kStarEffectSeconds = 2.5f;
    static constexpr const char* kFeedOutState = "button_common_out";

    MainWnd();
    ~MainWnd() override;

    void RefreshStarBox();
    void RefreshLevelBox();
    // The feed button shows iff a fish lives in the tank.
    void OnFishFeed();
    engine::Transform* GetStarTrans() const;
    engine::Transform* GetFishTrans() const;
    void ShowStarBoxEffect();
    // The food flight's counter: the button bumps and its counter counts up.
    void FlyToFoodBtn(int num, float timer, bool isAD);
    // The end of a food flight that found the feed button hidden: it closes again 2 s later.
    void FlyToFoodBtnComplete();
    bool FeedButtonShown() const;

    void OnBtnLevelOpenClick();
    void OnBtnLevelCloseClick();
    void OnBtnStarOpenClick();
    void OnBtnStarCloseClick();
    void OnBtnADClick();
    void OnBtnFeedClick();
    void OnBtnFeedTipsClick();
    // Shows the free-coin button when today's schedule offers a video and one is ready.
    void ShowBtnAD();

    bool isFeeding() const { return mIsFeeding; }

    engine::Handle<engine::Button> btnLevelBoxOpen, btnLevelBoxClose, btnStarBoxOpen, btnStarBoxClose, btnAD,
        btnFeed, btnFeedTips;
    engine::Handle<engine::GameObject> goLevelBoxOpenIcon1, goLevelBoxOpenIcon2, goLevelBoxCloseIcon1,
        goLevelBoxCloseIcon2, StarBoxLockGo, feedTips, mStarBoxEffect;
    engine::Handle<engine::Text> txtBtnLevelBoxReachLevel, txtStarBoxLockTime, txtStar, txtAD, txtFeedNum,
        feedTipsText;
    engine::Handle<engine::RectTransform> progressStar;
    engine::Handle<engine::Animator> animBtnFeed;

protected:
    void OnInit() override;
    void OnShow() override;
    void Update() override;

private:
    void OnStarChangeEvent();
    void OnLevelChangeEvent();
    void OnFishFoodChangeEvent(int num);
    void OnPurchaseSuccess(const std::string& orderId);
    void OnPurchaseFail(const std::string& productId);
    void ShowFoodCount();
    engine::Task<> CloseFeedBtnAnim();
    engine::Task<> StarBoxEffect();
    engine::Task<> UnLoadLoadingAsset();

    std::unique_ptr<FlyItemAnim> mFlyItemAnim;
    bool mIsFeeding = false;
    std::string mLockTimeShown;
    std::vector<engine::ListenerToken> mTokens;
};
