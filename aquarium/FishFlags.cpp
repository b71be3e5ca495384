/*
 * Holds the small steppers that drive one fish: its speed, its turn, its clip's pace, its shading
 * by depth, and two scripted swims. Speed and turn are started with a target and a callback, then
 * advanced by Update until they finish. Their callbacks are moved out of the member before being
 * called, so a callback can start the next motion without having it wiped. The scripted swims go
 * through the fish's move rule and end by setting the wander state.
 */
#include "aquarium/FishFlags.h"

#include <algorithm>
#include <cmath>

#include "aquarium/AnimationClipInfo.h"
#include "aquarium/FishBase.h"
#include "aquarium/FishMoveRule.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Task.h"
#include "engine/Tween.h"

using engine::Quat;
using engine::Vec3;

// --- SpeedFlag ---

void SpeedFlag::SetVarSpeedConfig(float speedUpProgress, float speedDownProgress) {
    // Shares of the total time, read when StartVarSpeed plans. If they add up to more than 1 the
    // cruise time is negative, and Step skips it.
    mSpeedUpProgress = speedUpProgress;
    mSpeedDownProgress = speedDownProgress;
}

void SpeedFlag::StartVarSpeed(float distance, float totalTime, Callback callback) {
    // A callback still waiting from an earlier motion is replaced without being called.
    mCallback = std::move(callback);
    mVarSpeeding = true;
    mIsToTarSpeed = false;
    mUsedTime = 0;
    mTotalTime = totalTime;
    mAccSpeed = mDecSpeed = 0;
    // Written as a negation so that a NaN time is caught too. The callback is not run here but
    // from the next Update.
    if (!(totalTime > 0) || !std::isfinite(totalTime) || !std::isfinite(distance)) {
        // Nothing to plan: the speed stays and the profile ends at the next step.
        mAccTime = mAvgTime = mDecTime = mDecTempTime = 0;
        mMaxSpeed = mCurSpeed;
        mTotalTime = 0;
        return;
    }
    mAccTime = mSpeedUpProgress * totalTime;
    mDecTime = mSpeedDownProgress * totalTime;
    mAvgTime = totalTime - mAccTime - mDecTime;
    // Distance is the area under speed over time, solved for the cruise speed. For distance 3.5 in
    // 4 s, shares of 0.25 and start and minimum speeds of 0.5, span is 2 + 0.5 + 0.5 = 3 and the
    // cruise speed is (3.5 - 0.25 - 0.25) / 3 = 1.
    const float span = totalTime - mAccTime - mDecTime + mAccTime * 0.5f + mDecTime * 0.5f;
    mMaxSpeed = span > 0 ? (distance - mCurSpeed * mAccTime * 0.5f - mMinSpeed * mDecTime * 0.5f) / span : -1;
    if (mMaxSpeed < 0) {
        // Too short a way for the start and end speeds: one even pace.
        mAccTime = mDecTime = 0;
        mAvgTime = totalTime;
        mMaxSpeed = distance / totalTime;
        mDecTempTime = 0;
    } else {
        // A phase of length 0 is skipped, so its rate is never needed.
        if (mAccTime > 0) mAccSpeed = (mMaxSpeed - mCurSpeed) / mAccTime;
        if (mDecTime > 0) mDecSpeed = (mMaxSpeed - mMinSpeed) / mDecTime;
        mDecTempTime = mDecTime;
    }
}

// Both modes are cleared before the callback runs, so a motion it starts stays active.
void SpeedFlag::End() {
    mVarSpeeding = false;
    mIsToTarSpeed = false;
    if (mCallback) {
        auto cb = std::move(mCallback);
        mCallback = nullptr;
        cb();
    }
}

void SpeedFlag::Step(float t) {
    mUsedTime += t;
    if (mAccTime > 0) {
        if (mAccTime > t) {
            mCurSpeed += mAccSpeed * t;
            mAccTime -= t;
        } else {
            mCurSpeed += mAccSpeed * mAccTime;
            // A step that crosses a phase border is split: 0.3 s with 0.1 s of speeding up left
            // uses 0.1 here and passes 0.2 to the next phase.
            const float rest = t - mAccTime;
            mAccTime = 0;
            Step(rest);
        }
    } else if (mAvgTime > 0) {
        if (mAvgTime > t) {
            mAvgTime -= t;
        } else {
            const float rest = t - mAvgTime;
            mAvgTime = 0;
            Step(rest);
        }
    } else if (mDecTime > 0) {
        // The slow-down aims at the minimum speed and stops there: a cruise kept at the start
        // speed could otherwise slow down through zero.
        mCurSpeed = mDecSpeed > 0 ? std::max(mCurSpeed - mDecSpeed * t, std::min(mCurSpeed, mMinSpeed))
                                  : mCurSpeed - mDecSpeed * t;
        if (mDecTime > mDecTempTime * 0.5f) {
            mDecTime -= t;
        } else {
            // Ends with half the slow-down left; the speed stays where it is.
            mDecTime = 0;
            End();
        }
    } else {
        End();
    }
    // End has already cleared mVarSpeeding if a phase finished the profile, so the callback is not
    // run twice.
    if (mVarSpeeding && mUsedTime >= mTotalTime) End();
}

