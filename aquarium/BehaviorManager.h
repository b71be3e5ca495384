#pragma once
// The shoal's director. It holds the behaviour rows of the player's guide step, picks the next
// one in turn, waits its start time, checks that enough fish are free, starts it and, when it
// completes, picks the next: only one behaviour runs at a time. Its state switch is also the
// one way the screens, the food and the tank move the whole shoal: into the centre, out of
// it and across behind the cards during a deal, a feeding, and a stop while a deal shows.
#include <any>
#include <optional>
#include <vector>

#include "data/BehaviorInfo.h"
#include "engine/Event.h"
#include "engine/Task.h"
#include "framework/Singleton.h"

class BehaviorBase;
class FishBase;

class BehaviorManager : public Singleton<BehaviorManager> {
public:
    struct State {
        static constexpr int wait = 0, prepare = 1, running = 2, completed = 3, stop = 6, enterCenter = 7,
                             exitCenter = 8, eatFood = 9, again = 10, prepareOtherBehavior = 11;
    };
    static constexpr const char* kExitTag = "BehaviorManager.ExitCenter";

    // Start-up step 10: the rows of the current guide step, the listeners, then wait.
    engine::Task<bool> Init() override;
    // The state switch. With no fish in the tank every request becomes wait. stateType matters
    // only for exitCenter: 1 sends the fish across behind the cards 1.5 s after they left.
    void SetState(int state, int stateType);
    // The developer panel added a fish: a waiting director prepares.
    void AddNewFish();
    void EatFood();
    // A feeding (eatFood) whose food falls at x across the tank, where the player pointed.
    void FeedAt(float x);
    // Ends whatever behaviour runs.
    void Stop();
    // The free (wandering) fish, nearest the glass first; empty when none is free.
    std::vector<FishBase*> ChooseFish() const;
    // A behaviour of the row's kind, from the pool or new; null for an unknown kind.
    static BehaviorBase* CreateInstance(const BehaviorInfo& info);

    // Replaces the rows in play with those of a guide step (a step set again changes nothing).
    void GetBehaviorInfoByGuideStep(int step);
    void OnGuideChangeEvent(int newStep);
    // A decoration placed for the first time: its NewEventAppear row runs at once, if a fish is free.
    void OnBenaviorNewEvent(const std::vector<std::any>& obj);
    // {bool}: the master switch.
    void OnBehavior(const std::vector<std::any>& obj);

    // A running behaviour subscribes its Stop here while it runs.
    engine::Event<> behaviorStopEvent;

    int state() const { return mState; }
    int curPos() const { return mCurPos; }
    float startTimer() const { return mStartTimer; }
    BehaviorBase* behavior() const { return mBehavior; }
    const std::vector<BehaviorInfo>& rows() const { return mBehaviorInfoList; }
    bool isOpenBehavior = true;

protected:
    void Update() override;

private:
    engine::Task<> ExitCenter(int stateType);
    void ToPrepareNextBehvior();
    void ToStartBehavior(const std::vector<std::any>& param);
    bool Qualifies(const BehaviorInfo& row) const;

    float mTimer = 0;
    float mStartTimer = 3;
    int mState = State::wait;
    BehaviorBase* mBehavior = nullptr;
    int mCurPos = -1;
    std::vector<BehaviorInfo> mBehaviorInfoList;
    std::optional<int> mRowsStep;
    std::optional<float> mDropX;
    // The top bar was off its home tab: the behaviour it ended is replaced when it comes back.
    bool mOffHome = false;
    engine::ListenerToken mGuideToken, mNewEventToken, mBehaviorToken;
};
