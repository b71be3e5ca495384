/*
 * Passes work from other threads to the main one through a locked list, which a single frame hook
 * empties in posting order.
 */
#include "sdk/adapters/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/Engine.h"

namespace KelvaraSDK {

namespace {

struct Queue {
    std::mutex lock;
    std::vector<std::function<void()>> pending;
    std::thread::id main;
    bool hooked = false;
};

Queue& Q() {
    // Never deleted, so a thread that still posts while the program exits finds a valid queue.
    static Queue* q = new Queue();
    return *q;
}

void RunPending() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> guard(Q().lock);
        due.swap(Q().pending);
    }
    // Runs without the lock, so other threads can post meanwhile; their work waits for the next
    // round.
    for (auto& fn : due)
        if (fn) fn();
}

}  // namespace

void BindMainThread() {
    Queue& q = Q();
    q.main = std::this_thread::get_id();
    if (q.hooked) return;
    q.hooked = true;
    engine::Engine::Get().AddHook(engine::FramePhase::Input, RunPending);
}

void OnMainThread(std::function<void()> fn) {
    Queue& q = Q();
    if (std::this_thread::get_id() == q.main) return fn();
    {
        std::lock_guard<std::mutex> guard(q.lock);
        q.pending.push_back(std::move(fn));
    }
    engine::Engine::WakeFromAnyThread();
}

}  // namespace KelvaraSDK
