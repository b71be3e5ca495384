#include "aquarium/BehaviorManager.h"

#include "aquarium/FishBase.h"
#include "aquarium/FishMoveRule.h"
#include "engine/TimedTasks.h"
#include "framework/ScheduleManager.h"

namespace {
ScheduleManager::ScheduleUpdateHandler CheckAreaHandler() {
    return ScheduleManager::ScheduleUpdateHandler(FishMoveRuleManager::Instance(),
                                                  &FishMoveRuleManager::CheckArea);
}

// Every fish of the tank to a state, walking a copy: a state change may end a fish.
void SetAll(eFishState state) {
    std::vector<int> uids;
    for (auto& [uid, fish] : FishBase::fishDict) uids.push_back(uid);
    for (int uid : uids)
        if (auto it = FishBase::fishDict.find(uid); it != FishBase::fishDict.end())
            it->second->SetState(state);
}
}  // namespace

engine::Task<bool> BehaviorManager::Init() {
    SetState(State::wait, 0);
    co_return true;
}

void BehaviorManager::SetState(int state, int stateType) {
    if (FishBase::fishDict.empty()) {
        mState = State::wait;
        return;
    }
    mState = state;
    auto* schedule = ScheduleManager::Instance();
    switch (state) {
        case State::completed:
            SetState(State::prepare, 0);
            break;
        case State::enterCenter:
            // A crossing that was about to start would pull the fish away again.
            engine::TimedTasks::Stop(kExitTag);
            FishMoveRuleManager::Instance()->StopGamingMove();
            SetAll(eFishState::enter);
            if (schedule) {
                schedule->Off(CheckAreaHandler());
                schedule->On(2, CheckAreaHandler(), ScheduleManager::kForever);
            }
            break;
        case State::exitCenter:
            engine::TimedTasks::Stop(kExitTag);
            engine::TimedTasks::Run(ExitCenter(stateType), kExitTag, this);
            break;
        case State::again:
            mState = State::prepare;
            break;
        default:
            break;
    }
}

engine::Task<> BehaviorManager::ExitCenter(int stateType) {
    SetAll(eFishState::exit);
    if (auto* schedule = ScheduleManager::Instance()) schedule->Off(CheckAreaHandler());
    if (stateType == 1) {
        co_await engine::WaitSeconds(1.5);
        FishMoveRuleManager::Instance()->StartGamingMove();
    } else {
        FishMoveRuleManager::Instance()->StopGamingMove();
    }
}
