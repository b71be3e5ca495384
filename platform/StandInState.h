#pragma once
// The state of one stand-in service: made on first use, and put back to new by
// ResetStandInsForTest.
#include "platform/Later.h"

namespace platform {

template <class State>
State& StandInState() {
    static State* state = [] {
        RegisterStandInReset([] { StandInState<State>() = State(); });
        return new State();
    }();
    return *state;
}

}  // namespace platform
