#pragma once
// One fish of the current tank: built from its kind (FishInfo) and the player's record of it
// (FishData), with a model, a floor shadow and a hunger bar, and driven by its parts (speed,
// turn, clip, dimming, tour, entrance, taps and the swimming rules). Its state says which of
// them moves it. The fish is the model: position, facing, speed, target and hunger live here
// and in its parts; the model's scene objects only show them. Every live fish is in fishDict.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "aquarium/FishFlags.h"
#include "aquarium/TankGeometry.h"
#include "aquarium/Thing.h"
#include "data/FishInfo.h"
#include "data/UserData.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Quaternion.h"
#include "engine/Task.h"

namespace engine {
class GameObject;
class Image;
class SpriteRenderer;
class Transform;
}  // namespace engine

class BehaviorBase;
class FishEatFlag;
class FishMoveRule;
class FishTouchFlag;
class ModelAnimation;
class AnimationClipInfo;

enum class eFishState {
    idle = 0,
    wander = 1,
    enter = 2,
    exit = 3,
    behavior = 4,
    enterOther = 5,
    eat = 6,
    escape = 7,
    fishFloat = 8,
    createFish = 9
};

enum class eTouchType { normalFish = 0, normalArchitecture = 1 };

// What the edit panel asks of a touched fish or decoration.
class ITouch {
public:
    virtual ~ITouch() = default;
    virtual void OnBigBtnUp() = 0;
    virtual void OnSmallBtnUp() = 0;
    virtual void OnChangeName() = 0;
    virtual void OnBigBtnDown() = 0;
    virtual void OnSmallBtnDown() = 0;
    virtual void OnOutScene() = 0;
    virtual void OnSell() = 0;
    virtual void OnInversion() = 0;
    virtual eTouchType GetTouchType() = 0;

    // A tapped fish or decoration asks for its edit panel here; the screens show it.
    static engine::Event<ITouch&>& panelRequests() {
        static engine::Event<ITouch&> requests;
        return requests;
    }
};

// The hunger clock: every whole 1080-second period since the last meal takes one point.
struct HungerClock {
    static constexpr int64_t kPeriod = 1080;
    // Applies the periods passed by now to the record; answers whether it changed. A clock set
    // back (now before the meal) changes no hunger and moves the meal to now; a meal time that
    // cannot be read counts as now.
    static bool Check(FishData& record, int64_t now);
};

class FishBase : public Thing, public ITouch {
public:
    enum class eFishHeadState { empty = 0, hunger = 1, behavior = 2 };

    // Every live fish by uid.
    static std::map<int, FishBase*> fishDict;
    // The one way fish are made: a fish of the Normal kind, or nothing. extParam set means
    // the player has just bought it.
    static FishBase* CreateInstance(const FishInfo& info, const FishData& fishData, std::any extParam = {});

    ~FishBase() override;

    ThingType type() const override { return ThingType::fish; }
    using Thing::Init;
    FishBase* Init(const FishInfo& info, engine::Vec3 pos, const FishData& fishData, std::any extParam);
    void Update(float deltaTime) override;
    void OnDestroy() override;

    // The state switch; ignored until the fish has finished Init.
    void SetState(eFishState state, std::any extParam = {});
    // Back to wandering (an exiting fish stays where it is).
    void StartAction();
    void AddBehavior(BehaviorBase* behavior, bool isBehaviorStatus);
    void RemoveSelfBehavior();
    // The screen position of the model's "brain" point in the 1440-wide UI space, plus offset.
    engine::Vec2 GetCurUIScreenPos(engine::Vec2 offset, engine::Vec2 size = {}) const;
    // The hunger clock on the fish's record; a change is written to the player's records.
    void CheckHunger();
    void OnFeetFish(engine::Vec3 pos);
    void OnFeetFinish();
    // A new hunger for the record; meal: it was a bite, so the meal time is now. Saved.
    void SetHunger(int hunger, bool meal = false);
    // Where the model's "brain" point shows on the UI canvas, and whether it is on the screen.
    struct CanvasPoint {
        engine::Vec2 pos;
        bool onScreen = false;
    };
    CanvasPoint BrainCanvasPoint() const;

    // ITouch, for the edit panel.
    void OnBigBtnUp() override {}
    void OnSmallBtnUp() override {}
    void OnChangeName() override;
    void OnBigBtnDown() override {}
    void OnSmallBtnDown() override {}
    void OnOutScene() override;
    void OnSell() override;
    void OnInversion() override {}
    eTouchType GetTouchType() override { return eTouchType::normalFish; }

