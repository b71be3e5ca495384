#pragma once
// The stand-in of the engine's remote-settings service: a synchronous lookup from a key to a
// text ("" for a key it does not hold), filled by the service itself, plus a notice when it
// was updated. Offline nothing fills it, so the SDK falls back to its settings table; tests
// fill it to play a service that answers.
#include <map>
#include <string>

#include "engine/Event.h"

namespace platform {

class RemoteSettings {
public:
    static std::string GetString(const std::string& key) {
        auto it = Values().find(key);
        return it == Values().end() ? std::string() : it->second;
    }
    // What the service received; raises the updated notice.
    static void SetForStandIn(std::map<std::string, std::string> values) {
        Values() = std::move(values);
        UpdatedNotice().Raise();
    }
    static engine::Event<>& UpdatedNotice() {
        static engine::Event<> notice;
        return notice;
    }

private:
    static std::map<std::string, std::string>& Values() {
        static std::map<std::string, std::string> values;
        return values;
    }
};

}  // namespace platform