void SpeedFlag::Update(float deltaTime) {
    if (mVarSpeeding) {
        Step(deltaTime);
    } else if (mIsToTarSpeed) {
        if (deltaTime < mTotalTime) {
            // Each step closes a share of the remaining gap, so the change eases out: 0.1 s
            // against a stop time of 0.5 closes a fifth. The last step sets the exact target.
            const float k = mStopMoveTime > 0 ? deltaTime / mStopMoveTime : 1;
            mCurSpeed = engine::Lerp(mCurSpeed, mMaxSpeed, std::clamp(k, 0.0f, 1.0f));
            mTotalTime -= deltaTime;
        } else {
            mCurSpeed = mMaxSpeed;
            End();
        }
    }
}

// Cancels a running profile and reuses its mMaxSpeed and mTotalTime as target and time left.
void SpeedFlag::StartToTarSpeed(float tarSpeed, float time, float stopMoveTime, Callback cb) {
    mVarSpeeding = false;
    mIsToTarSpeed = true;
    mMaxSpeed = tarSpeed;
    mTotalTime = time;
    mStopMoveTime = stopMoveTime;
    mCallback = std::move(cb);
}

std::string SpeedFlag::ToString() const {
    return "speed " + std::to_string(mCurSpeed) + " max " + std::to_string(mMaxSpeed) + " used " +
           std::to_string(mUsedTime) + "/" + std::to_string(mTotalTime);
}

// --- RotateFlag ---

void RotateFlag::SetRotate(float rotaSpeed, Vec3 tarDir, Callback callback) {
    mRotaSpeed = rotaSpeed;
    mRotating = true;
    mTarDir = tarDir;
    const bool hasDir = tarDir.Length() > 1e-6f && std::isfinite(tarDir.Length());
    // Without a usable direction the target is the present rotation, and the turn finishes on the
    // next Update, unless the speed is near zero, which finishes it as well.
    mTarQuat = hasDir ? Quat::LookRotation(tarDir) : *mRotation;
    mCallback = std::move(callback);
    mTarAngle = Quat::Angle(*mRotation, mTarQuat);
}

void RotateFlag::Update(float deltaTime) {
    if (!mRotating) return;
    auto call = [this] {
        if (!mCallback) return;
        auto cb = std::move(mCallback);
        mCallback = nullptr;
        cb();
    };
    // A turn with no speed would never arrive, so it ends where it is and still reports back.
    if (std::fabs(mRotaSpeed) < 0.00001f) {
        mRotating = false;
        call();
        return;
    }
    const float r = Quat::Angle(*mRotation, mTarQuat) / mTarAngle;  // NaN when the turn was 0
    // NaN fails this test and lands in the finishing branch, so the comparison must not be
    // inverted. In a 90 degree turn the callback runs early, once less than 67.5 degrees are left,
    // and the rotation snaps at 1.8 or less.
    if (r > 0.02f) {
        *mRotation = Quat::Slerp(*mRotation, mTarQuat, mRotaSpeed * deltaTime);
        if (r < 0.75f) call();
    } else {
        *mRotation = mTarQuat;
        mRotating = false;
        call();
    }
}

// --- AnimFlag ---

void AnimFlag::SetAnimClip(int clip) {
    if (!mAnimCom || !mAnimClipInfo) return;
    if (clip < 0 || clip >= static_cast<int>(mAnimClipInfo->animationClips.size())) return;
    mAnimCom->Play(mAnimClipInfo->animationClips[static_cast<size_t>(clip)]);
}

// Reaches the clip at once and without limits, but the next Update clamps the stored value.
void AnimFlag::SetSpeedForce(float speed) {
    mSpeed = speed;
    if (mAnimCom) mAnimCom->speed = speed;
}

