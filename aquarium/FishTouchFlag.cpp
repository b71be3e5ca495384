/*
 * Turns a press on a fish's model into a reaction. The constructor hooks the press listener, which
 * calls OnTouch; that filters the tap, counts it, and hands the code from ChooseReaction to the
 * matching branch. mIsCanTouch is the lock the timed reactions share: each one clears it at its
 * start and sets it again at its end, and OnTouch drops taps meanwhile.
 */
#include "aquarium/FishTouchFlag.h"

#include <cstdio>

#include "aquarium/FishBase.h"
#include "aquarium/FishMoveRule.h"
#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/ui/EventSystem.h"
#include "framework/Helper.h"

namespace {
// Pads with leading zeros to at least six digits: 42 gives "000042", while a seven-digit level
// keeps all its digits.
std::string SixDigits(int level) {
    char text[16];
    std::snprintf(text, sizeof text, "%06d", level);
    return text;
}
}  // namespace

// Without a fish or a model no listener is hooked and mEventTrigger stays null, which Release
// checks for. A trigger already on the model is reused.
FishTouchFlag::FishTouchFlag(FishBase* fish) : mFishBase(fish) {
    engine::GameObject* model = fish ? fish->model() : nullptr;
    if (!model) return;
    mEventTrigger = model->GetComponent<engine::EventTrigger>();
    if (!mEventTrigger) mEventTrigger = model->AddComponent<engine::EventTrigger>();
    Helper::AddTriggerEvent(mEventTrigger, static_cast<int>(engine::EventTrigger::Type::PointerDown),
                            [this](engine::PointerEventData&) { OnTouch(); });
}

std::string FishTouchFlag::ChooseReaction(int fishId) {
    // The extra draw is made for id 3 only, and only a 0 gives growth; otherwise that fish falls
    // through to the common draw below.
    if (fishId == 3 && engine::Random::Range(0, 3) == 0) return kGrow;
    // 0 and 1 roll, 2 and 3 go to the glass, anything higher dashes. A draw of 3 fails the first
    // test and passes the second, so it gives kGlass.
    const int a = engine::Random::Range(0, 5);
    if (a <= 1) return kRoll;
    if (a <= 3) return kGlass;
    return kDash;
}

void FishTouchFlag::OnTouch() {
    if (!mFishBase || mFishBase->isDestroyed()) return;
    const eFishState state = mFishBase->State();
    if ((state != eFishState::wander && state != eFishState::enter) || !mIsCanTouch) return;
    engine::Audio::Play("FishDash");
    ITouch::panelRequests().Raise(*mFishBase);
    // Only taps that passed the checks above count. The tenth has already played its sound and
    // raised the panel request, but it returns before a reaction is drawn or reported.
    if (++mTouchFishNum >= 10) {
        mTouchFishNum = 0;
        mFishBase->fishMoveRule()->RemoveAddSpeed();
        mFishBase->ranMoveFlag()->StartRanMove();
        return;
    }
    const std::string code = ChooseReaction(mFishBase->Info().id);
    if (code == kGrow) {
        engine::Task<> t = ScaleBigger();
        // The task resumes seconds later and still uses this fish, so it is bound to the fish's
        // object.
        t.BindTo(mFishBase->go());
    } else if (code == kRoll) {
        RotateSelf1();
        Helper::ShowFishEffect("effects_fishbubble", mFishBase->trans(), 5);
    } else if (code == kGlass) {
        mFishBase->fishMoveRule()->setForwardPlayerRate(1);
        mFishBase->StartAction();
        Helper::ShowFishEffect("effects_fishlove1", mFishBase->MiddleTrans(), 5);
    } else {
        engine::Task<> t = AddSpeed();
        t.BindTo(mFishBase->go());
        Helper::ShowFishEffect("effects_fishbubble", mFishBase->trans(), 5);
    }
    auto* client = ClientManager::Peek();
    // With no client the level is reported as 1, that is "000001".
    const int level = client ? client->UserData().Level : 1;
    AquariumSeam::Call<&AquariumServices::sendFishTapEvent>(std::to_string(mFishBase->Info().id),
                                                            SixDigits(level), code);
}

void FishTouchFlag::RotateSelf1() {
    if (mTween) return;
    engine::Transform* middle = mFishBase->MiddleTrans();
    if (!middle) return;
    engine::Tweens::Kill(middle);
    mIsCanTouch = false;
    mTween = true;
    // A full turn ends at the angles it started from, so the Beyond360 mode is what makes the 360
    // degrees count as a movement.
    engine::Tweens::LocalRotate(middle, middle->localEulerAngles() + engine::Vec3{0, 0, 360}, 1,
                                engine::RotateMode::Beyond360)
        .OnComplete([this] {
            mTween = false;
            mIsCanTouch = true;
        });
}

engine::Task<> FishTouchFlag::ScaleBigger() {
    if (mTween) co_return;
    engine::Transform* middle = mFishBase->MiddleTrans();
    if (!middle) co_return;
    engine::Tweens::Kill(middle);
    mIsCanTouch = false;
    mFishBase->speedFlag()->SetCurSpeed(1);
    mTween = true;
    engine::Tweens::Scale(middle, 1.5f, 1);
    // The wait starts together with the one-second growth, so the fish stays large for about two
    // seconds. Shrinking takes one more, and taps return only when it completes, about four
    // seconds after the tap.
    co_await engine::WaitSeconds(3);
    engine::Tweens::Scale(middle, 1.0f, 1).OnComplete([this] {
        mTween = false;
        mIsCanTouch = true;
    });
}

// Holds the lock for three seconds through mIsCanTouch alone; mTween stays untouched because no
// tween runs here.
engine::Task<> FishTouchFlag::AddSpeed() {
    if (engine::Transform* middle = mFishBase->MiddleTrans()) engine::Tweens::Kill(middle);
    mIsCanTouch = false;
    mFishBase->speedFlag()->SetCurSpeed(3);
    co_await engine::WaitSeconds(3);
    mIsCanTouch = true;
}

void FishTouchFlag::RemoveAll() {
    if (!mFishBase) return;
    if (engine::Transform* middle = mFishBase->MiddleTrans()) engine::Tweens::Kill(middle);
    if (engine::Transform* root = mFishBase->trans()) engine::Tweens::Kill(root);
}

// The listener captures this object, so it must be cleared before the object goes away.
void FishTouchFlag::Release() {
    if (mEventTrigger) mEventTrigger->Clear();
}
