#pragma once
// How a fish answers a tap on the home screen: it rolls, swims to the glass, dashes, or (the
// fish with id 3 only) grows for a moment, each with a small effect and a sound, and each
// reported to the analytics. Every tenth tap sends the fish on a tour of the tank instead.
// While a roll, a growth or a dash runs, taps are ignored.
#include <string>

#include "engine/Task.h"

namespace engine {
class EventTrigger;
}

class FishBase;

class FishTouchFlag {
public:
    // Reaction codes as the analytics name them.
    static constexpr const char* kGrow = "3";
    static constexpr const char* kRoll = "0";
    static constexpr const char* kGlass = "1";
    static constexpr const char* kDash = "2";

    // Listens for pointer presses on the fish's model.
    explicit FishTouchFlag(FishBase* fish);

    // One tap on the fish (a press on its model does this).
    void OnTouch();
    // The reaction a tap of this kind of fish gets, drawn from the game's generator.
    static std::string ChooseReaction(int fishId);
    // Stops the roll or growth on "MiddleGo" and any tween of the fish's root.
    void RemoveAll();
    // Forgets the press listener.
    void Release();

    int touchFishNum() const { return mTouchFishNum; }
    bool isCanTouch() const { return mIsCanTouch; }

private:
    void RotateSelf1();
    engine::Task<> ScaleBigger();
    engine::Task<> AddSpeed();

    FishBase* mFishBase;
    engine::EventTrigger* mEventTrigger = nullptr;
    int mTouchFishNum = 0;
    bool mIsCanTouch = true;
    bool mTween = false;  // a roll or growth holds it while it runs
};
