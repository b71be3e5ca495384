/*
 * Builds a fish from its kind and record, runs its states and tears it down again. Init creates
 * the scene objects and parts, registers the fish and then starts its entrance; before that,
 * SetState does nothing. After it, Update ticks the parts, while feeding events, tweens and
 * waiting tasks change the state through SetState. Hunger is worked on in the fish's own copy of
 * the record and copied back by WriteRecord. OnDestroy undoes the registrations and removes the
 * objects that do not hang under the fish.
 */
#include "aquarium/FishBase.h"

#include <algorithm>
#include <cmath>

#include "aquarium/AnimationClipInfo.h"
#include "aquarium/BehaviorManager.h"
#include "aquarium/FishEatFlag.h"
#include "aquarium/FishFoodBase.h"
#include "aquarium/FishMoveRule.h"
#include "aquarium/FishTouchFlag.h"
#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/Helper.h"
#include "framework/Utils.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// Keyed by mUID, not by the record's uid. Init enters the fish and OnDestroy takes it out, so the
// raw pointers here must not be kept beyond that.
std::map<int, FishBase*> FishBase::fishDict;

// --- the hunger clock ---

bool HungerClock::Check(FishData& record, int64_t now) {
    // The values at entry are kept for comparison, so a repaired meal time or a clamped hunger
    // also counts as a change to be saved.
    const std::string before = record.eatTime;
    const int hungerBefore = record.hunger;
    const auto meal = Helper::ParseInt64(record.eatTime);
    if (!meal || *meal > now) {
        // Unreadable, or the clock was set back: the hunger stays, the meal counts from now.
        if (meal) engine::Log::Info("fish " + record.uid + ": the clock reads before the last meal");
        record.eatTime = std::to_string(now);
    } else {
        // For example, with a meal at 1000 and now at 3500, 2500 / 1080 gives 2 whole periods. A
        // hunger of 3 falls to 1.
        const int64_t periods = (now - *meal) / kPeriod;
        if (periods > 0) {
            // Worked out in 64 bits and clamped before the cast, so a very old meal time ends at
            // hunger 0 and cannot overflow the int.
            const int64_t fallen = static_cast<int64_t>(record.hunger) - periods;
            record.hunger = static_cast<int>(std::clamp<int64_t>(fallen, 0, CommonDefine::maxHungerValue));
            // The meal moves on by whole periods, not to now: in the example to 3160, which keeps
            // the 340 seconds already run towards the next point.
            record.eatTime = std::to_string(*meal + periods * kPeriod);
        }
    }
    // Also brings a record into range when no period has passed.
    record.hunger = std::clamp(record.hunger, 0, CommonDefine::maxHungerValue);
    return record.hunger != hungerBefore || record.eatTime != before;
}

// --- creation ---

FishBase* FishBase::CreateInstance(const FishInfo& info, const FishData& fishData, std::any extParam) {
    if (info.fishType != FishInfo::FishTypeConst::Normal) return nullptr;
    FishNormal* fish = Thing::Create<FishNormal>();
    return fish->Init(info, Vec3{}, fishData, std::move(extParam));
}

FishBase::~FishBase() = default;

Vec3 FishBase::CreateFishRandomPos() const {
    const float d = mCameraTransPosZ;
    // The view narrows towards the camera, so confine, given for distance d, is scaled to distance
    // d - 2. With d = 10 and confine.x = 4, the edge is 3.2 and the fish starts at 3.7 or -3.7.
    const float y = engine::Random::Range(0.0f, mGeometry.confine.y / d * (d - 2));
    const int side = engine::Random::Range(0, 2);
    const float x = mGeometry.confine.x / d * (d - 2) + 0.5f;
    return {side == 1 ? x : -x, y, -2};
}

