/*
 * Declares a set of event names and two singletons that take events, one writing to the debug log
 * and one forwarding to the remote-configuration service. Neither class holds state of its own, so
 * their calls depend on no order among themselves; the flag that gates ConfigServiceEvent lives
 * outside it, in AdInit.
 */
#pragma once
// The log-only analytics facade: each call writes a debug line and sends nothing.
#include <string>

#include "framework/Singleton.h"

namespace KelvaraGame {

// Plain names without placeholders, so they can go to LogOnEvent as they are, unlike the ad ids of
// GAEvent, whose "{0}" has to be filled through SendFlow. BACK_FROM_NOTIFICATION is logged with
// the notification's id as its value.
struct StatConst {
    static constexpr const char* EX_NO_VIDEO = "ex_no_video";
    static constexpr const char* AD_INTERSTITIAL_OPEN = "ad_interstitial_open";
    static constexpr const char* AD_INTERSTITIAL_FAIL = "ad_interstitial_fail";
    static constexpr const char* AD_INTERSTITIAL_LOADED = "ad_interstitial_loaded";
    static constexpr const char* AD_INTERSTITIAL_REQUEST = "ad_interstitial_request";
    static constexpr const char* AD_REWARDVIDEO_OPEN = "ad_rewardvideo_open";
    static constexpr const char* AD_REWARDVIDEO_FAIL = "ad_rewardvideo_fail";
    static constexpr const char* AD_REWARDVIDEO_FINISH = "ad_rewardvideo_finish";
    static constexpr const char* AD_REWARDVIDEO_LOADED = "ad_rewardvideo_loaded";
    static constexpr const char* AD_REWARDVIDEO_REQUEST = "ad_rewardvideo_request";
    static constexpr const char* AD_BANNER_REQUEST = "ad_banner_request";
    static constexpr const char* AD_BANNER_LOADED = "ad_banner_loaded";
    static constexpr const char* AD_BANNER_FAIL = "ad_banner_fail";
    static constexpr const char* AD_NATIVE_SHOW = "ad_native_show";
    static constexpr const char* AD_NATIVE_CLICK = "ad_native_click";
    static constexpr const char* BACK_FROM_NOTIFICATION = "back_from_notification";
};

class EventLogger : public Singleton<EventLogger> {
public:
    // Completes at once, since there is nothing to set up.
    engine::Task<bool> Init() override { co_return true; }
    void LogStartLevel(const std::string& id);
    void LogFinishLevel(const std::string& id);
    void LogFailLevel(const std::string& id);
    void LogOnEvent(const std::string& key, const std::string& value);
    void LogOnEvent(const std::string& key);
};

// The app-analytics side of the remote-configuration service; nothing calls it yet.
class ConfigServiceEvent : public Singleton<ConfigServiceEvent> {
public:
    static constexpr const char* AD_VIEW = "tw_ad_view";
    // Logged only once the remote-configuration service is ready.
    void OnEvent(const std::string& key);
    // The pairs are forwarded in the order given, with repeated names left in; the debug line
    // shows only how many there are.
    void OnEvent(const std::string& key, const std::vector<std::pair<std::string, std::string>>& values);
    // Whether the preference int under key is 1.
    bool GetEventSign(const std::string& key) const;
    void SendActiveUser() {}
    void SendLevelSuccess() {}
};

}  // namespace KelvaraGame
