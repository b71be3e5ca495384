#pragma once
// Application notices (pause, quitting, quit, low memory) and what the game may
// learn of the device. The backend and the developer keys raise the notices.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Removes its listener when destroyed or reset. Movable, not copyable.
class NoticeToken {
public:
    NoticeToken() = default;
    explicit NoticeToken(std::function<void()> remove) : mRemove(std::move(remove)) {}
    NoticeToken(NoticeToken&& o) noexcept : mRemove(std::exchange(o.mRemove, nullptr)) {}
    NoticeToken& operator=(NoticeToken&& o) noexcept {
        if (this != &o) {
            Reset();
            mRemove = std::exchange(o.mRemove, nullptr);
        }
        return *this;
    }
    NoticeToken(const NoticeToken&) = delete;
    NoticeToken& operator=(const NoticeToken&) = delete;
    ~NoticeToken() { Reset(); }

    void Reset() {
        if (auto remove = std::exchange(mRemove, nullptr)) remove();
    }
    bool active() const { return mRemove != nullptr; }

private:
    std::function<void()> mRemove;
};

// A list of listeners. Lower order runs first; equal orders run in the order added.
// Listeners may add or remove listeners while the notice is being raised.
template <class... Args>
class Notice {
public:
    using Listener = std::function<void(Args...)>;

    [[nodiscard]] NoticeToken Add(Listener fn, int order = 0) {
        const uint64_t id = mState->nextId++;
        auto& list = mState->listeners;
        auto at = std::upper_bound(list.begin(), list.end(), order,
                                   [](int o, const Entry& e) { return o < e.order; });
        list.insert(at, Entry{id, order, std::move(fn)});
        std::weak_ptr<State> weak = mState;
        return NoticeToken([weak, id] {
            auto state = weak.lock();
            if (!state) return;
            for (auto& e : state->listeners)
                if (e.id == id) e.fn = nullptr;
            if (state->raising == 0) std::erase_if(state->listeners, [](const Entry& e) { return !e.fn; });
        });
    }

    // Runs the listeners present when the raise began, skipping any removed meanwhile.
    void Raise(Args... args) {
        auto state = mState;
        ++state->raising;
        std::vector<std::pair<uint64_t, Listener>> snapshot;
        snapshot.reserve(state->listeners.size());
        for (const auto& e : state->listeners)
            if (e.fn) snapshot.emplace_back(e.id, e.fn);
        for (auto& [id, fn] : snapshot)
            if (IsLive(*state, id)) fn(args...);
        if (--state->raising == 0) std::erase_if(state->listeners, [](const Entry& e) { return !e.fn; });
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
    static bool IsLive(const State& state, uint64_t id) {
        for (const auto& e : state.listeners)
            if (e.id == id) return e.fn != nullptr;
        return false;
    }
    std::shared_ptr<State> mState = std::make_shared<State>();
};

// What the device tier and the low-memory log lines read. Memory sizes in megabytes.
struct DeviceInfo {
    int processorCount = 1;
    int64_t systemMemoryMB = 0;
    int graphicsVendorId = 0;
    int64_t graphicsMemoryMB = 0;
};

class Application {
public:
    // Listeners run in order; the preference store flushes after the others (order kFlushOrder).
    static Notice<bool>& pauseNotice();  // true: the app goes to the background; false: back
    static Notice<>& quittingNotice();   // the app is about to quit (raised once)
    static Notice<>& quitNotice();       // the app quits now (raised once, after quitting)
    static Notice<>& lowMemoryNotice();
    static constexpr int kFlushOrder = 1000;

    // Pause: every component hears OnApplicationPause, then the listeners.
    static void RaisePause(bool paused);
    // Quitting then quit; each runs its listeners once per run, later calls do nothing.
    // The engine's shutdown raises both if nothing raised them before.
    static void RaiseQuit();
    static void RaiseLowMemory();
    static bool isPaused() { return sPaused; }
    static bool isQuitting() { return sQuitting; }

    // Makes sure the engine's shutdown raises the quit notices; safe to call often.
    static void InstallShutdownHook();

    // Processor count and system memory from the system; graphics values from the backend
    // (SetGraphicsDevice), else from the game's PREFIX_GPU_VENDOR and PREFIX_GPU_MEMORY_MB
    // environment variables (GameIdentity), else 0.
    static const DeviceInfo& Device();
    static void SetGraphicsDevice(int vendorId, int64_t memoryMB);
    // Replaces every device value; tests use it for the device tier.
    static void SetDeviceForTest(const DeviceInfo& info);
    static void ResetDevice();
    // Resident memory of this process in bytes (0 when the system does not say).
    static int64_t ProcessMemoryBytes();

    // Back to a fresh run: no pause, not quitting, listeners kept. Tests call it.
    static void ResetStateForTest();

private:
    static inline bool sPaused = false;
    static inline bool sQuitting = false;
    static inline bool sQuit = false;
};

}  // namespace engine