FishBase* FishBase::Init(const FishInfo& info, Vec3 pos, const FishData& fishData, std::any extParam) {
    GameController* gc = GameController::Peek();
    // Must come first, as the lines below use the object and uid it sets up. The position given
    // here is soon replaced by the random one.
    Thing::Init(pos);
    mGO->setName("Fish| uid: " + std::to_string(mUID));
    if (gc && gc->fishPart) mGO->SetParent(gc->fishPart, false);
    mFishData = fishData;
    mInfo = info;
    fishDict[mUID] = this;
    // The geometry has to be in place before CreateFishRandomPos, which divides by the camera
    // distance taken from it.
    if (gc) mGeometry = gc->geometry();
    mCameraTransPosZ = mGeometry.d;
    mFishConfinePosZ = {-0.5f * mGeometry.d, 0.5f * mGeometry.d};
    mGO->setLayer(Define::FishLayer);
    SetPosition(CreateFishRandomPos());

    // The model sits under "MiddleGo", which the tap reactions roll and scale.
    GameObject* model = engine::Template::Instantiate("Fish/FishPrefabs/" + info.view, mGO);
    // A missing model is logged and replaced by an empty object, so the rest of Init still has a
    // transform to work on.
    if (!model) {
        engine::Log::Error("fish " + std::to_string(info.id) + ": no model Fish/FishPrefabs/" + info.view);
        model = GameObject::Create(info.view, mGO);
    }
    // The unreduced scale is kept, because a fish coming back from an exit is set to 0.85 of it
    // again.
    initScale = model->transform()->localScale();
    model->transform()->setLocalScale(initScale * 0.85f);
    GameObject* middle = GameObject::Create("MiddleGo", mGO);
    mMiddleTrans = middle->transform();
    model->SetParent(middle, false);
    mVisualGo = model;
    mVisualTrans = model->transform();
    // Taken after the scaling, so the size is that of the reduced model; without a sphere it stays
    // zero.
    if (auto* sphere = model->GetComponent<engine::SphereCollider>())
        mColliderSize = model->transform()->localScale() * sphere->radius;

    // The shadow and the hunger bar are not created under the fish's own object, so they would
    // outlive it; the handles let OnDestroy find and remove them.
    GameObject* shadowParent = gc && gc->fishPart ? gc->fishPart : nullptr;
    if (!mShadowGO) {
        mShadowGO = engine::Template::Instantiate("Fish/Common/shadow", shadowParent);
        mShadowHandle = mShadowGO;
        if (mShadowGO) {
            if (GameObject* first = mShadowGO->child(0))
                mShadowSprite = first->GetComponent<engine::SpriteRenderer>();
            mShadowGO->transform()->setLocalPosition({});
            mShadowGO->SetActive(false);
        }
    }
    if (!mHungerBar) {
        mHungerBar = engine::Template::Instantiate("Fish/Common/HungerBar", gc ? gc->HungerBarPart : nullptr);
        mHungerBarHandle = mHungerBar;
        if (mHungerBar) {
            if (GameObject* value = mHungerBar->FindChild("value"))
                mHungerSlider = value->GetComponent<engine::Image>();
            mHungerBar->SetActive(false);
        }
        // Brings the record up to date and gives the new bar its first fill.
        CheckHunger();
    }
    Helper::SetLayerToAll(model->transform(), Define::FishLayer);

    mAnimFlag = std::make_unique<AnimFlag>(model->GetComponent<ModelAnimation>(),
                                           model->GetComponent<AnimationClipInfo>());
    mAnimFlag->SetAnimClip(0);
    mAlphaFlagValue.SetMat(mGO);
    mAlphaFlag = &mAlphaFlagValue;
    mFishEatFlag = std::make_unique<FishEatFlag>(mTrans, this);
    mRanMoveFlag = std::make_unique<RanMoveFlag>(this);
    mCreateAnimFlag = std::make_unique<CreateAnimFlag>(this);
    mFishTouchFlag = std::make_unique<FishTouchFlag>(this);
    mFishMoveRule = std::make_unique<FishMoveRule>(this);
    // Both listeners capture this, so their tokens must be reset before the fish goes away.
    mFeetToken = FishFoodBase::feetFishEvent.Add([this](Vec3 pos) { OnFeetFish(pos); });
    mFeetFinishToken = FishFoodBase::feetFishFinishEvent.Add([this] { OnFeetFinish(); });
    // Has to be set before the SetState below, which would otherwise be ignored.
    mIsInit = true;

    // A bought fish gets its entrance from CreateAnimFlag instead of the enter state, with bubbles
    // and a sound.
    if (extParam.has_value()) {
        mCreateAnimFlag->StartAnim();
        Helper::ShowFishEffect("effects_fishbubble2", mTrans, 5);
        engine::Audio::Play("AddNewFish");
    } else {
        SetState(eFishState::enter);
    }
    ScheduleUpdate(0.016f);
    return this;
}

// --- per tick ---

Vec3 FishBase::position() const {
    return mTrans ? mTrans->position() : Vec3{};
}

