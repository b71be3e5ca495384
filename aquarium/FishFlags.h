#pragma once
// A fish's small motion and look parts, each doing one job and stepped by its owner: the
// speed profile of a swim (SpeedFlag), a smooth turn (RotateFlag), the swim clip's speed
// (AnimFlag), dimming with depth (AlphaFlag), a short tour of fixed points (RanMoveFlag) and
// the entrance of a fish just bought (CreateAnimFlag). None of them draws: the fish's view
// reads the fish's position, turn and clip.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Quaternion.h"

namespace engine {
class GameObject;
class MeshRenderer;
class SpriteRenderer;
class Transform;
}  // namespace engine

class FishBase;
class ModelAnimation;
class AnimationClipInfo;

// The speed of a swim: speed up, cruise, slow down, planned to cover a distance in a time.
class SpeedFlag {
public:
    using Callback = std::function<void()>;
    explicit SpeedFlag(FishBase* fish = nullptr) : mFishBase(fish) {}

    float CurSpeed() const { return mCurSpeed; }
    void SetCurSpeed(float speed) { mCurSpeed = speed; }
    void SetVarSpeedConfig(float speedUpProgress, float speedDownProgress);
    void SetVarMinSpeed(float minSpeed) { mMinSpeed = minSpeed; }
    // Plans a profile over distance and totalTime that ends with the callback. A time of zero
    // (or less) keeps the speed and calls back on the next step.
    void StartVarSpeed(float distance, float totalTime, Callback callback);
    void Update(float deltaTime);
    void RemoveCallback() { mCallback = nullptr; }
    // A linear ramp to tarSpeed (nothing in the game starts one).
    void StartToTarSpeed(float tarSpeed, float time, float stopMoveTime, Callback cb);
    bool varSpeeding() const { return mVarSpeeding; }
    std::string ToString() const;

private:
    void Step(float t);
    void End();

    FishBase* mFishBase;
    float mCurSpeed = 0;
    float mUsedTime = 0, mTotalTime = 0;
    float mAccTime = 0, mAvgTime = 0, mDecTime = 0, mDecTempTime = 0;
    bool mVarSpeeding = false, mIsToTarSpeed = false;
    Callback mCallback;
    float mSpeedUpProgress = 0.3f, mSpeedDownProgress = 0.3f;
    float mAccSpeed = 0, mDecSpeed = 0, mMaxSpeed = 0, mMinSpeed = 0, mStopMoveTime = 0;
};

// A smooth turn of a rotation towards a direction. The callback comes early, once more than a
// quarter of the turn is done (or at the final snap).
class RotateFlag {
public:
    using Callback = std::function<void()>;
    explicit RotateFlag(engine::Quat* rotation) : mRotation(rotation) {}

    // A zero direction keeps the rotation: the turn ends at once.
    void SetRotate(float rotaSpeed, engine::Vec3 tarDir, Callback callback);
    void Update(float deltaTime);
    void RemoveCallback() { mCallback = nullptr; }
    bool rotating() const { return mRotating; }
    engine::Quat target() const { return mTarQuat; }

private:
    engine::Quat* mRotation;
    bool mRotating = false;
    float mRotaSpeed = 0;
    engine::Vec3 mTarDir{};
    engine::Quat mTarQuat;
    float mTarAngle = 0;
    Callback mCallback;
};

// The swim clip's playing speed, kept between 0.2 and 1.5.
class AnimFlag {
public:
    AnimFlag(ModelAnimation* anim, AnimationClipInfo* clips) : mAnimCom(anim), mAnimClipInfo(clips) {}
    // Plays entry clip of the model's clip list.
    void SetAnimClip(int clip);
    void SetSpeed(float speed) { mSpeed = speed; }
    // Sets the speed and applies it at once, unclamped.
    void SetSpeedForce(float speed);
    void Update(float deltaTime);
    float wanted() const { return mSpeed; }
    float playing() const;

private:
    ModelAnimation* mAnimCom;
    AnimationClipInfo* mAnimClipInfo;
    float mSpeed = 1;
};

// Dims a model the deeper it is behind the middle of the tank.
class AlphaFlag {
public:
    // Collects the model's tintable renderers and the depth of the strongest dimming.
    void SetMat(engine::GameObject* model);
    void Update(float deltaTime);
    // Every renderer's colour to (alpha, alpha, alpha, 1).
    void SetAlpha(float alpha);
    float brightness() const { return preAlphaRadio; }
    float posZ = 5;

private:
    std::vector<engine::MeshRenderer*> mMeshes;
    std::vector<engine::SpriteRenderer*> mSprites;
    engine::Transform* mTrans = nullptr;
    float preAlphaRadio = 0;
};

// A tour of five of six fixed points, then back to wandering (every tenth tap).
class RanMoveFlag {
public:
    explicit RanMoveFlag(FishBase* fish) : mFishBase(fish) {}
    void StartRanMove();
    const std::vector<int>& left() const { return mTarPosList; }
    static const engine::Vec3 mTarPos[6];

private:
    void Step(int index);
    FishBase* mFishBase;
    std::vector<int> mTarPosList;
};

// The entrance of a fish the player has just bought.
class CreateAnimFlag {
public:
    explicit CreateAnimFlag(FishBase* fish) : mFishBase(fish) {}
    void StartAnim();

private:
    FishBase* mFishBase;
};
