/*
 * Plays the device's notification tray in memory. Scheduling puts an entry with its due time in
 * one list, and ShowDue moves entries whose time has come to a second list of shown ones. Nothing
 * here runs on a timer, so entries wait until ShowDue is called.
 */
#include "platform/Notifications.h"

#include "engine/Time.h"
#include "platform/CallLog.h"
#include "platform/Later.h"
#include "platform/StandInState.h"

namespace platform {

namespace {

struct State {
    bool initialized = false;
    bool supported = true;
    std::vector<LocalNotification> scheduled;
    std::vector<LocalNotification> shown;
};

State& S() {
    return StandInState<State>();
}

void Record(std::string_view name, CallArgs args = CallArgs::object()) {
    CallLog::Record("notifications", name, std::move(args));
}

}  // namespace

void Notifications::Initialize(bool handleReceived, int startId, bool incrementId) {
    // The three arguments are only recorded; they change nothing else.
    Record("Initialize",
           {{"handleReceived", handleReceived}, {"startId", startId}, {"incrementId", incrementId}});
    if (S().supported) S().initialized = true;
}

bool Notifications::IsInitialized() {
    return S().initialized;
}

void Notifications::Schedule(int64_t delaySeconds, const std::string& title, const std::string& text, int id,
                             int badgeNumber) {
    Record("Schedule", {{"delaySeconds", delaySeconds},
                        {"title", title},
                        {"text", text},
                        {"id", id},
                        {"badgeNumber", badgeNumber}});
    // Before a successful Initialize the call is in the log but nothing is scheduled.
    if (!S().initialized) return;
    // An id has at most one waiting entry, so scheduling it again replaces the text and the due
    // time.
    std::erase_if(S().scheduled, [id](const LocalNotification& n) { return n.id == id; });
    S().scheduled.push_back(
        {id, title, text, engine::WallClock::NowUnixSeconds() + delaySeconds, badgeNumber});
}

void Notifications::Cancel(int id) {
    Record("Cancel", {{"id", id}});
    // Only a waiting entry is removed; one already shown stays in the shown list.
    std::erase_if(S().scheduled, [id](const LocalNotification& n) { return n.id == id; });
}

void Notifications::CancelAll() {
    Record("CancelAll");
    S().scheduled.clear();
    S().shown.clear();  // shown ones leave the tray too
}

engine::Event<int>& Notifications::clicked() {
    static engine::Event<int>* event = new engine::Event<int>();
    return *event;
}

std::vector<LocalNotification> Notifications::ShowDue() {
    const int64_t now = engine::WallClock::NowUnixSeconds();
    std::vector<LocalNotification> due;
    std::erase_if(S().scheduled, [&](const LocalNotification& n) {
        // Due at the exact second: with a delay of 60 set at 1000, it stays at 1059 and is shown
        // at 1060. A zero delay is due at the next call.
        if (n.dueUnixSeconds > now) return false;
        due.push_back(n);
        return true;
    });
    // The order is that of scheduling, not of due times.
    for (const auto& n : due) {
        S().shown.push_back(n);
        CallLog::Record("notifications", "Shown", {{"id", n.id}, {"title", n.title}, {"text", n.text}});
    }
    return due;
}

const std::vector<LocalNotification>& Notifications::Scheduled() {
    return S().scheduled;
}

const std::vector<LocalNotification>& Notifications::Shown() {
    return S().shown;
}

void Notifications::OpenFrom(int id) {
    Record("OpenFrom", {{"id", id}});
    Later([id] { clicked().Raise(id); });
}

void Notifications::SetSupported(bool supported) {
    S().supported = supported;
    // Turning support off also drops the initialised state; turning it back on needs a new
    // Initialize.
    if (!supported) S().initialized = false;
}

}  // namespace platform