void FishBase::SetPosition(Vec3 p) {
    if (mTrans) mTrans->setPosition(p);
}

void FishBase::SetRotation(Quat q) {
    // A rotation with a non-finite part becomes the identity, so it cannot spread into the scene's
    // angles.
    mRotation = q.IsFinite() ? q.Normalized() : Quat::Identity();
    ApplyRotation();
}

void FishBase::ApplyRotation() {
    if (mTrans) mTrans->setLocalEulerAngles(mRotation.EulerAngles());
}

void FishBase::Update(float deltaTime) {
    if (mIsDestroy) return;
    // The rules may correct the position, so they run before the shadow is placed.
    if (mFishMoveRule) mFishMoveRule->Update(deltaTime);
    if (mIsDestroy) return;  // a correction may have ended the fish's day
    if (mFishEatFlag) mFishEatFlag->Update(deltaTime);
    if (mIsDestroy) return;
    mAlphaFlagValue.Update(deltaTime);
    UpdateShadow();
    // RotateFlag holds a pointer to mRotation and can turn the fish without SetRotation, so the
    // facing is carried to the scene each full tick.
    ApplyRotation();
}

FishBase::CanvasPoint FishBase::BrainCanvasPoint() const {
    GameController* gc = GameController::Peek();
    if (!gc || !gc->mainCamera) return {};
    // The point is looked up once and kept. A model without one is searched again at the next
    // call, and the fish's own position serves instead.
    if (!mBrain && mVisualGo)
        if (GameObject* brain = mVisualGo->FindChild("brain")) mBrain = brain->transform();
    const Vec2 pixel = gc->mainCamera->WorldToScreenPoint(mBrain ? mBrain->position() : position()).xy();
    const bool on = pixel.x >= 0 && pixel.y >= 0 && pixel.x <= static_cast<float>(engine::Screen::width()) &&
                    pixel.y <= static_cast<float>(engine::Screen::height());
    return {engine::Screen::ScreenToCanvas(pixel), on};
}

void FishBase::UpdateShadow() {
    if (!mShadowGO) return;
    const TankGeometry::Shadow s = mGeometry.ShadowOf(position());
    // A hidden shadow keeps its last place and alpha until it is visible again.
    if (!s.visible) {
        if (mShadowGO->activeSelf()) mShadowGO->SetActive(false);
        return;
    }
    mShadowGO->SetActive(true);
    mShadowGO->transform()->setPosition(s.position);
    mShadowGO->transform()->setLocalScale({s.scale, s.scale, s.scale});
    if (mShadowSprite) {
        // The colour is read back first, so that just its alpha changes.
        engine::Color c = mShadowSprite->color();
        c.a = s.alpha;
        mShadowSprite->setColor(c);
    }
}

// --- hunger ---

void FishBase::CheckHunger() {
    if (HungerClock::Check(mFishData, Helper::GetTimeStamp())) WriteRecord();
    // Runs even when the record did not change, since the bar may be new and still unfilled.
    ShowHungerFill();
}

void FishBase::ShowHungerFill() {
    if (mHungerSlider)
        mHungerSlider->fillAmount = static_cast<float>(mFishData.hunger) / CommonDefine::maxHungerValue;
}

void FishBase::SetHunger(int hunger, bool meal) {
    mFishData.hunger = std::clamp(hunger, 0, CommonDefine::maxHungerValue);
    // A bite starts a fresh period. Without meal the old time stays, so the period already running
    // goes on.
    if (meal) mFishData.eatTime = std::to_string(Helper::GetTimeStamp());
    WriteRecord();
    ShowHungerFill();
}

void FishBase::WriteRecord() {
    auto* client = ClientManager::Peek();
    if (!client) return;
    auto& records = client->FishDataDict();
    auto it = records.find(mFishData.uid);
    if (it == records.end()) return;  // sold or cleared meanwhile: nothing to keep
    // Four fields are copied rather than the whole record, so the others keep what the player's
    // data holds.
    it->second.hunger = mFishData.hunger;
    it->second.eatTime = mFishData.eatTime;
    it->second.name = mFishData.name;
    it->second.sceneID = mFishData.sceneID;
    client->SaveFishData();
}

// --- states ---

