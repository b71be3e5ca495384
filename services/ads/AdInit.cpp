#include "services/ads/AdInit.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/Attribution.h"
#include "platform/GameAnalytics.h"
#include "sdk/core/AdConfig.h"
#include "sdk/core/AdLogicManager.h"
#include "sdk/core/PubSub.h"
#include "sdk/dialogs/DataGDPRConfirm.h"
#include "services/AttributionEvents.h"
#include "services/EventLogger.h"
#include "services/NotificationSender.h"
#include "services/TAEvent.h"
#include "services/ads/AdVariants.h"

using KelvaraSDK::AdSdk;
using KelvaraSDK::PubSub;
namespace Messages = KelvaraSDK::Messages;

namespace KelvaraGame {

bool AdInit::IsKnownProvider(const std::string& name) {
    for (const char* known : {"admobbid", "admob", "fb", "admob2", "fb2", "u3d"})
        if (name == known) return true;
    return false;
}

// The listeners come before the start, so no message of the start is missed.
void AdInit::Awake() {
    Subscribe();
    if (auto* logger = EventLogger::Instance()) logger->Init();
    platform::GameAnalytics::Initialize();
}

void AdInit::Start() {
    if (auto* sender = NotificationSender::Instance()) sender->Init();
    // The player's kept answer to the consent question; until answered, not given.
    const auto* consent = KelvaraSDK::DataGDPRConfirm::Instance();
    TAEvent::SetConsent(consent && !consent->GetGDPRFirstShow() && consent->GetGDPRAgreeState());
    TAEvent::Init();
    platform::Attribution::Start(attributionDevKey);
    TAEvent::SendUserProps(TAEventType::ONCE, TAEvent::FIRST_GAME_START_TIME, engine::WallClock::NowLocal());
    AttributionEvents::SetStartEvent();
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
    auto adapter = MakeAdapter(obj.adName);
    if (!adapter) return;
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
    auto* sender = NotificationSender::Instance();
    if (pauseStatus) {
        if (sender) sender->Send(NotificationSender::LONG_TIME_NO_SEE);
    } else {
        if (sender) sender->CancelAll();
        TAEvent::SendUserProps(TAEventType::SET, TAEvent::LAST_GAME_START_TIME,
                               engine::WallClock::NowLocal());
    }
    AdSdk* sdk = AdSdk::Instance();
    if (!sdk) return;
    if (pauseStatus)
        sdk->OnPause();
    else
        sdk->OnResume();
}

}  // namespace KelvaraGame
