#pragma once
// The game's ads for the cases that run the whole game: the player answers the consent
// question, the SDK starts against the build's local gate and settings, and the game builds a
// stand-in network for each provider. A case then holds, finishes or drops the videos.
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/Engine.h"
#include "engine/Paths.h"
#include "platform/Network.h"
#include "platform/RemoteSettings.h"
#include "sdk/adapters/AdStandIn.h"
#include "sdk/core/AdLogicManager.h"
#include "sdk/core/AdSdk.h"
#include "sdk/core/RemoteConfigProvider.h"

namespace standinads {

inline KelvaraSDK::AdSdk& Sdk() {
    return *KelvaraSDK::AdSdk::Instance();
}

// The stand-in networks the game built, in the order of the settings.
inline std::vector<std::shared_ptr<KelvaraSDK::AdStandIn>> Networks() {
    std::vector<std::shared_ptr<KelvaraSDK::AdStandIn>> out;
    for (auto& ad : Sdk().adList)
        if (auto standIn = std::dynamic_pointer_cast<KelvaraSDK::AdStandIn>(ad)) out.push_back(standIn);
    return out;
}

// Every network plays its shows this way from now on.
inline void Play(KelvaraSDK::AdStandIn::Play play, double seconds = 0) {
    for (auto& ad : Networks()) {
        ad->script.show = play;
        ad->script.showSeconds = seconds;
    }
}

// The engine's settings service answers with the shipped table at once, so a case need not
// wait through the fallback schedule.
inline void ServeShippedSettings() {
    std::ifstream in(engine::Paths::ResolveAsset(platform::Network::kShippedSettings), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto rows = KelvaraSDK::RemoteConfigProvider::ParseTable(text.str());
    std::map<std::string, std::string> values;
    if (rows)
        for (const auto& row : *rows) values.emplace(row.key, row.value);
    platform::RemoteSettings::SetForStandIn(std::move(values));
}

// Answers the consent question and steps frames until a video can start; false when none
// could within ten seconds. Videos then wait for Finish.
inline bool Start(bool consent = true) {
    ServeShippedSettings();
    if (auto* manager = KelvaraSDK::AdLogicManager::Instance()) manager->AnswerConsent(consent);
    for (int i = 0; i < 600 && !Sdk().canWatchVideo(); ++i) engine::Engine::Get().StepFrames(1);
    engine::Engine::Get().StepFrames(10);  // the providers after the first, one per frame
    Play(KelvaraSDK::AdStandIn::Play::hangs);
    return Sdk().canWatchVideo();
}

// Videos loaded or not, now and after every later request.
inline void Ready(bool ready) {
    for (auto& ad : Networks()) {
        ad->SetLoaded(ad->IsBannerLoaded(), ad->IsInterstitalLoaded(), ready);
        ad->script.video = ready ? KelvaraSDK::AdStandIn::Load::loads : KelvaraSDK::AdStandIn::Load::silent;
    }
}

// The video under way plays to its end (earned) or is closed early, and the report reaches
// the game a frame later.
inline void Finish(bool earned = true) {
    for (auto& ad : Networks())
        if (ad->Showing()) ad->Complete(earned);
    engine::Engine::Get().StepFrames(2);
}

// Whether some network's banner is on screen.
inline bool BannerShown() {
    for (auto& ad : Networks())
        if (ad->BannerShown()) return true;
    return false;
}

// Whether a video is on screen now.
inline bool Showing() {
    for (auto& ad : Networks())
        if (ad->Showing()) return true;
    return false;
}

}  // namespace standinads
