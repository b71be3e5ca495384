#include "services/ads/AdInit.h"

#include "engine/Log.h"
#include "sdk/core/AdConfig.h"
#include "sdk/core/AdLogicManager.h"
#include "sdk/core/PubSub.h"

using KelvaraSDK::AdSdk;
using KelvaraSDK::PubSub;
namespace Messages = KelvaraSDK::Messages;

bool AdInit::IsKnownProvider(const std::string& name) {
    for (const char* known : {"admobbid", "admob", "fb", "admob2", "fb2", "u3d"})
        if (name == known) return true;
    return false;
}

KelvaraSDK::AdStandIn::Script AdInit::StandInScript() {
    KelvaraSDK::AdStandIn::Script script;
    script.showSeconds = 2.0;
    return script;
}

// The listeners come before the start, so no message of the start is missed.
void AdInit::Awake() {
    Subscribe();
}

void AdInit::Start() {
    if (auto* manager = KelvaraSDK::AdLogicManager::Instance()) manager->InitAds(uiRoot.get());
}

void AdInit::Subscribe() {
    engine::Handle<AdInit> self(this);
    mListeners.emplace_back(Messages::MESSAGE_ADSDK_INIT,
                            PubSub::AddListener<KelvaraSDK::AdInitObject>(
                                Messages::MESSAGE_ADSDK_INIT, [self](KelvaraSDK::AdInitObject obj) {
                                    if (AdInit* init = self.get()) init->OnAdInit(obj);
                                }));
    mListeners.emplace_back(
        Messages::MESSAGE_ADSDK_OPEN_ADS_LOADED,
        PubSub::AddListener<int>(Messages::MESSAGE_ADSDK_OPEN_ADS_LOADED, [self](int type) {
            if (AdInit* init = self.get()) init->OnOpenAdsLoaded(type);
        }));
}

void AdInit::OnDestroy() {
    for (const auto& [name, id] : mListeners) PubSub::RemoveListener(name, id);
    mListeners.clear();
}

void AdInit::OnAdInit(const KelvaraSDK::AdInitObject& obj) {
    // One family of the Google network at a time: its bidding set-up or its plain units.
    const bool bidding = KelvaraSDK::AdConfig::hasAdmobBidding;
    if (!IsKnownProvider(obj.adName)) return;
    if (obj.adName == "admobbid" && !bidding) return;
    if ((obj.adName == "admob" || obj.adName == "admob2") && bidding) return;
    auto adapter = std::make_shared<KelvaraSDK::AdStandIn>(obj.adName, StandInScript());
    adapter->Init(obj.canvasGo, obj.adConfig, obj.gdprConsent, obj.OnAdEvent);
    if (AdSdk* sdk = AdSdk::Instance()) sdk->SetAdList(adapter);
}

void AdInit::OnOpenAdsLoaded(int type) {
    engine::Log::Info("open ads loaded:" + std::to_string(type));
    AdSdk* sdk = AdSdk::Instance();
    if (!sdk) return;
    if (type == 0) sdk->ShowInterstitial();
    if (type == 1) sdk->ShowRewardedVideo(nullptr);
}

void AdInit::OnApplicationPause(bool pauseStatus) {
    AdSdk* sdk = AdSdk::Instance();
    if (!sdk) return;
    if (pauseStatus)
        sdk->OnPause();
    else
        sdk->OnResume();
}
