#pragma once
// The result window (window id 11): after a won deal it shows the deal's time, score and
// moves beside the lifetime bests and the win's experience and coins, then turns up to six
// fish of the tank into coins, each fish shrinking away while its coin flies to the coin
// icon. When the last coin has landed, the collect button (and a video that doubles the
// coins, when one is offered) comes alive. Collect pays the win at once (ResultReward);
// the star then flies to the home screen while the camera returns home, and after the
// window has hidden the coin and experience icons fly to the top bar, only moving counters.
#include <array>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "framework/WndBase.h"
#include "screens/game/ResultReward.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine
class LevelInfo;
class UserData;

class ResultWnd : public WndBase {
public:
    static constexpr const char* kTemplatePath = "UIPrefab/Prefab/ResultWnd/ResultWnd";
    static constexpr const char* kFishPath = "UIPrefab/FishPrefabs/fish";
    static constexpr int kSlots = 10;

    // The buttons' handlers.
    void OnBtnWatchAD();
    void OnBtnAck();
    // The watched video's reward: the coins double and the window collects.
    void PlayAnim();

    // What the window shows and has paid, for the screens that follow and for tests.
    int CurScore() const { return mCurScore; }
    const std::vector<int>& FishIDList() const { return mFishIDList; }
    const std::string& AnimTriggerName() const { return animTriggerName; }
    bool ButtonsAlive() const;
    bool WatchADShown() const;
    // The last collect's payment (none before the first collect of a showing).
    const std::optional<ResultReward::Paid>& Paid() const { return mPaid; }

    float animTimer = 0.6f;
    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

protected:
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnAfterHide() override;

private:
    void RefreshData();
    void ShowBtnAD();
    engine::Task<> CreateFish();
    void Create3DFish(int id, int index);
    engine::Task<> FishToCoin(int i);
    void CoinArrived(int i);
    void ShowTrayNote(bool on);
    engine::Task<> PlayAsyncAnim();
    engine::Task<> ShowAckBtn();
    engine::Task<> ShowGuideFinger();
    engine::Task<> PlayFlyCoinAnim();
    engine::Task<> NoStarHide();
    engine::Task<> LoadMain();
    static float ReturnSeconds();  // the tank camera's endTimer
    void ShowCommentUI();
    void SetButtons(bool interactable);
    void Trigger(const std::string& name);

    engine::Text *txtExp = nullptr, *txtCoin = nullptr;
    engine::Text *txtCurTimer = nullptr, *txtBestTimer = nullptr;
    engine::Text *txtCurScore = nullptr, *txtBestScore = nullptr;
    engine::Text *txtCurMove = nullptr, *txtBestMove = nullptr;
    engine::Image *imgExp = nullptr, *imgCoin = nullptr, *imgStar = nullptr;
    engine::Button *btnWatchAD = nullptr, *btnAck = nullptr;
    engine::Transform* fishPart = nullptr;
    engine::ParticleSystem* coinEffect = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::GameObject* goGuideFinger = nullptr;
    engine::GameObject* goCenter = nullptr;
    std::array<engine::Transform*, kSlots> fishParents{};
    std::array<engine::Transform*, kSlots> effects{};
    engine::Vec3 mImgStarInitPos{};

    ResultReward mReward;  // what this showing counts up to, and pays on collect
    const LevelInfo* mLevelInfo = nullptr;
    int mCurScore = 0;
    std::vector<engine::Handle<engine::GameObject>> mFishList;
    std::vector<int> mFishIDList;
    int mLanded = 0;  // coins arrived of this showing
    std::string animTriggerName;
    int isWatchAD = 1;
    bool mIsShowComment = true;
    bool mAcked = false;  // collect taken: later presses and video rewards do nothing
    std::optional<ResultReward::Paid> mPaid;
    int mShowing = 0;  // counts showings, so a step of an earlier one stops
};