void AnimFlag::Update(float) {
    if (!mAnimCom) return;
    // The lower bound keeps the clip moving when the fish stands still. A speed that is not finite
    // falls back to 1, as clamp would let NaN through.
    mSpeed = std::isfinite(mSpeed) ? std::clamp(mSpeed, 0.2f, 1.5f) : 1.0f;
    mAnimCom->speed = mSpeed;
}

float AnimFlag::playing() const {
    return mAnimCom ? mAnimCom->speed : 0;
}

// --- AlphaFlag ---

void AlphaFlag::SetMat(engine::GameObject* model) {
    mMeshes.clear();
    mSprites.clear();
    if (!model) return;
    mTrans = model->transform();
    mMeshes = model->GetComponentsInChildren<engine::MeshRenderer>(true);
    if (engine::GameObject* first = model->child(0))
        if (auto* s = first->GetComponent<engine::SpriteRenderer>()) mSprites.push_back(s);
    if (engine::Camera* cam = engine::Camera::main())
        posZ = std::fabs(cam->transform()->position().z) * 0.5f;  // CommonDefine.MaxPlanePosZTop
}

// Despite the name this darkens: the value goes into red, green and blue, and the alpha stays 1.
void AlphaFlag::SetAlpha(float alpha) {
    const engine::Color c{alpha, alpha, alpha, 1};
    for (auto* m : mMeshes) m->color = c;
    for (auto* s : mSprites) s->setColor(c);
}

void AlphaFlag::Update(float) {
    if (!mTrans) return;
    const float z = mTrans->position().z;
    float b = 1;
    // Fish at z 0 or nearer are fully bright. With posZ 5, z 2 gives 0.6, and z 4 would give 0.2
    // but is held at 0.3.
    if (z > 0 && posZ > 0) b = std::clamp((posZ - z) / posZ, 0.3f, 1.0f);
    if (b == preAlphaRadio) return;  // colours are written only on a change
    preAlphaRadio = b;
    SetAlpha(b);
}

// --- RanMoveFlag ---

const Vec3 RanMoveFlag::mTarPos[6] = {{0, 1, 0.38f},    {-1, 1, 0.38f},       {1, 1, 0.38f},
                                      {0, 2.5f, -4.2f}, {-2.5f, 2.5f, -4.2f}, {2.5f, 2.5f, -4.2f}};

void RanMoveFlag::StartRanMove() {
    mTarPosList = {0, 1, 2, 3, 4, 5};
    Step(0);
}

void RanMoveFlag::Step(int index) {
    if (!mFishBase || mFishBase->isDestroyed()) return;
    // Indexes 0 to 4 each swim to a point, so five of the six are visited before wandering.
    if (index > 4) {
        mFishBase->SetState(eFishState::wander);
        return;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(mTarPosList.size()));
    const Vec3 point = mTarPos[mTarPosList[static_cast<size_t>(pick)]];
    // Removing the pick keeps a point from coming up twice in one run.
    mTarPosList.erase(mTarPosList.begin() + pick);
    mFishBase->fishMoveRule()->ToMoveByTargetPos(
        point, 0.5f, 2, 1, [this, index] { Step(index + 1); }, nullptr, 1.5f, 1);
}

// --- CreateAnimFlag ---

namespace {
engine::Task<> Entrance(FishBase* fish) {
    const engine::Vec2 c = fish->confinePos();
    engine::Transform* root = fish->trans();
    const Vec3 start{0, c.y, -3};
    root->setPosition(start);
    // The difference is (1, -1, 0) whatever c.y is, so the fish faces right and 45 degrees down.
    fish->SetRotation(Quat::LookRotation(Vec3{1, c.y - 1, -3} - start));
    engine::Tweens::Move(root, {-1, -1, -3}, 1).SetEase(engine::Ease::OutSine);
    co_await engine::WaitSeconds(0.8);  // the swim below cuts the last of the tween
    fish->fishMoveRule()->ToMoveByTargetPos(
        {1, 0, -3.5f}, 0.5f, 1, 10, [fish] { fish->SetState(eFishState::wander); }, nullptr, 1.5f, 1);
}
}  // namespace

void CreateAnimFlag::StartAnim() {
    if (!mFishBase || mFishBase->isDestroyed() || !mFishBase->go()) return;
    engine::Task<> t = Entrance(mFishBase);
    // The coroutine keeps a raw fish pointer across its wait, so it is bound to the fish's object.
    t.BindTo(mFishBase->go());
}
