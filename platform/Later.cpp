/*
 * Queues callbacks with the frame that asked and runs them from one input-phase hook, in the order
 * they were queued, once the frame count has moved past it.
 */
#include "platform/Later.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace platform {

namespace {

struct Answer {
    int64_t frame;  // the frame that asked
    std::function<void()> fn;
};

struct Queue {
    std::vector<Answer> answers;
    bool hooked = false;
    std::vector<void (*)()> resets;
};

Queue& Q() {
    static Queue* q = new Queue();
    return *q;
}

void RunDue() {
    Queue& q = Q();
    const int64_t now = engine::Time::frameCount();
    std::vector<Answer> due;
    std::erase_if(q.answers, [&](Answer& a) {
        // Asked in frame 10, an answer stays queued while now is 10 and runs in 11.
        if (a.frame >= now) return false;
        due.push_back(std::move(a));
        return true;
    });
    // Run from a separate list, because an answer may call Later and grow the queue, which must
    // not happen during the erase.
    for (Answer& a : due)
        if (a.fn) a.fn();
    if (!q.answers.empty()) engine::Engine::Get().RequestFrame();
}

}  // namespace

void Later(std::function<void()> fn) {
    Queue& q = Q();
    if (!q.hooked) {
        q.hooked = true;
        engine::Engine::Get().AddHook(engine::FramePhase::Input, RunDue);
    }
    q.answers.push_back({engine::Time::frameCount(), std::move(fn)});
    engine::Engine::Get().RequestFrame();
}

int PendingAnswers() {
    return static_cast<int>(Q().answers.size());
}

void RegisterStandInReset(void (*reset)()) {
    for (auto* r : Q().resets)
        if (r == reset) return;
    Q().resets.push_back(reset);
}

void ResetStandInsForTest() {
    // The hook and the registered resets stay.
    Q().answers.clear();
    for (auto* reset : Q().resets) reset();
}

}  // namespace platform