    const FishInfo& Info() const { return mInfo; }
    const FishData& fishData() const { return mFishData; }
    eFishState State() const { return mState; }
    void setState(eFishState s) { mState = s; }  // without an entry action
    eFishState preState() const { return mPreState; }
    engine::GameObject* HungerBar() const { return mHungerBar; }
    engine::Image* HungerSlider() const { return mHungerSlider; }
    engine::GameObject* shadow() const { return mShadowGO; }
    BehaviorBase* bahaviorBase() const { return mBahaviorBase; }
    engine::Transform* MiddleTrans() const { return mMiddleTrans; }
    engine::GameObject* model() const { return mVisualGo; }
    SpeedFlag* speedFlag() { return &mSpeedFlag; }
    RotateFlag* rotateFlag() { return &mRotateFlag; }
    AnimFlag* animFlag() { return mAnimFlag.get(); }
    AlphaFlag* alphaFlag() { return &mAlphaFlagValue; }
    RanMoveFlag* ranMoveFlag() { return mRanMoveFlag.get(); }
    CreateAnimFlag* createAnimFlag() { return mCreateAnimFlag.get(); }
    FishTouchFlag* fishTouchFlag() { return mFishTouchFlag.get(); }
    FishEatFlag* fishEatFlag() { return mFishEatFlag.get(); }
    FishMoveRule* fishMoveRule() { return mFishMoveRule.get(); }
    engine::Vec3 colliderSize() const { return mColliderSize; }
    eFishHeadState fishHeadState() const { return mFishHeadState; }
    void setFishHeadState(eFishHeadState s) { mFishHeadState = s; }
    engine::Vec3 TarDir() const { return mTarDir; }
    engine::Vec3 tarPos() const { return mTarPos; }
    float tarSpeedAdd() const { return mTarSpeedAdd; }
    float tarTime() const { return mTarTime; }
    int forwardPlayerRate() const { return mForwardPlayerRate; }
    engine::Vec2 confinePos() const { return mGeometry.confine; }
    const TankGeometry& geometry() const { return mGeometry; }

    // Where the fish is and where it faces (its forward is the rotation's +z).
    engine::Vec3 position() const;
    void SetPosition(engine::Vec3 p);
    const engine::Quat& rotation() const { return mRotation; }
    void SetRotation(engine::Quat q);
    engine::Vec3 forward() const { return mRotation.Forward(); }
    // The root's facing as the scene shows it (written every tick).
    void ApplyRotation();

    // A random start 0.5 beyond the left or right edge of the view at depth -2, in its upper half.
    engine::Vec3 CreateFishRandomPos() const;

private:
    engine::Task<> FishAsyncEnter(bool fromExit, bool waiting);
    engine::Task<> FeedAfter(float seconds);
    void ToEnterOrExit();
    void UpdateShadow();
    void WriteRecord();
    void ShowHungerFill();

    FishInfo mInfo;
    TankGeometry mGeometry;
    float mCameraTransPosZ = 10;
    engine::Vec2 mFishConfinePosZ{-5, 5};
    engine::GameObject* mShadowGO = nullptr;
    engine::Handle<engine::GameObject> mShadowHandle, mHungerBarHandle;
    engine::SpriteRenderer* mShadowSprite = nullptr;
    BehaviorBase* mBahaviorBase = nullptr;
    engine::GameObject* mHungerBar = nullptr;
    engine::Image* mHungerSlider = nullptr;
    FishData mFishData;
    eFishState mState = eFishState::idle, mPreState = eFishState::idle;
    engine::Transform* mMiddleTrans = nullptr;
    mutable engine::Transform* mBrain = nullptr;
    SpeedFlag mSpeedFlag{this};
    engine::Vec3 mTarPos{}, mTarDir{};
    float mTarSpeedAdd = 0, mTarTime = 0;
    engine::Quat mRotation;
    RotateFlag mRotateFlag{&mRotation};
    std::unique_ptr<AnimFlag> mAnimFlag;
    AlphaFlag mAlphaFlagValue;
    std::unique_ptr<RanMoveFlag> mRanMoveFlag;
    std::unique_ptr<CreateAnimFlag> mCreateAnimFlag;
    std::unique_ptr<FishEatFlag> mFishEatFlag;
    std::unique_ptr<FishTouchFlag> mFishTouchFlag;
    std::unique_ptr<FishMoveRule> mFishMoveRule;
    int mForwardPlayerRate = 4;
    engine::Vec3 initScale{1, 1, 1};
    engine::Vec3 mColliderSize{};
    eFishHeadState mFishHeadState = eFishHeadState::empty;
    engine::ListenerToken mFeetToken, mFeetFinishToken;
};

// The only fish class.
class FishNormal : public FishBase {
public:
    void OnDestroy() override { FishBase::OnDestroy(); }
};