void FishBase::SetState(eFishState state, std::any extParam) {
    if (!mIsInit || mIsDestroy) return;
    // mState changes before the switch and mPreState after it, so the cases can still see which
    // state the fish comes from.
    mState = state;
    switch (state) {
        case eFishState::wander:
            mTarTime = engine::Random::Range(10.0f, 20.0f);
            // Needs mFishMoveRule, which the mIsInit test above guarantees to exist.
            mTarPos = mFishMoveRule->GetTargetPos(false, Vec3{});
            break;
        case eFishState::enter: {
            // Runs at once up to its first wait.
            engine::Task<> t = FishAsyncEnter(mPreState == eFishState::exit, !extParam.has_value());
            // The task may go on waiting after this call; binding it to the object ties it to the
            // fish's life.
            if (mGO) t.BindTo(mGO);
            if (!mIsDestroy) CheckHunger();
            break;
        }
        case eFishState::exit:
            // The tween started here ends in StartAction, which does nothing in this state, so the
            // fish stays outside the view.
            ToEnterOrExit();
            break;
        case eFishState::escape:
            mTarTime = 1;
            break;
        case eFishState::eat:
            if (mFishEatFlag) mFishEatFlag->StartEat();
            break;
        default:
            break;
    }
    mPreState = state;
}

engine::Task<> FishBase::FishAsyncEnter(bool fromExit, bool waiting) {
    if (fromExit) {
        // A fish returning from an exit is put back to its starting size, place and facing before
        // it swims in.
        if (mVisualTrans) mVisualTrans->setLocalScale(initScale * 0.85f);
        SetPosition(CreateFishRandomPos());
        SetRotation(Quat::Identity());
    }
    if (waiting) {
        GameController* gc = GameController::Peek();
        const float count = gc ? static_cast<float>(gc->curFishNum()) : 0;
        // With no fish counted the range turns round: 0 to 0.1, so 0 to 0.2 s.
        const float r = engine::Random::Range(0.1f, count);
        // Spreads the entrances out: with 5 fish counted, r lies between 0.1 and 5 and the wait
        // between 0.2 and 10 seconds.
        co_await engine::WaitSeconds(2.0 * r);
        // The fish may have been destroyed during the wait.
        if (mIsDestroy) co_return;
    }
    // The fish counts itself here, having been registered in Init. Up to five live fish go to the
    // bottom; from six on, a draw chooses between bottom and back.
    const int area = fishDict.size() < 6
                         ? TankArea::Bottom
                         : (engine::Random::Range(0, 2) == 0 ? TankArea::Bottom : TankArea::Back);
    // Set before the target is asked for, so that the new area already holds for it.
    mFishMoveRule->SetTargetArea(area);
    mTarPos = mFishMoveRule->GetTargetPos(false, Vec3{});
}

void FishBase::ToEnterOrExit() {
    if (!mTrans) return;
    // Ends a move still running on this transform, which would pull against the new one.
    engine::Tweens::Kill(mTrans);
    const Vec3 p = position();
    const float w = mGeometry.W(p.z);
    const float f = Helper::GetFringeFitPer();
    // With a width value of 4 at the fish's depth and a fit factor of 1, a fish at x = 2 heads for
    // 5.2 and one at -2 for -5.2.
    const Vec3 target{p.x > 0 ? w + 1.2f * f : -w - 1.2f * f, p.y, p.z};  // a fish at 0 leaves to the left
    // What the last swim would call back at its end has no place on the way out, nor on
    // the way back in.
    mSpeedFlag.RemoveCallback();
    mRotateFlag.RemoveCallback();
    // The swim speed is stopped so that the tween below alone carries the fish out.
    mSpeedFlag.SetCurSpeed(0);
    mTarPos = target;
    mTarTime = 1;
    engine::Tweens::Move(mTrans, target, 1).OnComplete([this] { StartAction(); });
    const Quat from = mRotation;
    const Quat to = Quat::LookRotation(target - p);
    // The turn takes a fifteenth of a second, far less than the one-second move. Start and end are
    // captured by value, so later changes to mRotation do not bend it.
    engine::Tweens::Number(0, 1, 1.0f / 15, [this, from, to](float k) {
        SetRotation(Quat::Slerp(from, to, k));
    }).SetTarget(mGO);
}

void FishBase::StartAction() {
    if (mState == eFishState::exit) return;
    // The burst of an escape ends here: a speed of 30 goes on as 3.
    if (mState == eFishState::escape) mSpeedFlag.SetCurSpeed(mSpeedFlag.CurSpeed() / 10);
    SetState(eFishState::wander);
}

