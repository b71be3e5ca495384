#pragma once
// Coroutines for multi-frame flows. A Task starts at once on the main thread, runs
// synchronously to its first wait, and from then on is resumed only by the main loop
// (the Coroutines and EndOfFrame phases of Engine::StepFrame). A task answers a value
// or fails with an exception; a failure nobody awaits is written to the log.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace engine {

// Thrown from co_await on a task that was stopped or whose owner died.
class TaskCancelled : public std::runtime_error {
public:
    TaskCancelled() : std::runtime_error("the task was stopped") {}
};

namespace detail {

// What the scheduler, awaiters and Task handles share about one coroutine. It outlives
// the coroutine frame, which is destroyed as soon as the coroutine ends or is stopped.
struct TaskState : std::enable_shared_from_this<TaskState> {
    std::coroutine_handle<> frame;  // null once finished or cancelled
    std::exception_ptr error;
    bool done = false;
    bool cancelled = false;
    bool observed = false;   // someone read the outcome (co_await or Result)
    bool hasHandle = false;  // a Task object still refers to this state
    bool running = false;    // executing right now (between a resume and the next wait)
    bool stopRequested = false;
    bool bound = false;
    std::weak_ptr<bool> owner;
    std::vector<std::shared_ptr<TaskState>> continuations;  // tasks awaiting this one

    bool OwnerDead() const {
        if (!bound) return false;
        auto alive = owner.lock();
        return !alive || !*alive;
    }
};
using StatePtr = std::shared_ptr<TaskState>;

// Resumes a suspended task now (main loop only); a task that was stopped or whose
// owner died is cancelled instead.
void Resume(StatePtr state);
// Resumes the task in the next Coroutines phase (this frame's when it has not run yet).
// Safe to call from any thread.
void Wake(StatePtr state);
// Stops a task: at once when it is suspended, at its next wait when it is running.
void Stop(const StatePtr& state);
// Called by every awaiter as its task suspends.
void OnSuspend(const StatePtr& state);
// Called from the final suspend point: destroys the frame and resumes the awaiting tasks.
void Finish(StatePtr state);
void RegisterLive(TaskState* state);
void LogUnobserved(const TaskState& state);

// Waits parked with the scheduler until a frame, a time or a condition comes.
enum class WaitKind { NextFrame, Seconds, UnscaledSeconds, Until, EndOfFrame };
void Park(WaitKind kind, double seconds, std::function<bool()> condition, StatePtr state);

template <class T>
struct TaskValueState : TaskState {
    std::optional<T> value;
};
template <>
struct TaskValueState<void> : TaskState {};

template <class P>
StatePtr StateOf(std::coroutine_handle<P> h) {
    return h.promise().state;
}

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        Finish(h.promise().state);  // destroys the frame: nothing here may touch it afterwards
    }
    void await_resume() const noexcept {}
};

template <class T>
struct PromiseBase {
    std::shared_ptr<TaskValueState<T>> state = std::make_shared<TaskValueState<T>>();

    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }
};

template <class T>
struct Promise;

}  // namespace detail

