// The ad start-up from the gate's answer to the first ad ready: the gate has let the install
// through (the local stand-in's answer, outside the measure), then the facade waits for its
// settings (here the engine's settings service, answering with the shipped table), announces
// each provider one per frame, the game's builder makes each provider's adapter, and the
// adapters load their ads from the local stand-in networks. Frames of 1/60 s on the virtual
// clock; the figure is the work of those frames, "frames" how many.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/Singleton.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "platform/Identity.h"
#include "platform/Later.h"
#include "platform/Network.h"
#include "platform/RemoteSettings.h"
#include "sdk/core/AdSdk.h"
#include "sdk/core/AssetDownloader.h"
#include "sdk/core/PubSub.h"
#include "sdk/core/RemoteConfigProvider.h"
#include "sdk/gate/WatchDog.h"
#include "services/ads/AdInit.h"

namespace {

std::map<std::string, std::string> ShippedSettings() {
    std::ifstream in(engine::Paths::ResolveAsset(platform::Network::kShippedSettings), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::map<std::string, std::string> values;
    if (auto rows = KelvaraSDK::RemoteConfigProvider::ParseTable(text.str()))
        for (const auto& row : *rows) values.emplace(row.key, row.value);
    return values;
}

void Forget() {
    engine::TimedTasks::Reset();
    engine::Scene::Current().Clear();
    engine::singleton_core::ResetAll();
    KelvaraSDK::PubSub::Cleanup();
    KelvaraSDK::RemoteConfigProvider::ResetForTest();
    KelvaraSDK::EngineRemoteConfig::ResetForTest();
    engine::Time::Reset();
    platform::ResetStandInsForTest();
}

void BM_GateAnswerToFirstAdReady(benchmark::State& state) {
    engine::Log::SetFilter(engine::LogLevel::Error);
    platform::Identity::Set(platform::Platform::Android);
    const auto settings = ShippedSettings();
    int64_t frames = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Forget();
        platform::RemoteSettings::SetForStandIn(settings);
        // The game's adapter builder, on an object kept inactive so that the rest of the
        // game's ad start-up (consent, the gate, the analytics) does not run.
        engine::GameObject* game = engine::GameObject::Create("AdInit");
        game->SetActive(false);
        auto* builder = game->AddComponent<KelvaraGame::AdInit>();
        KelvaraSDK::PubSub::AddListener<KelvaraSDK::AdInitObject>(
            KelvaraSDK::Messages::MESSAGE_ADSDK_INIT,
            [builder](KelvaraSDK::AdInitObject obj) { builder->OnAdInit(obj); });
        // The gate answers first (the local stand-in: not blocked), outside the measure.
        KelvaraSDK::AssetDownloader::SetNetworkAllowed(true);
        bool gateAnswered = false;
        KelvaraSDK::WatchDog::Instance()->CheckDog("", [&gateAnswered] { gateAnswered = true; });
        for (int i = 0; i < 600 && !gateAnswered; ++i) engine::Engine::Get().StepFrame(1.0 / 60.0);
        if (!gateAnswered || KelvaraSDK::WatchDog::Instance()->isDog()) {
            state.SkipWithError("the gate did not let the install through");
            break;
        }
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        KelvaraSDK::AdSdk& sdk = *KelvaraSDK::AdSdk::Instance();
        state.ResumeTiming();
        sdk.InitAds(canvas, true);
        int n = 0;
        while (!sdk.canWatchVideo() && n < 6000) {
            engine::Engine::Get().StepFrame(1.0 / 60.0);
            ++n;
        }
        if (!sdk.canWatchVideo()) state.SkipWithError("no ad became ready");
        frames += n;
        ++runs;
    }
    state.counters["frames"] = runs ? static_cast<double>(frames) / static_cast<double>(runs) : 0;
    KelvaraSDK::AssetDownloader::SetNetworkAllowed(false);
    Forget();
}
BENCHMARK(BM_GateAnswerToFirstAdReady)->Unit(benchmark::kMicrosecond);

}  // namespace
