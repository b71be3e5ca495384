/*
 * Runs suspended coroutines from the main loop. A waiting task is parked in a list, or queued as
 * woken once an outcome is delivered; StepCoroutines and StepEndOfFrame take them out and call
 * Resume, which cancels a stopped or orphaned task instead of running it. Finish and Cancel end a
 * task, and both mark its state done before destroying the frame. The woken queue has a lock
 * because any thread may add to it; the other lists have none and belong to the main thread.
 */
#include "engine/Task.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace detail {
namespace {

struct Parked {
    WaitKind kind;
    double due;
    int64_t frame;  // the frame the wait began in (EndOfFrame: the first frame it may resume in)
    std::function<bool()> condition;
    StatePtr state;
};

struct Scheduler {
    std::vector<Parked> waiting;
    std::vector<Parked> endOfFrame;
    int64_t endOfFrameRan = -1;  // the last frame whose EndOfFrame phase started
    std::mutex wakeLock;
    std::vector<StatePtr> woken;
    // Raw pointers: Finish and Cancel take a state out before destroying the frame whose promise
    // keeps it alive.
    std::unordered_set<TaskState*> live;
};

// Never deleted, so code that runs during static destruction can still reach it.
Scheduler& Sched() {
    static Scheduler* scheduler = new Scheduler();
    return *scheduler;
}

// Float frame times add up to a hair under the whole second; a wait of 1 s at 60 fps
// must still end on frame 60.
constexpr double kTimeSlack = 1e-5;

void Cancel(const StatePtr& s, bool resumeAwaiting) {
    if (s->done) return;
    auto frame = s->frame;
    // Done and detached first: destroying the frame runs the destructors of the coroutine's
    // locals, and a call from them back into Stop or Resume must return early.
    s->frame = {};
    s->done = true;
    s->cancelled = true;
    s->running = false;
    s->error = std::make_exception_ptr(TaskCancelled());
    Sched().live.erase(s.get());
    auto awaiting = std::move(s->continuations);
    s->continuations.clear();
    if (frame) frame.destroy();
    if (resumeAwaiting)
        for (auto& c : awaiting) Resume(c);
}

bool Ready(const Parked& p) {
    const int64_t frame = Time::frameCount();
    switch (p.kind) {
        case WaitKind::NextFrame:
            return frame > p.frame;
        case WaitKind::Seconds:
            // Due 3.0 is met at 2.999995, as the slack makes it 3.000005; the frame test holds
            // even a zero wait to a later frame.
            return frame > p.frame && Time::time() + kTimeSlack >= p.due;
        case WaitKind::UnscaledSeconds:
            return frame > p.frame && Time::unscaledTime() + kTimeSlack >= p.due;
        case WaitKind::Until:
            return p.condition();
        case WaitKind::EndOfFrame:
            return frame >= p.frame;
    }
    return true;
}

void DrainWoken() {
    for (;;) {
        std::vector<StatePtr> batch;
        {
            std::lock_guard guard(Sched().wakeLock);
            // Swapped out so that tasks resume without the lock, which Wake takes again; the outer
            // loop then picks up whatever they woke.
            batch.swap(Sched().woken);
        }
        if (batch.empty()) return;
        for (auto& s : batch) Resume(std::move(s));
    }
}

// Resumes the due entries of a list in the order they were parked; entries parked while
// this runs wait for the next pass.
void StepList(std::vector<Parked>& list) {
    std::vector<Parked> current;
    // A resumed task may park into list, so the loop walks a separate vector.
    current.swap(list);
    std::vector<Parked> kept;
    kept.reserve(current.size());
    for (auto& p : current) {
        // A task stopped while parked leaves its entry behind; it is dropped here.
        if (p.state->done) continue;
        // Counts as ready so that Resume cancels it, without calling a condition that may use the
        // dead owner.
        bool ready = p.state->stopRequested || p.state->OwnerDead();
        if (!ready) {
            try {
                ready = Ready(p);
            } catch (const std::exception& e) {
                Log::Error(std::string("flows: a wait condition failed: ") + e.what());
                Cancel(p.state, true);
                continue;
            }
        }
        if (ready)
            Resume(p.state);
        else
            kept.push_back(std::move(p));
    }
    // Older waits stay ahead: with A, B, C parked and B parking again, the list becomes A, C, B.
    for (auto& p : list) kept.push_back(std::move(p));
    list.swap(kept);
}

}  // namespace

void Resume(StatePtr s) {
    if (!s || s->done || !s->frame || s->running) return;
    if (s->stopRequested || s->OwnerDead()) {
        Cancel(s, true);
        return;
    }
    s->running = true;
    s->frame.resume();
}

void Wake(StatePtr state) {
    {
        std::lock_guard guard(Sched().wakeLock);
        Sched().woken.push_back(std::move(state));
    }
    Engine::WakeFromAnyThread();  // an outcome delivered by a worker ends the main loop's rest
}

