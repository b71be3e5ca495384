#pragma once
// The event-analytics service, stood in. Its device id is made once per install and kept in the
// data folder's "event_analytics/install.json", apart from the player's store, with the names of
// the first-only events already sent, so a repeat is dropped as the service drops it. Property
// values keep their types (text, whole number, double, float, switch, date and time). Every call
// is recorded (CallLog, service "event_analytics").
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Time.h"

namespace platform {

using EventValue = std::variant<std::string, int, double, float, bool, engine::LocalDateTime>;
using EventProperties = std::vector<std::pair<std::string, EventValue>>;

// The automatic events (flags of EnableAutoTrack).
enum AutoTrackEvent : int { APP_START = 1, APP_END = 2, APP_CRASH = 16, APP_INSTALL = 32 };

class EventAnalytics {
public:
    static void StartInstance(const std::string& appId, const std::string& serverUrl);
    static std::string GetDeviceId();
    static std::string GetDistinctId();
    static void Login(const std::string& accountId, const std::string& appId = "");
    static void CalibrateTimeWithNtp(const std::string& host);
    static void EnableAutoTrack(int events, const std::string& appId = "");
    static void Track(const std::string& name, const EventProperties& properties,
                      const std::string& appId = "");
    // Kept only the first time per device: a repeat is dropped.
    static void TrackFirst(const std::string& name, const EventProperties& properties,
                           const std::string& appId = "");
    static void TrackUpdate(const std::string& name, const std::string& eventId,
                            const EventProperties& properties, const std::string& appId = "");
    static void TrackOverwrite(const std::string& name, const std::string& eventId,
                               const EventProperties& properties, const std::string& appId = "");
    static void UserSet(const EventProperties& properties, const std::string& appId = "");
    // Sets only what has no value yet.
    static void UserSetOnce(const EventProperties& properties, const std::string& appId = "");
    static void UserAdd(const EventProperties& properties, const std::string& appId = "");
    // Whether the player allowed personalised data.
    static void SetConsent(bool given);
    // The service's view of a user property (tests).
    static std::optional<EventValue> UserProperty(const std::string& key);
    // On: the install id and the first-only names are kept in the data folder.
    static void KeepOnDisk(bool on);
};

}  // namespace platform
