#pragma once
// The mediation cases' fixture: a phone whose gate let the install through, remote settings
// the case writes, and a builder that answers every announced provider with a stand-in
// network. It counts what the SDK bus carries.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "sdk/adapters/AdStandIn.h"
#include "sdk/core/AdConfig.h"
#include "sdk/core/AdSdk.h"
#include "sdk/core/PubSub.h"
#include "sdk/gate/WatchDog.h"
#include "tests/sdk/SdkTest.h"

using KelvaraSDK::AdBase;
using KelvaraSDK::AdSdk;
using KelvaraSDK::AdStandIn;

// Settings every case starts from: two networks, every kind on, one interstitial per request.
inline std::map<std::string, std::string> BaseSettings() {
    return {
        {"ad_provider", "fb=1;u3d=1"},
        {"ad_opts", "banner_on=1;full_on=1;rewardedvideo_on=1"},
        {"full_opts_extra", "times=1;video_cap=5;video_menu=10;delay=0;rewardedvideo=0"},
        {"banner_opts", "fb_b=1;u3d_b=1"},
        {"full_opts", "fb_f=1;u3d_f=1"},
        {"video_opts", "fb_v=1;u3d_v=1"},
    };
}

// The settings the case wrote, answered at once.
inline std::map<std::string, std::string>& CaseSettings() {
    static std::map<std::string, std::string> settings;
    return settings;
}
class CaseSettingsProvider : public KelvaraSDK::RemoteConfigProvider {
public:
    void Init() override { setReady(true); }
    std::string GetValue(const std::string& key) override {
        auto it = CaseSettings().find(key);
        return it == CaseSettings().end() ? std::string() : it->second;
    }
};

class MediationTest : public SdkTest {
protected:
    void TearDown() override {
        KelvaraSDK::AdConfig::SetProviderFactory(nullptr);
        CaseSettings().clear();
        SdkTest::TearDown();
    }
    void SetUp() override {
        SdkTest::SetUp();
        KelvaraSDK::AdConfig::SetProviderFactory([]() -> std::unique_ptr<KelvaraSDK::RemoteConfigProvider> {
            return std::make_unique<CaseSettingsProvider>();
        });
        platform::Identity::Set(platform::Platform::Android);
        canvas = engine::GameObject::Create("Canvas");
        using KelvaraSDK::PubSub;
        namespace M = KelvaraSDK::Messages;
        PubSub::AddListener<KelvaraSDK::AdInitObject>(
            M::MESSAGE_ADSDK_INIT, [this](KelvaraSDK::AdInitObject obj) {
                announced.push_back(obj.adName);
                consents.push_back(obj.gdprConsent);
                if (obj.adName == "unknown") return;
                auto it = scripts.find(obj.adName);
                auto ad = std::make_shared<AdStandIn>(obj.adName,
                                                      it == scripts.end() ? AdStandIn::Script{} : it->second);
                ad->Init(obj.canvasGo, obj.adConfig, obj.gdprConsent, obj.OnAdEvent);
                built[obj.adName] = ad;
                Sdk().SetAdList(ad);
            });
        PubSub::AddListener<>(M::MESSAGE_ADSDK_CANCEL_EVENT, [this] { ++cancels; });
        PubSub::AddListener<std::shared_ptr<AdBase>, AdBase::AdEvent>(
            M::MESSAGE_ADSDK_EVENT, [this](std::shared_ptr<AdBase> ad, AdBase::AdEvent e) {
                relayed.push_back(ad->ToString() + ":" + AdBase::EventName(e));
            });
        PubSub::AddListener<>(M::MESSAGE_REWARDED_VIDEO_COMPLETE, [this] { ++unclaimed; });
        PubSub::AddListener<int>(M::MESSAGE_ADSDK_OPEN_ADS_LOADED,
                                 [this](int kind) { openAds.push_back(kind); });
    }

    static AdSdk& Sdk() { return *AdSdk::Instance(); }
    static void OpenGate() { KelvaraSDK::WatchDog::Instance()->ForceSetNoDog(); }

    // The gate let the install through, the settings hold these, and the facade has started
    // and announced every provider.
    void Start(const std::map<std::string, std::string>& settings = BaseSettings(), bool consent = true,
               bool openGate = true) {
        if (openGate) OpenGate();
        UseRemoteSettings(settings);
        Sdk().InitAds(canvas, consent);
        Frames(30);
    }
    AdStandIn& Ad(const std::string& name) { return *built.at(name); }
    // Rewards paid by the callbacks the case handed over.
    std::function<void()> Paying() {
        return [this] { ++paid; };
    }

    engine::GameObject* canvas = nullptr;
    std::map<std::string, AdStandIn::Script> scripts;
    std::map<std::string, std::shared_ptr<AdStandIn>> built;
    std::vector<std::string> announced;
    std::vector<bool> consents;
    std::vector<std::string> relayed;
    std::vector<int> openAds;
    int cancels = 0;
    int unclaimed = 0;
    int paid = 0;

    // The remote settings table the facade's next parse reads.
    static void UseRemoteSettings(const std::map<std::string, std::string>& settings) {
        CaseSettings() = settings;
    }
};
