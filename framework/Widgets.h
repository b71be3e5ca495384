#pragma once
// Small reusable UI pieces that screens put on their controls: an animated press
// button, a click guard with a tap sound, a self-hiding tip bubble, the card-hint frame,
// a masked-UI parameter driver, and the counting text of the coin and food counters.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Animator;
class Button;
class Graphic;
class Image;
class Text;
}  // namespace engine

// Sets the animator's triggers as it is pressed and released.
class NewButton : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
public:
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void AnimIn();
    void AnimOut();

    engine::Handle<engine::Animator> animator;
    engine::Event<> onClick;  // for listeners; nothing here raises it

protected:
    void Awake() override;

private:
    void ResetTriggers();
    bool mPointerDown = false;
};

// Plays the tap sound and locks its button for a moment after each click, so a double
// tap reaches the button's other listeners once.
class ButtonItem : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
public:
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnClick();

    std::string PressSoundName = "TapBtn";
    float btnClickWaitTime = 1;

protected:
    void Start() override;

private:
    void ReEnable(float);
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::Button> mButton;
};

// A bubble that closes itself timer seconds after it shows.
class TipsItem : public engine::Component {
public:
    static constexpr const char* kCloseState = "BubblePart_out";
    void ResetTimer();
    void Close(float = 0);

    float timer = 1.5f;
    bool isStartTimer() const { return mIsStartTimer; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Animator* Anim();
    engine::Handle<engine::Animator> anim;
    bool mIsStartTimer = false;
    int64_t mStartTimerAfterFrame = -1;
};

// The hint frame of the card table.
class UIHint : public engine::Component {
public:
    static constexpr const char* kTimeoutTag = "hintTimeout";
    void SetSize(int width, int height);
    void SetPosition(engine::Vec3 position);
    void Show(bool s);
    void PlayShiningAni(bool playAni);
    bool IsProtect() const { return protectEffect; }
    bool IsShowing() const;

    engine::Handle<engine::Image> uiHintSprite;
    bool playAni = false;
    bool show = false;
    bool protectEffect = false;
};

// The counting text of a counter: counts from the shown value to the new one, one count
// after another, so rapid changes show in turn and end on the last total. Each change
// counts to the player's record as it is then, never to a total of the counter's own.
class FlyItemAnim {
public:
    // recordValue reads the player's record the counter follows (coins, fish food).
    FlyItemAnim(engine::GameObject* textObject, int itemType, std::function<double()> recordValue);
    ~FlyItemAnim();
    FlyItemAnim(const FlyItemAnim&) = delete;
    FlyItemAnim& operator=(const FlyItemAnim&) = delete;

    void ChangeAnim(int num, float timer);
    void NumChangeAnim(int num, float timer);
    void SetText(int num);

    int mOldScore = 0, mCurScore = 0, newScore = 0;
    bool counting() const { return mPlaying.IsActive() || !mScoreSequence.empty(); }

private:
    struct Count {
        int from, to;
        float timer;
    };
    void PlayNext();
    void Show(int value);
    int RecordScore() const;
    engine::Handle<engine::Text> mTxt;
    int mItemType;
    std::function<double()> mRecord;
    std::deque<Count> mScoreSequence;  // the counts still to play, after mPlaying
    engine::Tween mPlaying;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