// A step routine or asynchronous operation answering T. Move-only; dropping the Task
// does not stop the coroutine (it runs on, fire-and-forget).
template <class T = void>
class Task {
public:
    using promise_type = detail::Promise<T>;
    using State = detail::TaskValueState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : mState(std::move(state)) {
        if (mState) mState->hasHandle = true;
    }
    Task(Task&& o) noexcept : mState(std::exchange(o.mState, nullptr)) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Release();
            mState = std::exchange(o.mState, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool valid() const { return mState != nullptr; }
    bool IsDone() const { return !mState || mState->done; }
    bool IsFaulted() const { return mState && mState->done && mState->error && !mState->cancelled; }
    bool IsCancelled() const { return mState && mState->cancelled; }

    // Stops the routine when its owner dies: it does not resume again and its frame is freed.
    Task& BindTo(const Object* owner) {
        if (mState && owner) {
            mState->bound = true;
            mState->owner = owner->AliveToken();
            if (!mState->done && mState->OwnerDead() && !mState->running) detail::Stop(mState);
        }
        return *this;
    }
    // Stops the routine (see TaskCancelled).
    void Stop() {
        if (mState) detail::Stop(mState);
    }
    // The outcome of a finished task; rethrows its error. Throws std::logic_error while running.
    decltype(auto) Result() {
        if (!mState || !mState->done) throw std::logic_error("the task has not finished");
        mState->observed = true;
        if (mState->error) std::rethrow_exception(mState->error);
        if constexpr (!std::is_void_v<T>) return (*mState->value);
    }
    // A shared reference for schedulers that must stop the task after dropping it.
    detail::StatePtr Control() const { return mState; }

    template <bool Move>
    struct Awaiter {
        std::shared_ptr<State> s;
        bool await_ready() const noexcept { return !s || s->done; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) {
            auto waiting = detail::StateOf(h);
            s->continuations.push_back(waiting);
            detail::OnSuspend(waiting);
        }
        T await_resume() {
            if (!s) throw std::logic_error("awaiting an empty task");
            s->observed = true;
            if (s->error) std::rethrow_exception(s->error);
            if constexpr (!std::is_void_v<T>) {
                if constexpr (Move)
                    return std::move(*s->value);
                else
                    return *s->value;
            }
        }
    };
    Awaiter<false> operator co_await() & { return {mState}; }
    Awaiter<true> operator co_await() && { return {mState}; }

private:
    void Release() {
        if (!mState) return;
        mState->hasHandle = false;
        if (mState->done && mState->error && !mState->observed) detail::LogUnobserved(*mState);
        mState.reset();
    }
    std::shared_ptr<State> mState;
};

namespace detail {

template <class T>
struct Promise : PromiseBase<T> {
    Task<T> get_return_object() {
        this->state->frame = std::coroutine_handle<Promise>::from_promise(*this);
        this->state->running = true;
        RegisterLive(this->state.get());
        return Task<T>(this->state);
    }
    template <class U>
    void return_value(U&& v) {
        this->state->value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase<void> {
    Task<void> get_return_object() {
        state->frame = std::coroutine_handle<Promise>::from_promise(*this);
        state->running = true;
        RegisterLive(state.get());
        return Task<void>(state);
    }
    void return_void() {}
};

struct ParkAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const { return kind == WaitKind::Until && condition && condition(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto s = StateOf(h);
        OnSuspend(s);
        Park(kind, seconds, std::move(condition), std::move(s));
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Waits for this many seconds of scaled engine time; resumes in a later frame, never the
// one the wait began in.
inline detail::ParkAwaiter WaitSeconds(double seconds) {
    return {detail::WaitKind::Seconds, seconds, {}};
}
// The same on the unscaled clock (ignores Time::timeScale).
inline detail::ParkAwaiter WaitUnscaledSeconds(double seconds) {
    return {detail::WaitKind::UnscaledSeconds, seconds, {}};
}
// Resumes in the next frame's Coroutines phase.
inline detail::ParkAwaiter NextFrame() {
    return {detail::WaitKind::NextFrame, 0, {}};
}
// Resumes in this frame's EndOfFrame phase (the next frame's when already past it).
inline detail::ParkAwaiter EndOfFrame() {
    return {detail::WaitKind::EndOfFrame, 0, {}};
}
// Goes on at once when the condition holds, else checks it once per frame.
inline detail::ParkAwaiter WaitUntil(std::function<bool()> condition) {
    return {detail::WaitKind::Until, 0, std::move(condition)};
}

// An outcome that another module delivers later (a load, a web answer). Copies share one
// outcome. Any number of tasks may await it; they resume in the next Coroutines phase.
// SetResult and SetError may be called from any thread; the first outcome wins.
template <class T = void>
class Completion {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    struct Shared {
        std::mutex lock;
        bool done = false;
        std::optional<Stored> value;
        std::exception_ptr error;
        std::vector<detail::StatePtr> waiters;
    };

public:
    Completion() : mShared(std::make_shared<Shared>()) {}

    template <class U = T>
    requires(!std::is_void_v<U>) bool SetResult(U value) {
        return Deliver([&](Shared& s) { s.value.emplace(std::move(value)); });
    }
    template <class U = T>
    requires std::is_void_v<U>
    bool SetResult() {
        return Deliver([](Shared& s) { s.value.emplace(true); });
    }
    bool SetError(std::exception_ptr error) {
        return Deliver([&](Shared& s) { s.error = std::move(error); });
    }
    bool SetError(const std::string& message) {
        return SetError(std::make_exception_ptr(std::runtime_error(message)));
    }

    bool IsDone() const {
        std::lock_guard guard(mShared->lock);
        return mShared->done;
    }

    struct Awaiter {
        std::shared_ptr<Shared> s;
        bool await_ready() const {
            std::lock_guard guard(s->lock);
            return s->done;
        }
        template <class P>
        bool await_suspend(std::coroutine_handle<P> h) {
            auto waiting = detail::StateOf(h);
            std::lock_guard guard(s->lock);
            if (s->done) return false;  // delivered meanwhile on another thread
            s->waiters.push_back(waiting);
            detail::OnSuspend(waiting);
            return true;
        }
        T await_resume() const {
            std::lock_guard guard(s->lock);
            if (s->error) std::rethrow_exception(s->error);
            if constexpr (!std::is_void_v<T>) return *s->value;
        }
    };
    Awaiter operator co_await() const { return {mShared}; }

private:
    template <class F>
    bool Deliver(F&& set) {
        std::vector<detail::StatePtr> waiters;
        {
            std::lock_guard guard(mShared->lock);
            if (mShared->done) return false;
            set(*mShared);
            mShared->done = true;
            waiters.swap(mShared->waiters);
        }
        for (auto& w : waiters) detail::Wake(std::move(w));
        return true;
    }
    std::shared_ptr<Shared> mShared;
};

namespace detail {
template <class T>
Task<void> Settle(Task<T> task) {
    co_await std::move(task);
}
}  // namespace detail

// Awaits every task; when all have ended, answers their values in order, or fails with
// the first failure in list order (the others are still awaited, so nothing is lost).
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::exception_ptr first;
    std::vector<T> values;
    values.reserve(tasks.size());
    for (auto& t : tasks) {
        try {
            values.push_back(co_await std::move(t));
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    co_return values;
}

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            co_await std::move(t);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

// Tasks of any answer types; the answers are dropped.
template <class... Ts>
requires(sizeof...(Ts) >= 1) Task<void> WhenAll(Task<Ts>... tasks) {
    std::vector<Task<void>> all;
    (all.push_back(detail::Settle(std::move(tasks))), ...);
    return WhenAll(std::move(all));
}

// The coroutine scheduler the main loop drives.
class Flows {
public:
    // Coroutines phase: delivered completions, then due waits in the order they began.
    static void StepCoroutines();
    // EndOfFrame phase: the tasks waiting for the end of this frame.
    static void StepEndOfFrame();
    // Destroys every suspended coroutine without resuming it (shutdown and tests).
    static void Reset();
    // Coroutines alive right now (running or suspended).
    static size_t LiveCount();
    // Stops every coroutine bound to one of these liveness tokens (sorted): a suspended one at
    // once, a running one at its next wait. Answers how many it stopped.
    static int StopBoundTo(const std::vector<const bool*>& owners);
    // Unscaled seconds from this frame until a parked wait or a delivered outcome needs a
    // Coroutines phase: 0 for NextFrame, WaitUntil, EndOfFrame and delivered outcomes;
    // infinity when nothing is parked (or only scaled waits while time stands still).
    static double SecondsUntilDue();
};

}  // namespace engine
