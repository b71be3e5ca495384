/*
 * Runs the rotation of fish behaviours as a state machine that Update advances once per frame.
 * SetState is the common entry: prepare picks the next qualifying row, Update counts up to that
 * row's start time, and ToStartBehavior creates the behaviour and hands it the row. Stop raises
 * the event that ends a running behaviour, and a completed request leads straight back to prepare.
 * Moves of the whole shoal and feedings pass through the same switch, so they share mState with
 * the rotation. A new decoration cuts in from its listener and leaves the rotation's place
 * untouched.
 */
#include "aquarium/BehaviorManager.h"

#include <algorithm>
#include <utility>

#include "aquarium/BehaviorBase.h"
#include "aquarium/FishBase.h"
#include "aquarium/FishFoodBase.h"
#include "aquarium/FishMoveRule.h"
#include "aquarium/GameController.h"
#include "data/DataManager.h"
#include "data/GuideManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "framework/EventManager.h"
#include "framework/PoolManager.h"
#include "framework/ScheduleManager.h"

namespace {
// On and Off both take their handler from here, so the two name the same object and method.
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

// With no isMainWnd service attached the tab counts as home, so the rotation still runs.
bool OnHomeTab() {
    return !AquariumSeam::Has<&AquariumServices::isMainWnd>() ||
           AquariumSeam::Call<&AquariumServices::isMainWnd>();
}
}  // namespace

engine::Task<bool> BehaviorManager::Init() {
    if (isOpenBehavior) {
        // Once per run: a second registration would hear every event twice.
        if (auto* guide = GuideManager::Peek())
            mGuideToken = guide->guideChangeEvent.Add([this](int step) { OnGuideChangeEvent(step); });
        auto& channel = EventManager<eEventType>::instance();
        mNewEventToken = channel.AddListener(
            eEventType::newEvent, [this](const std::vector<std::any>& o) { OnBenaviorNewEvent(o); });
        mBehaviorToken = channel.AddListener(eEventType::behavior,
                                             [this](const std::vector<std::any>& o) { OnBehavior(o); });
        // Forgetting the remembered step matters: GetBehaviorInfoByGuideStep returns early for a
        // step it already holds, which would leave the list just cleared empty.
        mBehaviorInfoList.clear();
        mRowsStep.reset();
        auto* guide = GuideManager::Peek();
        GetBehaviorInfoByGuideStep(guide ? guide->GetCurStep() : GuideManager::Step::End);
        SetState(State::wait, 0);
    }
    co_return true;
}

// Leaves mState alone. After a stop off the home tab the state is therefore still running with no
// behaviour, which is the pair Update looks for on return.
void BehaviorManager::Stop() {
    behaviorStopEvent.Raise();
    mTimer = 0;
    mBehavior = nullptr;
}

