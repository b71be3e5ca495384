/*
 * Runs a fish's feeding and keeps its two hunger displays in step with it. StartEat opens the pick
 * gate, and Update then moves the fish, turns it towards the held pellet and calls EatTrigger,
 * which claims a pellet when the gate is open. Coming within biting range leads to Bite, which
 * raises the hunger and sets a timer that opens the gate again. A full fish or an empty search
 * ends in StopEat, which hands movement back to the fish's move rule. OnDestory has to run before
 * the object goes, because the scheduler's timers call back into it.
 */
#include "aquarium/FishEatFlag.h"

#include <algorithm>
#include <cmath>

#include "aquarium/FishBase.h"
#include "aquarium/FishMoveRule.h"
#include "aquarium/GameController.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "framework/BundleManager.h"
#include "framework/Helper.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"

using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using Handler = ScheduleManager::ScheduleUpdateHandler;

namespace {
// Timers are told apart by owner and name: the Off calls that pass a null callback still name the
// same pair, so these strings must match between adding and removing.
constexpr const char* kCloseBar = "FishEatFlag.CloseHungerBar";
constexpr const char* kCheckTrigger = "FishEatFlag.CheckTriggerTimer";

// The window manager, looked for again only in a new frame or once components came or went:
// every fish asks, and a look that finds none (the developer tank has no windows) walks the
// whole scene.
UIManager* WindowManager() {
    // Shared by every fish, so one lookup serves them all within a frame. An empty result is
    // remembered too, which is what spares the repeated scene walks.
    static int64_t frame = -1;
    static size_t components = 0;
    static engine::Handle<UIManager> found;
    const size_t now = engine::Scene::Current().componentCount();
    if (frame != engine::Time::frameCount() || components != now) {
        frame = engine::Time::frameCount();
        components = now;
        found = UIManager::Peek();
    }
    return found.get();
}
}  // namespace

// The fish, its model and the mouth and brain children may each be absent; the matching pointers
// then stay null.
FishEatFlag::FishEatFlag(engine::Transform* trans, FishBase* fishBase) : mTrans(trans), mFishBase(fishBase) {
    mOwner = fishBase ? fishBase->go() : nullptr;
    if (fishBase) {
        mHungerBar = fishBase->HungerBar();
        mHungerSlider = fishBase->HungerSlider();
        if (mHungerSlider) mHungerRect = mHungerSlider->gameObject()->GetComponent<engine::RectTransform>();
        if (GameObject* model = fishBase->model()) {
            if (GameObject* m = model->FindChild("mouth")) mMouth = m->transform();
            if (GameObject* b = model->FindChild("brain")) mBrain = b->transform();
        }
    }
    // The hungry bubble, made once and hidden.
    GameController* gc = GameController::Peek();
    if (GameObject* frame =
            engine::Template::Instantiate("Fish/Common/HungerFrame", gc ? gc->HungerBarPart : nullptr)) {
        frame->transform()->setLocalScale({1, 1, 1});
        frame->transform()->setLocalPosition({});
        frame->SetActive(false);
        mHungerFrame = frame;
    }
}

FishEatFlag::~FishEatFlag() = default;

// 8 and up is green, 3 to 7 yellow, below 3 red. The red range is also where RefreshHungerFrame
// may show the bubble.
const char* FishEatFlag::HungerBarSprite(int hunger) {
    if (hunger > 7) return "bar_greenh35";
    if (hunger >= 3) return "bar_yelllowh35";
    return "bar_redh35";
}

// With no window manager nothing suspends the fish. The main-window test counts only when that
// service is bound, so a missing binding does not stop feeding.
bool FishEatFlag::Suspended() const {
    auto* ui = WindowManager();
    if (!ui) return false;
    GameController* gc = GameController::Peek();
    if (gc && gc->IsGaming) return true;
    if (AquariumSeam::Has<&AquariumServices::isMainWnd>() &&
        !AquariumSeam::Call<&AquariumServices::isMainWnd>())
        return true;
    return ui->SetWnd(eUi_settingWnd) != nullptr;
}