void Stop(const StatePtr& s) {
    if (!s || s->done) return;
    if (s->running) {
        s->stopRequested = true;  // honoured at its next wait
        return;
    }
    Cancel(s, true);
}

void OnSuspend(const StatePtr& s) {
    s->running = false;
    // Queued, not cancelled here: the awaiter calling this lives in the frame that Cancel would
    // destroy.
    if (s->stopRequested || s->OwnerDead()) Wake(s);
}

void Finish(StatePtr s) {
    auto frame = s->frame;
    s->frame = {};
    s->done = true;
    s->running = false;
    Sched().live.erase(s.get());
    auto awaiting = std::move(s->continuations);
    s->continuations.clear();
    frame.destroy();
    for (auto& c : awaiting) Resume(c);
    // Checked after the awaiting tasks ran, since they mark the error observed; with a Task still
    // held, its release does this check.
    if (s->error && !s->observed && !s->hasHandle) LogUnobserved(*s);
}

void RegisterLive(TaskState* state) {
    Sched().live.insert(state);
}

void LogUnobserved(const TaskState& state) {
    const_cast<TaskState&>(state).observed = true;  // once
    try {
        std::rethrow_exception(state.error);
    } catch (const TaskCancelled&) {
        // a stop is not a failure
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled error in a task: ") + e.what());
    } catch (...) {
        Log::Error("Unhandled error in a task: unknown error");
    }
}

void Park(WaitKind kind, double seconds, std::function<bool()> condition, StatePtr state) {
    auto& sched = Sched();
    const int64_t frame = Time::frameCount();
    if (kind == WaitKind::EndOfFrame) {
        // In frame 10 this gives 10 before the phase has started and 11 from its start on, so a
        // task parking again inside the phase waits a frame.
        const int64_t first = sched.endOfFrameRan >= frame ? frame + 1 : frame;
        sched.endOfFrame.push_back({kind, 0, first, nullptr, std::move(state)});
        return;
    }
    double due = 0;
    if (kind == WaitKind::Seconds) due = Time::time() + seconds;
    if (kind == WaitKind::UnscaledSeconds) due = Time::unscaledTime() + seconds;
    sched.waiting.push_back({kind, due, frame, std::move(condition), std::move(state)});
}

}  // namespace detail

void Flows::StepCoroutines() {
    detail::DrainWoken();
    detail::StepList(detail::Sched().waiting);
    // Outcomes delivered by the tasks just resumed are handled in this same phase.
    detail::DrainWoken();
}

void Flows::StepEndOfFrame() {
    auto& sched = detail::Sched();
    sched.endOfFrameRan = Time::frameCount();
    detail::StepList(sched.endOfFrame);
    detail::DrainWoken();
}

void Flows::Reset() {
    auto& sched = detail::Sched();
    sched.waiting.clear();
    sched.endOfFrame.clear();
    sched.endOfFrameRan = -1;
    {
        std::lock_guard guard(sched.wakeLock);
        sched.woken.clear();
    }
    // A copy, because Cancel erases from live; the count test below skips a state that an earlier
    // frame's destruction already ended.
    std::vector<detail::TaskState*> live(sched.live.begin(), sched.live.end());
    for (auto* s : live) s->continuations.clear();
    for (auto* s : live) {
        if (!sched.live.count(s)) continue;
        detail::Cancel(s->shared_from_this(), false);
    }
    sched.live.clear();
}

int Flows::StopBoundTo(const std::vector<const bool*>& owners) {
    // Collected before stopping, as Stop erases from the set being walked.
    std::vector<detail::StatePtr> hit;
    for (detail::TaskState* s : detail::Sched().live) {
        if (!s->bound || s->done) continue;
        auto owner = s->owner.lock();
        if (owner && std::binary_search(owners.begin(), owners.end(), owner.get()))
            if (auto state = s->weak_from_this().lock()) hit.push_back(std::move(state));
    }
    for (auto& s : hit) detail::Stop(s);
    return static_cast<int>(hit.size());
}

size_t Flows::LiveCount() {
    return detail::Sched().live.size();
}

double Flows::SecondsUntilDue() {
    auto& sched = detail::Sched();
    {
        std::lock_guard guard(sched.wakeLock);
        if (!sched.woken.empty()) return 0;
    }
    if (!sched.endOfFrame.empty()) return 0;
    double due = std::numeric_limits<double>::infinity();
    for (const auto& p : sched.waiting) {
        if (p.state->done) continue;
        if (p.state->stopRequested || p.state->OwnerDead()) return 0;
        switch (p.kind) {
            case detail::WaitKind::Seconds:
                // Scaled time left becomes unscaled: 1 s at scale 0.5 is 2 s.
                if (Time::timeScale() > 0) due = std::min(due, (p.due - Time::time()) / Time::timeScale());
                break;
            case detail::WaitKind::UnscaledSeconds:
                due = std::min(due, p.due - Time::unscaledTime());
                break;
            default:
                return 0;
        }
    }
    return std::max(0.0, due);
}

}  // namespace engine
