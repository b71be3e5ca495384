/*
 * Turns analytics calls into debug lines under STAT_INFO, written through the file-local Stat.
 * EventLogger stops there, while ConfigServiceEvent also forwards the event to the
 * remote-configuration service once AdInit::configServiceReady is set.
 */
#include "services/EventLogger.h"

#include "engine/PlayerPrefs.h"
#include "framework/Utils.h"
#include "platform/RemoteConfig.h"
#include "services/ads/AdInit.h"

namespace KelvaraGame {

namespace {
void Stat(const std::string& line) {
    Utils::DebugLog(EventDefine::STAT_INFO, line);
}
constexpr const char* kRule = "==========";
}  // namespace

void EventLogger::LogStartLevel(const std::string& id) {
    Stat("EventLogger LogStartLevel " + id);
}

void EventLogger::LogFinishLevel(const std::string& id) {
    Stat("EventLogger LogFinishLevel " + id);
}

void EventLogger::LogFailLevel(const std::string& id) {
    Stat("EventLogger LogFailLevel " + id);
}

void EventLogger::LogOnEvent(const std::string& key, const std::string& value) {
    Stat(std::string(kRule) + "\nEventLogger LogOnEvent key=" + key + " value=" + value + "\n" + kRule);
}

void EventLogger::LogOnEvent(const std::string& key) {
    Stat(std::string(kRule) + "\nEventLogger LogOnEvent key=" + key + "\n" + kRule);
}

// An event sent before the flag is set is dropped, not queued: neither the debug log nor the
// service sees it.
void ConfigServiceEvent::OnEvent(const std::string& key) {
    if (!AdInit::configServiceReady) return;
    Stat("ConfigServiceEvent OnEvent key=" + key);
    platform::RemoteConfig::LogEvent(key);
}

void ConfigServiceEvent::OnEvent(const std::string& key,
                                 const std::vector<std::pair<std::string, std::string>>& values) {
    if (!AdInit::configServiceReady) return;
    Stat("ConfigServiceEvent OnEvent key=" + key + " with " + std::to_string(values.size()) + " parameters");
    platform::RemoteConfig::LogEvent(key, values);
}

// A key that was never stored reads as 0 and gives false, as does a stored value other than 1,
// such as 2.
bool ConfigServiceEvent::GetEventSign(const std::string& key) const {
    return engine::PlayerPrefs::GetInt(key, 0) == 1;
}

}  // namespace KelvaraGame
