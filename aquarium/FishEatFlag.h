#pragma once
// A fish's eating: while a food drop is in the water it picks the nearest free pellet, swims
// to it and bites, each bite raising the saved hunger by 2, until the fish is full or no pellet
// is left. It also keeps the fish's hunger displays: the bar that shows after a bite and the
// frame (a hungry bubble) over a very hungry fish near the glass. One per fish, stepped by it.
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

class FishBase;

class FishEatFlag {
public:
    enum class eFishEatState { idle = 0, eatting = 1 };
    // A bite: the pellet is this close to the fish.
    static constexpr float kBiteDistance = 0.3f;
    // Pellets further than this are not seen.
    static constexpr float kSightRadius = 15;
    // The next pick waits 0.4 / speed seconds after a bite, never longer than this.
    static constexpr float kLongestPickWait = 0.8f;
    static constexpr float kBarWidth = 300;

    FishEatFlag(engine::Transform* trans, FishBase* fishBase);
    ~FishEatFlag();
    FishEatFlag(const FishEatFlag&) = delete;
    FishEatFlag& operator=(const FishEatFlag&) = delete;

    void Update(float deltaTime);
    void StartEat();
    // Picks the nearest pellet and starts the swim to it (index: picks so far).
    void EatTrigger(int index);
    void StopEat();
    // The hunger frame shows over a fish at hunger 2 or less in the front half, not feeding.
    void RefreshHungerFrame();
    void ShowHunagerFrame() { RefreshHungerFrame(); }
    // The bar's colour by hunger.
    void ShowHungerBar();
    void CloseHungerBar(float delta);
    void CheckTriggerTimer(float delta);
    void OnDestory();

    engine::Transform* mouth() const { return mMouth; }
    engine::Transform* brain() const { return mBrain; }
    engine::GameObject* hungerFrame() const { return mHungerFrame.get(); }
    engine::GameObject* target() const { return mTarget.get(); }
    eFishEatState state() const { return mState; }
    bool isStart() const { return mIsStart; }
    bool isTrigger() const { return mIsTrigger; }
    int checkIndex() const { return checkIndex_; }

    bool isOnFeed = false;

    // The bar's sprite name for a hunger.
    static const char* HungerBarSprite(int hunger);

private:
    // While a deal runs, the top bar is off its home tab or the settings show, nothing of
    // eating goes on and the displays hide.
    bool Suspended() const;
    void HideDisplays();
    void Bite(engine::GameObject* pellet);
    void PlaceDisplays();

    engine::Transform* mTrans;
    FishBase* mFishBase;
    engine::Transform* mMouth = nullptr;
    engine::Transform* mBrain = nullptr;
    engine::GameObject* mHungerBar = nullptr;
    engine::Image* mHungerSlider = nullptr;
    engine::RectTransform* mHungerRect = nullptr;
    engine::Handle<engine::GameObject> mHungerFrame;
    engine::Handle<engine::GameObject> mTarget;
    eFishEatState mState = eFishEatState::idle;
    bool mIsStart = false;
    bool mIsTrigger = false;
    bool mIsRotate = false;
    bool mIsEatFood = false;
    int checkIndex_ = 0;
    float mDistance = 0;
    // Identifies this component's timers on the scheduler (bound to the fish's root).
    engine::GameObject* mOwner = nullptr;
};
