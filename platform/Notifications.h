#pragma once
// The local-notification package, stood in on the wall clock (engine::WallClock, which tests
// set): notifications scheduled with a delay, cancelled one by one or all at once, shown once
// when due, and a start of the app from a tapped notification, whose click is raised in a later
// frame. Every call is recorded (CallLog, service "notifications").
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace platform {

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string text;
    int64_t dueUnixSeconds = 0;
    int badgeNumber = -1;  // -1: the badge is left as it is
};

class Notifications {
public:
    static void Initialize(bool handleReceived, int startId, bool incrementId);
    static bool IsInitialized();
    static void Schedule(int64_t delaySeconds, const std::string& title, const std::string& text, int id,
                         int badgeNumber = -1);
    static void Cancel(int id);
    static void CancelAll();
    // Raised on the main thread with the id of the notification the player opened the app from.
    static engine::Event<int>& clicked();

    // The device's side (tests, and the desktop at each start): shows what is due now, once.
    static std::vector<LocalNotification> ShowDue();
    static const std::vector<LocalNotification>& Scheduled();
    static const std::vector<LocalNotification>& Shown();
    // The player taps a shown notification and the app opens from it: the click is raised in a
    // later frame.
    static void OpenFrom(int id);
    // Off: the platform has no local notifications; the package never reports itself initialised.
    static void SetSupported(bool supported);
};

}  // namespace platform
