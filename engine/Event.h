#pragma once
// The engine's one kind of listener list: a control's click or change, an application notice
// (pause, quit, low memory), a record's change. Listeners run in order: lower order first,
// equal orders in the order added. A raise runs the listeners present when it began; one added
// meanwhile first hears the next raise, one removed meanwhile is not called.
//
//   button->onClick.AddListener([] { ... });         // for as long as the button lives
//   mToken = Application::pauseNotice().Add(fn);    // until mToken is reset or destroyed
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Removes its listener when destroyed or reset. Movable, not copyable; safe to outlive
// the list it came from.
class ListenerToken {
public:
    ListenerToken() = default;
    explicit ListenerToken(std::function<void()> remove) : mRemove(std::move(remove)) {}
    ListenerToken(ListenerToken&& o) noexcept : mRemove(std::exchange(o.mRemove, nullptr)) {}
    ListenerToken& operator=(ListenerToken&& o) noexcept {
        if (this != &o) {
            Reset();
            mRemove = std::exchange(o.mRemove, nullptr);
        }
        return *this;
    }
    ListenerToken(const ListenerToken&) = delete;
    ListenerToken& operator=(const ListenerToken&) = delete;
    ~ListenerToken() { Reset(); }

    void Reset() {
        if (auto remove = std::exchange(mRemove, nullptr)) remove();
    }
    bool active() const { return mRemove != nullptr; }

private:
    std::function<void()> mRemove;
};

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A listener until the token goes.
    [[nodiscard]] ListenerToken Add(Listener fn, int order = 0) {
        const uint64_t id = Insert(std::move(fn), order);
        std::weak_ptr<State> weak = mState;
        return ListenerToken([weak, id] {
            if (auto state = weak.lock()) Remove(*state, id);
        });
    }
    // A listener for as long as the list lives (a control's own callbacks).
    void AddListener(Listener fn) { Insert(std::move(fn), 0); }
    void RemoveAllListeners() {
        for (auto& e : mState->listeners) e.fn = nullptr;
        Compact(*mState);
    }

    void Raise(Args... args) {
        auto state = mState;  // a listener may destroy the list's owner
        ++state->raising;
        std::vector<std::pair<uint64_t, Listener>> snapshot;
        snapshot.reserve(state->listeners.size());
        for (const auto& e : state->listeners)
            if (e.fn) snapshot.emplace_back(e.id, e.fn);
        for (auto& [id, fn] : snapshot)
            if (IsLive(*state, id)) fn(args...);
        --state->raising;
        Compact(*state);
    }

    size_t listenerCount() const {
        return static_cast<size_t>(std::count_if(mState->listeners.begin(), mState->listeners.end(),
                                                 [](const Entry& e) { return e.fn != nullptr; }));
    }

private:
    struct Entry {
        uint64_t id;
        int order;
        Listener fn;
    };
    struct State {
        std::vector<Entry> listeners;
        uint64_t nextId = 1;
        int raising = 0;
    };
    uint64_t Insert(Listener fn, int order) {
        const uint64_t id = mState->nextId++;
        auto& list = mState->listeners;
        auto at = std::upper_bound(list.begin(), list.end(), order,
                                   [](int o, const Entry& e) { return o < e.order; });
        list.insert(at, Entry{id, order, std::move(fn)});
        return id;
    }
    static void Remove(State& state, uint64_t id) {
        for (auto& e : state.listeners)
            if (e.id == id) e.fn = nullptr;
        Compact(state);
    }
    static void Compact(State& state) {
        if (state.raising == 0) std::erase_if(state.listeners, [](const Entry& e) { return !e.fn; });
    }
    static bool IsLive(const State& state, uint64_t id) {
        for (const auto& e : state.listeners)
            if (e.id == id) return e.fn != nullptr;
        return false;
    }
    std::shared_ptr<State> mState = std::make_shared<State>();
};

}  // namespace engine