// The head state is cleared only if the bubble was showing, so a head state set for something else
// is left alone. Update checks mFishBase before calling this.
void FishEatFlag::HideDisplays() {
    if (GameObject* frame = mHungerFrame.get(); frame && frame->activeSelf()) {
        mFishBase->setFishHeadState(FishBase::eFishHeadState::empty);
        frame->SetActive(false);
    }
    if (mHungerBar && mHungerBar->activeSelf()) mHungerBar->SetActive(false);
}

void FishEatFlag::Update(float deltaTime) {
    if (!mFishBase || mFishBase->isDestroyed()) return;
    if (Suspended()) {
        HideDisplays();
        return;
    }
    const int maxHunger = CommonDefine::maxHungerValue;
    if (mIsStart) {
        SpeedFlag* speed = mFishBase->speedFlag();
        speed->Update(deltaTime);
        // Stepping the speed can run its completion callback, so the fish is checked again before
        // it is used.
        if (mFishBase->isDestroyed()) return;
        Vec3 p = mFishBase->position() + mFishBase->forward() * (speed->CurSpeed() * deltaTime);
        GameObject* pellet = mTarget.get();
        if (pellet && mIsRotate) {
            const Vec3 way = pellet->transform()->position() - mFishBase->position();
            // A fish right on top of the pellet has no direction to look in, so it keeps its
            // rotation.
            if (way.Length() > 1e-6f) {
                const Quat wanted = Quat::LookRotation(way.Normalized());
                // Within 10 degrees the turn snaps. Slerp alone covers just a share of what is
                // left each step and would keep trailing the target.
                if (Quat::Angle(mFishBase->rotation(), wanted) < 10) {
                    mFishBase->SetRotation(wanted);
                } else {
                    // The share of the remaining turn made this step: a rate of 10 with a 0.02 s
                    // step gives 0.2. The cap at 1 keeps a long frame from overshooting.
                    const float k = (checkIndex_ == 0 ? 15 : 10) * deltaTime;
                    mFishBase->SetRotation(Quat::Slerp(mFishBase->rotation(), wanted, std::min(k, 1.0f)));
                }
                // The facing has changed, so the step is worked out again along the new forward.
                p = mFishBase->position() + mFishBase->forward() * (speed->CurSpeed() * deltaTime);
            }
        }
        // mIsEatFood tells a pellet just eaten from one that was lost. After a bite the timer
        // opens the gate; after a loss the timer is dropped and the gate opens at once.
        if (!pellet && !mIsEatFood) {
            // The pellet went (another fish, the drop's end) or none was picked yet.
            if (auto* schedule = ScheduleManager::Peek())
                schedule->Off(Handler(mOwner, kCheckTrigger, nullptr));
            mIsTrigger = true;
            checkIndex_ = 0;
        }
        mFishBase->SetPosition(p);
        if (AnimFlag* anim = mFishBase->animFlag()) {
            anim->SetSpeed(speed->CurSpeed());
            anim->Update(engine::Time::deltaTime());
        }
        // EatTrigger is called on each step here, but returns at once while mIsTrigger is false.
        if (mFishBase->fishData().hunger < maxHunger) {
            EatTrigger(checkIndex_);
        } else {
            // StopEat clears mIsStart, so this branch runs once per feeding, not on every frame of
            // a full fish. The love effect shows for sure with fewer than three fish and a game
            // controller, otherwise one time in two.
            mFishBase->SetHunger(maxHunger);
            mState = eFishEatState::idle;
            StopEat();
            GameController* gc = GameController::Peek();
            const bool few = gc && FishBase::fishDict.size() < 3;
            if (few || engine::Random::Range(0, 2) == 0)
                Helper::ShowFishEffect("effects_fishlove1", mFishBase->MiddleTrans(), 5);
        }
        if (mFishBase->isDestroyed()) return;
    } else if (GameObject* frame = mHungerFrame.get(); frame && frame->activeSelf()) {
        if (mFishBase->State() != eFishState::wander ||
            mFishBase->fishHeadState() == FishBase::eFishHeadState::behavior) {
            mFishBase->setFishHeadState(FishBase::eFishHeadState::empty);
            frame->SetActive(false);
        }
    }
    // Measured after this step's move. The handle gives null once the pellet is gone, so a
    // vanished pellet is never bitten.
    if (GameObject* pellet = mTarget.get()) {
        const float d = (pellet->transform()->position() - mFishBase->position()).Length();
        if (d < kBiteDistance) Bite(pellet);
        mDistance = d;
    }
    PlaceDisplays();
}

