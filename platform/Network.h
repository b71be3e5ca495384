#pragma once
// How the SDK's downloads travel: addresses on the local stand-in host (platform/Hosts.h) are
// answered inside the game, every other one goes out through the engine's web request. Either
// way the answer comes on the main thread in a later frame, so the caller cannot tell them
// apart.
//
// The stand-in answers "/watch/cat.php" as "not blocked" ({"is_hit":0,"is_teu":0}) and the
// settings table "/kelvara/unity_remote_config/<bundle id>.csv" from the shipped file
// assets/KelvaraSDK/remote_config.csv, and cross-promotion's catalogue
// "/remote_config/conf/normal.conf" with its files "/remote_config/icon/<name>" and
// "/remote_config/pic/<name>" from assets/KelvaraSDK/selfad/; any other path is a 404.
#include <string>

#include "engine/Task.h"
#include "engine/WebRequest.h"

namespace platform {

class Network {
public:
    static engine::Task<engine::WebResponse> Fetch(std::string url, engine::WebRequestOptions options);
    // The stand-in's answer to an address on its host (the path and query after the host).
    static engine::WebResponse StandInAnswer(const std::string& pathAndQuery);
    static constexpr const char* kShippedSettings = "KelvaraSDK/remote_config.csv";
    static constexpr const char* kCatalogue = "/remote_config/conf/normal.conf";
    static constexpr const char* kShippedCatalogue = "KelvaraSDK/selfad/normal.conf";
    static constexpr const char* kShippedPromoFolder = "KelvaraSDK/selfad/";
};

}  // namespace platform