void BehaviorManager::SetState(int state, int stateType) {
    if (FishBase::fishDict.empty()) {
        mState = State::wait;
        Stop();
        return;
    }
    // Stored before the switch, because several cases request another state or overwrite this one,
    // and the later value has to win.
    mState = state;
    auto* schedule = ScheduleManager::Instance();
    switch (state) {
        case State::prepare:
            Stop();
            ToPrepareNextBehvior();
            break;
        case State::completed:
            Stop();
            // The nested request leaves the state at prepare, or at wait when no row qualifies.
            SetState(State::prepare, 0);
            break;
        case State::stop:
            Stop();
            break;
        case State::enterCenter:
            Stop();
            // A crossing that was about to start would pull the fish away again.
            engine::TimedTasks::Stop(kExitTag);
            FishMoveRuleManager::Instance()->StopGamingMove();
            SetAll(eFishState::enter);
            if (schedule) {
                // Off comes before On so that entering the centre twice in a row does not leave
                // the check registered twice.
                schedule->Off(CheckAreaHandler());
                schedule->On(2, CheckAreaHandler(), ScheduleManager::kForever);
            }
            break;
        case State::exitCenter:
            Stop();
            // Drops a crossing still in its delay, so two exits in quick succession do not both
            // run to the end.
            engine::TimedTasks::Stop(kExitTag);
            engine::TimedTasks::Run(ExitCenter(stateType), kExitTag, this);
            break;
        case State::eatFood: {
            // Not awaited, and no stop: a behaviour that runs goes on.
            engine::Task<void> drop = FishFoodBase::CreateInstance(std::exchange(mDropX, std::nullopt));
            break;
        }
        case State::again:
            // The row and its start time stay as they were and only the countdown repeats: a row
            // with start time 5 is tried again about 5 seconds later.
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

void BehaviorManager::AddNewFish() {
    if (mState == State::wait) SetState(State::prepare, 0);
}

void BehaviorManager::EatFood() {
    engine::Task<void> drop = FishFoodBase::CreateInstance();
}

void BehaviorManager::FeedAt(float x) {
    mDropX = x;
    SetState(State::eatFood, 0);
    // With an empty tank SetState returns before the food case reads the position; without this
    // reset the old x would carry over to a later feeding.
    mDropX.reset();
}

void BehaviorManager::Update() {
    GameController* gc = GameController::Peek();
    // During a game the countdown is frozen, not reset, and goes on from the same value
    // afterwards.
    if (!isOpenBehavior || (gc && gc->IsGaming)) return;
    if (!OnHomeTab()) {
        Stop();
        mOffHome = true;
        return;
    }
    if (std::exchange(mOffHome, false) && mState == State::running && !mBehavior) {
        // The behaviour that ran was ended off the home tab; the rotation goes on.
        SetState(State::prepare, 0);
    }
    if (mState != State::prepare) return;
    // The test comes before the addition. With a start time of 3 and frames of 0.5 s, six frames
    // bring the timer to 3 and the seventh starts the behaviour.
    if (mTimer >= mStartTimer) {
        mTimer = 0;
        ToStartBehavior({});
    }
    mTimer += engine::Time::deltaTime();
}

// Counts all fish in the tank, busy ones included; whether enough are free is checked only when
// the start time is up.
bool BehaviorManager::Qualifies(const BehaviorInfo& row) const {
    return row.type != BehaviorInfo::BehaviorType::NewEventAppear && row.isOnce == 0 && row.playable &&
           static_cast<int>(FishBase::fishDict.size()) >= row.fishCount;
}

void BehaviorManager::ToPrepareNextBehvior() {
    const int count = static_cast<int>(mBehaviorInfoList.size());
    mCurPos += 1;
    if (mCurPos >= count) mCurPos = 0;
    mTimer = 0;
    int winner = -1;
    // Two passes make the search wrap round. With four rows and the last one at 2, the order is 3,
    // 0, 1, 2, so the previous row repeats only if no other qualifies.
    for (int i = mCurPos; i < count && winner < 0; ++i)
        if (Qualifies(mBehaviorInfoList[i])) winner = i;
    for (int i = 0; i < mCurPos && winner < 0; ++i)
        if (Qualifies(mBehaviorInfoList[i])) winner = i;
    if (winner >= 0) {
        mCurPos = winner;
        mStartTimer = mBehaviorInfoList[winner].startTime;
        return;
    }
    engine::Log::Info("no current task ");
    mStartTimer = 3;
    SetState(State::wait, 0);
}

void BehaviorManager::ToStartBehavior(const std::vector<std::any>& param) {
    // A guide step that changes during the countdown sets mCurPos to -1, and fish may have gone
    // since the row was picked, so both are checked again.
    if (mBehaviorInfoList.empty() || mCurPos < 0 || mCurPos >= static_cast<int>(mBehaviorInfoList.size()) ||
        static_cast<int>(FishBase::fishDict.size()) < mBehaviorInfoList[mCurPos].fishCount) {
        mState = State::wait;
        return;
    }
    const BehaviorInfo& row = mBehaviorInfoList[mCurPos];
    const auto free = ChooseFish();
    if (free.empty() || static_cast<int>(free.size()) < row.fishCount) {
        SetState(State::again, 0);
        return;
    }
    BehaviorBase* behavior = CreateInstance(row);
    if (!behavior) return;  // a kind outside the five: tried again after the start time
    // Set before Init, so that a state requested from within Init is not overwritten afterwards.
    mBehavior = behavior;
    mState = State::running;
    behavior->Init(row, param);
}

std::vector<FishBase*> BehaviorManager::ChooseFish() const {
    std::vector<FishBase*> free;
    for (auto& [uid, fish] : FishBase::fishDict)
        if (fish->State() == eFishState::wander) free.push_back(fish);
    // The stable sort keeps fish of equal depth in their dictionary order.
    std::stable_sort(free.begin(), free.end(),
                     [](FishBase* a, FishBase* b) { return a->position().z < b->position().z; });
    return free;
}

BehaviorBase* BehaviorManager::CreateInstance(const BehaviorInfo& info) {
    // Without a pool manager, or with nothing pooled for this kind, a new object is made below.
    if (auto* pools = PoolManager::Peek())
        if (auto* pooled = dynamic_cast<BehaviorBase*>(pools->Get(PoolType::behavior, info.type)))
            return pooled;
    using T = BehaviorInfo::BehaviorType;
    if (info.type == T::TalkMySelf) return Thing::Create<BehaviorTalkMySelf>();
    if (info.type == T::Chat) return Thing::Create<BehaviorChat>();
    if (info.type == T::EventName1) return Thing::Create<BehaviorEvent1>();
    if (info.type == T::TouchBubble) return Thing::Create<BehaviorTouchBubble>();
    if (info.type == T::NewEventAppear) return Thing::Create<BehaviorNewEvent>();
    return nullptr;
}

void BehaviorManager::GetBehaviorInfoByGuideStep(int step) {
    if (mRowsStep == step) return;
    mRowsStep = step;
    mBehaviorInfoList.clear();
    // The next preparation adds one first, so -1 makes it begin at row 0.
    mCurPos = -1;
    auto* data = DataManager::Peek();
    if (const auto* rows = data ? data->GetBehviorInfoByGuideStep(step) : nullptr)
        for (const BehaviorInfo* row : *rows) mBehaviorInfoList.push_back(*row);
}

void BehaviorManager::OnGuideChangeEvent(int newStep) {
    GetBehaviorInfoByGuideStep(newStep);
}

void BehaviorManager::OnBenaviorNewEvent(const std::vector<std::any>& obj) {
    auto it = std::find_if(mBehaviorInfoList.begin(), mBehaviorInfoList.end(), [](const BehaviorInfo& r) {
        return r.type == BehaviorInfo::BehaviorType::NewEventAppear;
    });
    if (it == mBehaviorInfoList.end()) return;
    if (static_cast<int>(FishBase::fishDict.size()) < it->fishCount) return;
    // Every fish busy (entering, eating, leaving): the decoration goes unlooked-at, and
    // whatever runs goes on.
    if (ChooseFish().empty()) {
        engine::Log::Info("new decoration: no free fish to look at it");
        return;
    }
    // Copied so that the row stays valid through the stop and Init, even if the list is rebuilt
    // meanwhile.
    const BehaviorInfo row = *it;
    const int remembered = mCurPos;
    mCurPos = static_cast<int>(it - mBehaviorInfoList.begin());
    SetState(State::stop, 0);
    BehaviorBase* behavior = CreateInstance(row);
    mBehavior = behavior;
    // The rotation resumes after the remembered row: if that was 2 and the decoration's row is 5,
    // the next search begins at 3.
    mCurPos = remembered;
    mState = State::running;
    if (behavior) behavior->Init(row, obj);
}

void BehaviorManager::OnBehavior(const std::vector<std::any>& obj) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // and such an event is ignored.
    const bool* on = obj.empty() ? nullptr : std::any_cast<bool>(&obj[0]);
    if (!on) return;
    isOpenBehavior = *on;
    SetState(*on ? State::prepare : State::stop, 0);
}