void FishEatFlag::Bite(GameObject* pellet) {
    GameObject::Destroy(pellet);
    // Gone from the drop's view at once: the drop ends when no pellet is left active.
    pellet->SetActive(false);
    mIsStart = true;
    mTarget = nullptr;
    // Without this, Update would take the cleared target for a lost pellet, cancel the timer below
    // and pick again without the pause.
    mIsEatFood = true;
    if (auto* schedule = ScheduleManager::Instance()) {
        Handler check(mOwner, kCheckTrigger, [this](float d) { CheckTriggerTimer(d); });
        schedule->Off(check);
        // A fish that has come to a stop still picks its next pellet, and soon.
        const float speed = mFishBase->speedFlag()->CurSpeed();
        // At speed 1 the wait is 0.4 s; at 0.5 or less it is the full 0.8 s, which also avoids
        // dividing by zero.
        const float wait = speed > 0.4f / kLongestPickWait ? 0.4f / speed : kLongestPickWait;
        schedule->Once(wait, check);
    }
    if (mHungerBar) mHungerBar->SetActive(true);
    mFishBase->SetHunger(std::min(mFishBase->fishData().hunger + 2, CommonDefine::maxHungerValue), true);
    RefreshHungerFrame();
    // RefreshHungerFrame may have shown the bubble, since a fish going from 0 to 2 still counts as
    // very hungry. It is hidden here while the bar shows the bite.
    if (GameObject* frame = mHungerFrame.get(); frame && frame->activeSelf()) frame->SetActive(false);
    ShowHungerBar();
}

void FishEatFlag::PlaceDisplays() {
    const bool bar = mHungerBar && mHungerBar->activeSelf();
    GameObject* frame = mHungerFrame.get();
    const bool showFrame = frame && frame->activeSelf();
    // Leaves before the canvas point is computed when neither display is visible.
    if (!bar && !showFrame) return;
    const Vec2 at = mFishBase->BrainCanvasPoint().pos;
    if (bar)
        if (auto* rt = mHungerBar->GetComponent<engine::RectTransform>())
            rt->setAnchoredPosition(at + Vec2{0, 100});
    if (showFrame)
        if (auto* rt = frame->GetComponent<engine::RectTransform>())
            rt->setAnchoredPosition(at + Vec2{-100, 130});
}

void FishEatFlag::StartEat() {
    mIsTrigger = true;
    mIsStart = true;
    checkIndex_ = 0;
    mState = eFishEatState::eatting;
}

