/*
 * Implements small UI behaviours: two buttons that turn pointer events into animator triggers, a
 * tip that closes itself, a resizable hint and a rolling number counter. Waits go through the
 * ScheduleManager or TimedTasks, and components are reached through handles that are tested before
 * use, since either side may be gone by then. A tip passes from OnEnable through its timer to
 * Close, and Update hides it once the closing clip has ended. The counter queues its changes and
 * plays them one after another, each starting where the previous one ends.
 */
#include "framework/Widgets.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/FlyItem.h"
#include "framework/ScheduleManager.h"
#include "framework/Utils.h"

void NewButton::Awake() {
    animator = gameObject()->GetComponent<engine::Animator>();
}

// Clears every trigger this button uses, so a request still pending cannot compete with the one
// set next.
void NewButton::ResetTriggers() {
    if (engine::Animator* a = animator.get())
        for (const char* t : {"In", "Out", "Pressed", "Normal"}) a->ResetTrigger(t);
}

void NewButton::OnPointerDown(engine::PointerEventData&) {
    // A second press before the release, from another finger for example, does not restart the
    // pressed animation.
    if (mPointerDown) return;
    mPointerDown = true;
    if (engine::Animator* a = animator.get()) a->SetTrigger("Pressed");
}

void NewButton::OnPointerUp(engine::PointerEventData&) {
    mPointerDown = false;
    ResetTriggers();
    if (engine::Animator* a = animator.get()) a->SetTrigger("Normal");
}

void NewButton::AnimIn() {
    ResetTriggers();
    if (engine::Animator* a = animator.get()) a->SetTrigger("In");
}

void NewButton::AnimOut() {
    ResetTriggers();
    if (engine::Animator* a = animator.get()) a->SetTrigger("Out");
}

void ButtonItem::Start() {
    animator = gameObject()->GetComponent<engine::Animator>();
    mButton = gameObject()->GetComponent<engine::Button>();
    if (engine::Button* b = mButton.get()) {
        // The listener holds a handle instead of this, so a click after the item has gone does
        // nothing.
        engine::Handle<ButtonItem> self(this);
        b->onClick.AddListener([self] {
            if (ButtonItem* item = self.get()) item->OnClick();
        });
    }
}

void ButtonItem::OnClick() {
    if (!PressSoundName.empty()) engine::Audio::Play(PressSoundName);
    // The button stays disabled for btnClickWaitTime, until ReEnable runs, so a quick double tap
    // counts once.
    if (engine::Button* b = mButton.get()) b->setInteractable(false);
    if (auto* schedule = ScheduleManager::Instance()) {
        ScheduleManager::ScheduleUpdateHandler reEnable(this, &ButtonItem::ReEnable);
        // Without this, a second OnClick during the wait would leave two callbacks, and the
        // earlier would enable the button too soon.
        schedule->Off(reEnable);
        schedule->Once(btnClickWaitTime, reEnable);
    }
}

void ButtonItem::ReEnable(float) {
    if (engine::Button* b = mButton.get()) b->setInteractable(true);
}

void ButtonItem::OnPointerDown(engine::PointerEventData&) {
    engine::Animator* a = animator.get();
    if (!a || !a->hasController()) return;
    a->ResetTrigger("Pressed");
    a->ResetTrigger("Normal");
    a->SetTrigger("Pressed");
}

void ButtonItem::OnPointerUp(engine::PointerEventData&) {
    engine::Animator* a = animator.get();
    if (!a || !a->hasController()) return;
    a->ResetTrigger("Pressed");
    a->ResetTrigger("Normal");
    a->SetTrigger("Normal");
}

engine::Animator* TipsItem::Anim() {
    // Looked up on demand, so it makes no difference whether Start, Close or Update asks first.
    if (!anim) anim = gameObject()->GetComponent<engine::Animator>();
    return anim.get();
}

void TipsItem::Start() {
    Anim();
}

void TipsItem::OnEnable() {
    ResetTimer();
    // Closing state left from an earlier showing is cleared; otherwise Update could go on with
    // that old close.
    mIsStartTimer = false;
    mStartTimerAfterFrame = -1;
}

void TipsItem::OnDisable() {
    // A tip hidden before its time drops the pending Close, which would otherwise run on a hidden
    // tip.
    if (auto* schedule = ScheduleManager::Peek())
        schedule->Off(ScheduleManager::ScheduleUpdateHandler(this, &TipsItem::Close));
}

void TipsItem::ResetTimer() {
    if (auto* schedule = ScheduleManager::Instance()) {
        ScheduleManager::ScheduleUpdateHandler close(this, &TipsItem::Close);
        // Removing the pending Close restarts the full countdown, so calling this on an open tip
        // extends its stay.
        schedule->Off(close);
        schedule->Once(timer, close);
    }
}

void TipsItem::Close(float) {
    engine::Animator* a = Anim();
    if (!a || !a->HasState(kCloseState)) {
        // Without the closing clip there is nothing to wait for.
        gameObject()->SetActive(false);
        return;
    }
    a->Play(kCloseState);
    // The animator may still report the previous state in this frame, so Update starts checking in
    // a later one: closed in frame 100, checked from frame 101.
    mStartTimerAfterFrame = engine::Time::frameCount();
}

