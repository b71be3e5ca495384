#pragma once
// The shoal's director. Until the fish behaviours are built, the least the screens and the
// fish need of it: the state switch through which the whole shoal swims into the tank, out
// of it, and across behind the cards during a deal. Behaviour rows are not run yet.
#include "engine/Task.h"
#include "framework/Singleton.h"

class BehaviorManager : public Singleton<BehaviorManager> {
public:
    struct State {
        static constexpr int wait = 0, prepare = 1, running = 2, completed = 3, stop = 6, enterCenter = 7,
                             exitCenter = 8, eatFood = 9, again = 10, prepareOtherBehavior = 11;
    };
    static constexpr const char* kExitTag = "BehaviorManager.ExitCenter";

    // Start-up step 10: waits.
    engine::Task<bool> Init() override;
    // The state switch. With no fish in the tank every request becomes wait. stateType matters
    // only for exitCenter: 1 sends the fish across behind the cards 1.5 s after they left.
    void SetState(int state, int stateType);
    int state() const { return mState; }

private:
    engine::Task<> ExitCenter(int stateType);
    int mState = State::wait;
};
