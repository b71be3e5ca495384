#pragma once
// The game's ads for the cases that run the whole game: the player has answered the consent
// question, the SDK starts against the build's local gate and settings, and the game builds
// its network adapters over the local stand-in networks. A case then holds, finishes or
// closes the ads they show.
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/Engine.h"
#include "engine/Paths.h"
#include "platform/AdNetworkKit.h"
#include "platform/EngineAds.h"
#include "platform/GoogleAds.h"
#include "platform/Network.h"
#include "platform/RemoteSettings.h"
#include "platform/SocialAds.h"
#include "sdk/core/AdSdk.h"
#include "sdk/core/AssetDownloader.h"
#include "sdk/core/PubSub.h"
#include "sdk/core/RemoteConfigProvider.h"
#include "tests/common/Consent.h"

namespace standinads {

inline KelvaraSDK::AdSdk& Sdk() {
    return *KelvaraSDK::AdSdk::Instance();
}

// The adapters the game built, in the order of the settings.
inline std::vector<std::shared_ptr<KelvaraSDK::AdBase>> Networks() {
    return Sdk().adList;
}

// Every adapter reports the event once more, as a network that repeats itself would.
inline void ReportAgain(KelvaraSDK::AdBase::AdEvent e) {
    for (auto& ad : Networks())
        if (ad->eventCallback) ad->eventCallback(*ad, e);
}

// Shows wait for Finish (held) or run their countdown of that many seconds.
inline void Hold(bool on = true) {
    platform::adkit::HoldShows(on);
}
inline void PlayThrough(double seconds = 0) {
    platform::adkit::SetShowSeconds(seconds);
    platform::adkit::HoldShows(false);
}

// Settings with the shipped table, rows replaced or added by the case.
inline std::string ShippedTable(const std::map<std::string, std::string>& replaced = {}) {
    std::ifstream in(engine::Paths::ResolveAsset(platform::Network::kShippedSettings), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (replaced.empty()) return text.str();
    std::istringstream lines(text.str());
    std::string out, line;
    std::map<std::string, std::string> left = replaced;
    while (std::getline(lines, line)) {
        const std::string key = line.substr(0, line.find(','));
        auto it = left.find(key);
        if (it == left.end()) {
            out += line + "\n";
            continue;
        }
        out += key + ",string," + it->second + ",all,0\n";
        left.erase(it);
    }
    for (const auto& [key, value] : left) out += key + ",string," + value + ",all,0\n";
    return out;
}

// The engine's settings service answers with that table at once, so a case need not wait
// through the fallback schedule.
inline void ServeSettings(const std::string& table) {
    auto rows = KelvaraSDK::RemoteConfigProvider::ParseTable(table);
    std::map<std::string, std::string> values;
    if (rows)
        for (const auto& row : *rows) values.emplace(row.key, row.value);
    platform::RemoteSettings::SetForStandIn(std::move(values));
}

// Forgets the SDK's run (its bus, the opened network, the settings services) before a new run
// over the same saves.
inline void ForgetRun() {
    KelvaraSDK::PubSub::Cleanup();
    KelvaraSDK::AssetDownloader::SetNetworkAllowed(false);
    KelvaraSDK::RemoteConfigProvider::ResetForTest();
    KelvaraSDK::EngineRemoteConfig::ResetForTest();
}

// Answers the consent question if the boot left it open and steps frames until a video can
// start; false when none could within ten seconds. Shows then wait for Finish.
inline bool Start(bool agree = true, const std::string& table = ShippedTable()) {
    ServeSettings(table);
    Hold();
    consent::Answer(agree);
    for (int i = 0; i < 600 && !Sdk().canWatchVideo(); ++i) engine::Engine::Get().StepFrames(1);
    engine::Engine::Get().StepFrames(10);  // the providers after the first, one per frame
    return Sdk().canWatchVideo();
}

// From now on no network fills a new request.
inline void Ready(bool ready) {
    const platform::adkit::Fill fill = ready ? platform::adkit::Fill::fills : platform::adkit::Fill::silent;
    for (auto* net :
         {&platform::google::Network(), &platform::social::Network(), &platform::engineads::Network()})
        net->defaultLoad.fill = fill;
}

// The ad on screen plays to its end (watched) or is closed early, and the report reaches the
// game a frame later.
inline void Finish(bool watched = true) {
    platform::adkit::EndShow(watched);
    engine::Engine::Get().StepFrames(3);
}

// Whether some network's banner is on screen.
inline bool BannerShown() {
    return platform::adkit::BannerShown();
}

// Whether a full-screen ad is on screen now.
inline bool Showing() {
    return platform::adkit::Showing();
}

}  // namespace standinads