void TipsItem::Update() {
    if (mStartTimerAfterFrame >= 0 && engine::Time::frameCount() > mStartTimerAfterFrame) {
        mStartTimerAfterFrame = -1;
        mIsStartTimer = true;
    }
    if (!mIsStartTimer) return;
    engine::Animator* a = Anim();
    if (!a) return;
    const auto info = a->GetCurrentAnimatorStateInfo(0);
    // A normalized time of 1 means the clip has played through once; the name test keeps another
    // state's progress from hiding the tip.
    if (info.IsName(kCloseState) && info.normalizedTime >= 1) gameObject()->SetActive(false);
}

void UIHint::SetSize(int width, int height) {
    // The background is larger than the content by 56 across and 60 down: SetSize(200, 100) gives
    // 256 by 160.
    if (engine::Image* image = uiHintSprite.get())
        if (auto* rect = image->rectTransform()) rect->setSizeDelta({width + 56.0f, height + 60.0f});
}

void UIHint::SetPosition(engine::Vec3 position) {
    transform()->setPosition(position);
}

void UIHint::Show(bool s) {
    gameObject()->SetActive(s);
    show = s;
    // Showing stops the shining as well as hiding does, so PlayShiningAni(true) has to come after
    // Show(true).
    PlayShiningAni(false);
}

void UIHint::PlayShiningAni(bool play) {
    playAni = play;
    // An earlier timeout must not end the protection of a new run, so it is stopped before the
    // next one starts.
    engine::TimedTasks::Stop(kTimeoutTag);
    if (!play) return;
    protectEffect = true;
    engine::TimedTasks::Run(KelvaraGame::Utils::DoWaitFor(0.02f,
                                                          [h = engine::Handle<UIHint>(this)] {
                                                              if (UIHint* hint = h.get())
                                                                  hint->protectEffect = false;
                                                          }),
                            kTimeoutTag, this);
}

bool UIHint::IsShowing() const {
    // Reads the object's own active state, not the show flag, so it is also right after a direct
    // SetActive; a hidden parent does not count.
    return gameObject()->activeSelf();
}

FlyItemAnim::FlyItemAnim(engine::GameObject* textObject, int itemType, std::function<double()> recordValue)
    : mItemType(itemType), mRecord(std::move(recordValue)) {
    if (textObject) mTxt = textObject->GetComponentInChildren<engine::Text>(true);
    // Only coins and fish food count against the player's record. Other types start at 0 and add
    // up the amounts given to ChangeAnim.
    if (itemType != FlyItem::kCoin && itemType != FlyItem::kFishFood) mRecord = nullptr;
    const int start = mRecord ? RecordScore() : 0;
    mOldScore = mCurScore = start;
    Show(start);
}

// The tween callbacks keep a weak reference to mAlive, so one that still arrives after destruction
// finds it expired or false and never touches this object.
FlyItemAnim::~FlyItemAnim() {
    *mAlive = false;
    mPlaying.Kill();
}

int FlyItemAnim::RecordScore() const {
    // Coins are kept fractional: the counter shows the whole part.
    return static_cast<int>(mRecord());
}

// With a record, num is ignored: if the counter stands at 100 and the record at 150,
// ChangeAnim(20, t) counts to 150. Without one it counts to 120.
void FlyItemAnim::ChangeAnim(int num, float timer) {
    // The record already holds the change: count to it, so a total spent or credited
    // elsewhere in between never leaves the counter on a stale figure.
    mCurScore = mRecord ? RecordScore() : mCurScore + num;
    NumChangeAnim(mCurScore, timer);
}

void FlyItemAnim::NumChangeAnim(int num, float timer) {
    newScore = num;
    // The count starts at the last queued target, not at the number on screen: 10 and then 5 more,
    // starting from 0, queue 0 to 10 and 10 to 15.
    mScoreSequence.push_back({mOldScore, newScore, timer});
    mOldScore = newScore;
    // While a count is running the new one just waits; the completion callback below starts it.
    if (!mPlaying.IsActive()) PlayNext();
}

void FlyItemAnim::SetText(int num) {
    mOldScore = mCurScore = num;
}

void FlyItemAnim::PlayNext() {
    if (mScoreSequence.empty()) return;
    const Count c = mScoreSequence.front();
    mScoreSequence.pop_front();
    std::weak_ptr<bool> alive = mAlive;
    mPlaying = engine::Tweens::Number(static_cast<float>(c.from), static_cast<float>(c.to), c.timer,
                                      [this, alive](float v) {
                                          // The tween runs on floats, and rounding down keeps the
                                          // text whole: 12.9 shows 12.
                                          if (auto a = alive.lock(); a && *a)
                                              Show(static_cast<int>(std::floor(v)));
                                      });
    mPlaying.SetEase(engine::Ease::Linear);
    mPlaying.OnComplete([this, alive, to = c.to] {
        if (auto a = alive.lock(); !a || !*a) return;
        // Writes the exact integer target, because a float cannot hold every large int: 16777217
        // would come out as 16777216.
        Show(to);
        // Continues with the next queued count; the chain ends when the queue is empty.
        PlayNext();
    });
}

void FlyItemAnim::Show(int value) {
    if (engine::Text* t = mTxt.get()) t->setText(std::to_string(value));
}
