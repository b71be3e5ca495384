// The ad start-up from the gate's answer to the first ad ready: the facade waits for its
// settings (here the engine's settings service, answering with the shipped table), announces
// each provider one per frame, and a stand-in network built for each loads its ads. Frames of
// 1/60 s on the virtual clock; the figure is the work of those frames, "frames" how many.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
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
#include "platform/Network.h"
#include "platform/RemoteSettings.h"
#include "sdk/adapters/AdStandIn.h"
#include "sdk/core/AdSdk.h"
#include "sdk/core/PubSub.h"
#include "sdk/core/RemoteConfigProvider.h"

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
        KelvaraSDK::PubSub::AddListener<KelvaraSDK::AdInitObject>(
            KelvaraSDK::Messages::MESSAGE_ADSDK_INIT, [](KelvaraSDK::AdInitObject obj) {
                auto ad = std::make_shared<KelvaraSDK::AdStandIn>(obj.adName);
                ad->Init(obj.canvasGo, obj.adConfig, obj.gdprConsent, obj.OnAdEvent);
                KelvaraSDK::AdSdk::Instance()->SetAdList(ad);
            });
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
    Forget();
}
BENCHMARK(BM_GateAnswerToFirstAdReady)->Unit(benchmark::kMicrosecond);

}  // namespace
