/*
 * Keeps a list of started routines under ids and tags, so they can be stopped, counted or looked
 * up later. Each entry shares its routine's control state, whose done and stopRequested flags
 * decide the answers. Ended entries stay listed until Step or a stop by tag removes them. The list
 * has no lock.
 */
#include "engine/TimedTasks.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Entry {
    TimedTasks::Id id;
    std::string tag;
    detail::StatePtr state;
};

struct Registry {
    std::vector<Entry> entries;
    TimedTasks::Id next = 1;
};

Registry& Reg() {
    // Never freed, so it can still be used while other statics are being destroyed at exit.
    static Registry* registry = new Registry();
    return *registry;
}

Task<> DelayedCall(double seconds, bool unscaled, std::function<void()> fn) {
    if (unscaled)
        co_await WaitUnscaledSeconds(seconds);
    else
        co_await WaitSeconds(seconds);
    if (fn) fn();
}

}  // namespace

TimedTasks::Id TimedTasks::Run(Task<> routine, std::string tag, const Object* owner) {
    if (owner) routine.BindTo(owner);
    auto state = routine.Control();
    const Id id = Reg().next++;
    // The id is used up even so; IsRunning answers false for it because it was never listed.
    if (!state || state->done) return id;  // ended before its first wait
    Reg().entries.push_back({id, std::move(tag), std::move(state)});
    return id;
}

TimedTasks::Id TimedTasks::Delay(double seconds, std::function<void()> fn, std::string tag,
                                 const Object* owner, bool unscaled) {
    return Run(DelayedCall(seconds, unscaled, std::move(fn)), std::move(tag), owner);
}

int TimedTasks::Stop(std::string_view tag) {
    // Copied first: a stopped routine's awaiter may start or stop others.
    std::vector<detail::StatePtr> hit;
    for (const auto& e : Reg().entries)
        if (e.tag == tag && !e.state->done) hit.push_back(e.state);
    for (auto& s : hit) detail::Stop(s);
    std::erase_if(Reg().entries, [](const Entry& e) { return e.state->done; });
    return static_cast<int>(hit.size());
}

bool TimedTasks::Stop(Id id) {
    for (const auto& e : Reg().entries) {
        if (e.id != id || e.state->done) continue;
        // Holds its own reference, because stopping may run code that changes the list and
        // invalidates e. Returning right after keeps the loop off the changed list.
        auto s = e.state;
        detail::Stop(s);
        return true;
    }
    return false;
}

bool TimedTasks::IsRunning(Id id) {
    for (const auto& e : Reg().entries)
        if (e.id == id) return !e.state->done && !e.state->stopRequested;
    return false;
}

int TimedTasks::Count(std::string_view tag) {
    return static_cast<int>(std::count_if(Reg().entries.begin(), Reg().entries.end(), [&](const Entry& e) {
        return e.tag == tag && !e.state->done && !e.state->stopRequested;
    }));
}

size_t TimedTasks::RunningCount() {
    return static_cast<size_t>(std::count_if(Reg().entries.begin(), Reg().entries.end(), [](const Entry& e) {
        return !e.state->done && !e.state->stopRequested;
    }));
}

void TimedTasks::Step() {
    std::erase_if(Reg().entries, [](const Entry& e) { return e.state->done; });
}

void TimedTasks::Reset() {
    // Emptied before stopping, so code run by a stop sees a fresh list. The id counter goes on, so
    // old ids are not handed out again.
    auto entries = std::move(Reg().entries);
    Reg().entries.clear();
    for (auto& e : entries) detail::Stop(e.state);
}

}  // namespace engine