void FishBase::AddBehavior(BehaviorBase* behavior, bool isBehaviorStatus) {
    // With the flag set, the behavior takes the fish over: swimming stops and its callbacks are
    // dropped, so none can switch the state meanwhile. Without it, the behavior is noted and the
    // state stays as it was.
    if (isBehaviorStatus) {
        if (mIsInit) mState = mPreState = eFishState::behavior;
        mSpeedFlag.RemoveCallback();
        mRotateFlag.RemoveCallback();
        mSpeedFlag.SetCurSpeed(0);
    }
    mFishHeadState = eFishHeadState::behavior;
    // The fish does not own the behavior; it drops the pointer without deleting it.
    mBahaviorBase = behavior;
}

void FishBase::RemoveSelfBehavior() {
    mFishHeadState = eFishHeadState::empty;
    mBahaviorBase = nullptr;
    mSpeedFlag.SetCurSpeed(0);
    // Comes after the pointer is cleared, so the fish wanders with no behavior attached.
    SetState(eFishState::wander);
}

engine::Task<> FishBase::FeedAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    if (!mIsDestroy) SetState(eFishState::eat);
}

void FishBase::OnFeetFish(Vec3) {
    // A full fish does not react to food at all.
    if (mFishData.hunger >= CommonDefine::maxHungerValue) return;
    // Set at once, while the eat state follows 0.15 seconds later.
    if (mFishEatFlag) mFishEatFlag->isOnFeed = true;
    engine::Task<> t = FeedAfter(0.15f);
    if (mGO) t.BindTo(mGO);
}

void FishBase::OnFeetFinish() {
    // A fish still chasing its last pellet is not feeding any more either; its frame may show.
    if (mState != eFishState::eat) {
        if (mFishEatFlag) mFishEatFlag->isOnFeed = false;
        return;
    }
    mSpeedFlag.SetCurSpeed(0);
    SetState(eFishState::wander);
    if (mFishEatFlag) {
        mFishEatFlag->StopEat();
        mFishEatFlag->isOnFeed = false;
    }
}

Vec2 FishBase::GetCurUIScreenPos(Vec2 offset, Vec2) const {
    Vec3 at = position();
    // Looks the point up afresh instead of using mBrain; without a model or that point, the fish's
    // position is used.
    if (mVisualGo)
        if (GameObject* brain = mVisualGo->FindChild("brain")) at = brain->transform()->position();
    return Helper::GetScreenPosBy3DPos(at) + offset;
}

// --- the edit panel ---

void FishBase::OnChangeName() {
    mFishData.name.clear();
    WriteRecord();
}

void FishBase::OnOutScene() {
    // The record stays with the player, marked as in no scene, while the fish itself ends. Selling
    // removes the record as well.
    mFishData.sceneID = -1;
    WriteRecord();
    OnDestroy();
}

void FishBase::OnSell() {
    // Copied before the teardown, so that RemoveFish does not depend on the fish's members
    // afterwards.
    const std::string uid = mFishData.uid;
    OnDestroy();
    if (auto* client = ClientManager::Peek()) client->RemoveFish(uid);
}

// --- teardown ---

void FishBase::OnDestroy() {
    if (mIsDestroy) return;
    if (mFishTouchFlag) mFishTouchFlag->RemoveAll();
    if (mFishEatFlag) mFishEatFlag->OnDestory();
    // From here on, feeding events no longer reach this fish.
    mFeetToken.Reset();
    mFeetFinishToken.Reset();
    fishDict.erase(mUID);
    if (mTrans) engine::Tweens::Kill(mTrans);
    // A fish that ends during a behavior must not leave the director running it, so the director
    // is stopped and then set to prepare.
    if (mBahaviorBase) {
        mBahaviorBase = nullptr;
        if (auto* director = BehaviorManager::Peek()) {
            director->SetState(BehaviorManager::State::stop, 0);
            director->SetState(BehaviorManager::State::prepare, 0);
        }
    }
    // Asked through the handle, as the object may already have gone with its parent; the raw
    // pointers are then cleared.
    if (GameObject* shadow = mShadowHandle.get()) GameObject::Destroy(shadow);
    mShadowGO = nullptr;
    mShadowSprite = nullptr;
    if (GameObject* bar = mHungerBarHandle.get()) GameObject::Destroy(bar);
    mHungerBar = nullptr;
    mHungerSlider = nullptr;
    // Comes last, since the steps above still use the transform and the uid.
    Thing::OnDestroy();
}