void FishEatFlag::EatTrigger(int index) {
    // The gate is shut from a pick until the next timer or loss, so one fish holds one pellet at a
    // time.
    if (!mIsTrigger || mFishBase->fishData().hunger >= CommonDefine::maxHungerValue) return;
    const auto seen =
        engine::Physics::OverlapSphereAll(mTrans->position(), kSightRadius, Define::FoodLayerMask);
    if (seen.empty()) {
        StopEat();
        return;
    }
    engine::Collider* nearest = seen.front();
    GameObject* pellet = nearest->gameObject();
    mIsTrigger = false;
    mIsEatFood = false;
    const float distance = (pellet->transform()->position() - mFishBase->position()).Length();
    // Taken: no other fish picks this one.
    nearest->setEnabled(false);
    mTarget = pellet;
    mDistance = 0;
    mIsRotate = true;
    const bool first = index == 0;
    // The move callback may run after the pellet is destroyed, so it holds a handle and not a raw
    // pointer.
    engine::Handle<GameObject> target = pellet;
    mFishBase->fishMoveRule()->ToMoveByTargetPos(
        pellet->transform()->position(), 0, distance, first ? 10.0f : 5.0f,
        [this, target] {
            if (GameObject* p = target.get())
                mDistance = (p->transform()->position() - mFishBase->position()).Length();
        },
        nullptr, first ? 1.5f : 2.0f, 1.5f);
    ++checkIndex_;
}

void FishEatFlag::StopEat() {
    // A second call would halve the speed again and restart the move rule, so only the first one
    // after a start counts.
    if (!mIsStart) return;
    mIsStart = false;
    SpeedFlag* speed = mFishBase->speedFlag();
    speed->SetCurSpeed(speed->CurSpeed() / 2);
    mFishBase->fishMoveRule()->StartAction();
    if (auto* schedule = ScheduleManager::Instance()) {
        Handler close(mOwner, kCloseBar, [this](float d) { CloseHungerBar(d); });
        // Taking the old timer off first keeps a single closing timer per fish and restarts its 2
        // second delay.
        schedule->Off(close);
        schedule->On(2, close, ScheduleManager::kForever);
    }
    mTarget = nullptr;
}

void FishEatFlag::ShowHungerBar() {
    if (!mHungerSlider) return;
    const int hunger = mFishBase->fishData().hunger;
    if (auto sprite = BundleManager::LoadSprite("UI/UI2", HungerBarSprite(hunger)))
        mHungerSlider->setSprite(sprite);
    // The cast keeps this from being an integer division, which would give 0 for any hunger below
    // the maximum. Bite, not this method, makes the bar visible.
    mHungerSlider->fillAmount = static_cast<float>(hunger) / CommonDefine::maxHungerValue;
}

void FishEatFlag::CloseHungerBar(float) {
    if (mHungerBar) mHungerBar->SetActive(false);
}

void FishEatFlag::CheckTriggerTimer(float) {
    mIsTrigger = true;
}

void FishEatFlag::RefreshHungerFrame() {
    GameObject* frame = mHungerFrame.get();
    if (!mFishBase || mFishBase->isDestroyed() || !frame) return;
    if (isOnFeed || mFishBase->fishData().hunger > 2) {
        mFishBase->setFishHeadState(FishBase::eFishHeadState::empty);
        frame->SetActive(false);
        return;
    }
    // Behind the middle of the tank the frame keeps what it had.
    if (mFishBase->position().z > 0) return;
    mFishBase->setFishHeadState(FishBase::eFishHeadState::hunger);
    frame->SetActive(true);
    // Placed at once, so the bubble does not appear at its old spot until the next Update.
    PlaceDisplays();
    if (UIManager::Peek() && UIManager::Peek()->SetWnd(eUi_mainWnd))
        AquariumSeam::Call<&AquariumServices::showBtnFeed>();
}

// The timer callbacks capture this object and the destructor does not remove them, so they must be
// taken off here. The bar came from the fish and is left alone; the bubble was made here and is
// destroyed here.
void FishEatFlag::OnDestory() {
    if (auto* schedule = ScheduleManager::Peek()) {
        schedule->Off(Handler(mOwner, kCloseBar, nullptr));
        schedule->Off(Handler(mOwner, kCheckTrigger, nullptr));
    }
    if (GameObject* frame = mHungerFrame.get()) GameObject::Destroy(frame);
    mHungerFrame = nullptr;
    mTarget = nullptr;
}
