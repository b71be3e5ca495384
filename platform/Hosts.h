#pragma once
// The servers the SDK talks to: the ad gate and the asset server (which holds the ad settings
// table). Each is a build setting (TIDEMOOR_GATE_HOST, TIDEMOOR_ASSET_HOST) whose default is
// the local stand-in, answered inside the game with no socket (platform/Network.h); a real
// host is an https address such as "https://gate.example.com".
#include <string>

namespace platform {

class Hosts {
public:
    // The host the local stand-in answers for; ".invalid" never resolves, so nothing of it
    // can ever reach the network.
    static constexpr const char* kLocalStandIn = "https://stand-in.invalid";
    // The application's bundle identifier, as the servers know it.
    static std::string BundleId();

    static std::string GateHost();
    static std::string AssetHost();
    // Tests point the SDK at their own server; an empty text goes back to the build setting.
    static void SetGateHostForTest(std::string host);
    static void SetAssetHostForTest(std::string host);
};

}  // namespace platform
