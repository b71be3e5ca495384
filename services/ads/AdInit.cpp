/*
 * Connects the ad SDK's message bus to the game's analytics and supplies the adapters the SDK asks
 * for. Awake subscribes, then Start runs InitAds; parsed settings lead to the Google network's
 * start-up, and an announced provider leads through OnAdInit to MakeAdapter and the SDK's adapter
 * list. Ad events take two paths: OnAdSdkEventFire feeds the log facade, game analytics and event
 * analytics, while OnAdView feeds attribution. The static hasAdmobBidding flag of AdConfig ties
 * the steps together, since it decides both which Google adapters are built and whether the
 * start-up result is passed on.
 */
#include "services/ads/AdInit.h"

#include <algorithm>
#include <functional>
#include <map>

#include "aquarium/GameController.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "framework/EventDefine.h"
#include "framework/Utils.h"
#include "platform/Attribution.h"
#include "platform/GameAnalytics.h"
#include "platform/GoogleAds.h"
#include "platform/SocialAds.h"
#include "sdk/adapters/MainThread.h"
#include "sdk/core/AdConfig.h"
#include "sdk/core/AdLogicManager.h"
#include "sdk/core/KelvaraUtils.h"
#include "sdk/core/PubSub.h"
#include "sdk/dialogs/DataGDPRConfirm.h"
#include "services/AttributionEvents.h"
#include "services/EventLogger.h"
#include "services/GAEvent.h"
#include "services/NotificationSender.h"
#include "services/TAEvent.h"
#include "services/ads/AdVariants.h"
#include "services/ads/InterstitalController.h"

using KelvaraSDK::AdBase;
using KelvaraSDK::AdSdk;
using KelvaraSDK::PubSub;
namespace Messages = KelvaraSDK::Messages;

namespace KelvaraGame {

// Must stay in step with MakeAdapter: OnAdInit drops a name missing here before the factory is
// asked, and a name known only here would get a null adapter. The match is exact, so "AdMob" is
// not "admob".
bool AdInit::IsKnownProvider(const std::string& name) {
    for (const char* known : {"admobbid", "admob", "fb", "admob2", "fb2", "u3d"})
        if (name == known) return true;
    return false;
}

namespace {

// The log facade's key and the game-analytics flow of each counted ad event.
struct EventKeys {
    AdBase::AdEvent event;
    const char* logKey;
    const char* flow;
};
// An event without a row ends OnAdSdkEventFire early, before the event analytics branches. The
// opened and finished events those branches test must therefore keep their rows.
constexpr EventKeys kEventKeys[] = {
    {AdBase::banner_loaded, StatConst::AD_BANNER_LOADED, GAEvent::AD_BANNER_LOADED},
    {AdBase::banner_failed, StatConst::AD_BANNER_FAIL, GAEvent::AD_BANNER_FAIL},
    {AdBase::interstitial_loaded, StatConst::AD_INTERSTITIAL_LOADED, GAEvent::AD_INTERSTITIAL_LOADED},
    {AdBase::interstitial_failed, StatConst::AD_INTERSTITIAL_FAIL, GAEvent::AD_INTERSTITIAL_FAIL},
    {AdBase::interstitial_opened, StatConst::AD_INTERSTITIAL_OPEN, GAEvent::AD_INTERSTITIAL_OPEN},
    {AdBase::rewardvideo_loaded, StatConst::AD_REWARDVIDEO_LOADED, GAEvent::AD_REWARDVIDEO_LOADED},
    {AdBase::rewardvideo_failed, StatConst::AD_REWARDVIDEO_FAIL, GAEvent::AD_REWARDVIDEO_FAIL},
    {AdBase::rewardvideo_opened, StatConst::AD_REWARDVIDEO_OPEN, GAEvent::AD_REWARDVIDEO_OPEN},
    {AdBase::rewardvideo_finished, StatConst::AD_REWARDVIDEO_FINISH, GAEvent::AD_REWARDVIDEO_FINISH},
    {AdBase::interstitial_request, StatConst::AD_INTERSTITIAL_REQUEST, GAEvent::AD_INTERSTITIAL_REQUEST},
    {AdBase::rewardvideo_request, StatConst::AD_REWARDVIDEO_REQUEST, GAEvent::AD_REWARDVIDEO_REQUEST},
    {AdBase::banner_request, StatConst::AD_BANNER_REQUEST, GAEvent::AD_BANNER_REQUEST},
};

// The attribution ad view of each network family.
struct AdView {
    const char* provider;
    const char* event;
    const char* value;
};
// Variants report as their family: "admob2" and "admobbid" both send ADMOB_VIEW with the value
// "admob". A provider without a row still gets the general ad view, but no family one.
constexpr AdView kAdViews[] = {
    {"fb", AttributionEvents::FB_VIEW, "fb"},
    {"fb2", AttributionEvents::FB_VIEW, "fb"},
    {"admob", AttributionEvents::ADMOB_VIEW, "admob"},
    {"admob2", AttributionEvents::ADMOB_VIEW, "admob"},
    {"admobbid", AttributionEvents::ADMOB_VIEW, "admob"},
    {"u3d", AttributionEvents::UNITY_VIEW, "unity"},
};
constexpr const char* kAdViewKey = "af_ad_view";

// A failure ends a show just as a close does, so an adapter whose show failed has its next open
// counted even when no close was reported.
bool EndsShow(AdBase::AdEvent e) {
    return e == AdBase::ad_closed || e == AdBase::interstitial_closed || e == AdBase::rewardvideo_closed ||
           e == AdBase::interstitial_failed || e == AdBase::rewardvideo_failed;
}

void RegisterTestDevice(const std::string& hash) {
    platform::social::AdSettings::AddTestDevice(hash);
}

// The network may answer on a thread of its own; the completion runs on the main thread.
void StartGoogleNetwork(std::function<void(const AdInit::AdapterStatuses&)> completion) {
    KelvaraSDK::BindMainThread();
    platform::google::MobileAds::Initialize(
        [completion =
             std::move(completion)](const std::map<std::string, platform::google::AdapterState>& states) {
            AdInit::AdapterStatuses statuses;
            for (const auto& [name, state] : states)
                statuses.emplace_back(name, state == platform::google::AdapterState::Ready);
            // The statuses are captured by copy because the completion may run after this callback
            // has returned, when the network's own map can no longer be relied on.
            KelvaraSDK::OnMainThread([completion, statuses] { completion(statuses); });
        });
}

}  // namespace

// The switches are read once, before anything of the SDK starts.
void AdInit::ReadDeveloperSwitches() {
    const std::string deviceHash = engine::PlayerPrefs::GetString("testDeviceHash", "");
    // Only a stored 1 turns a switch on; a missing key or another number leaves it off. The device
    // hash alone registers nothing, as one of the two switches must be on too.
    forTest = engine::PlayerPrefs::GetInt("testAd", 0) == 1;
    if (forTest && !deviceHash.empty()) RegisterTestDevice(deviceHash);
    testAdmobBiding = engine::PlayerPrefs::GetInt("testAdmobBidding", 0) == 1;
    if (testAdmobBiding && !deviceHash.empty()) RegisterTestDevice(deviceHash);
}

// The listeners come before the start, so no message of the start is missed.
void AdInit::Awake() {
    ReadDeveloperSwitches();
    Subscribe();
    if (auto* logger = EventLogger::Instance()) logger->Init();
    platform::GameAnalytics::Initialize();
}

void AdInit::Start() {
    // uiRoot must be set by now. The SDK's messages can arrive from here on, and the listeners
    // added in Awake receive them.
    if (auto* manager = KelvaraSDK::AdLogicManager::Instance()) manager->InitAds(uiRoot.get());
    engine::GameObject* root = uiRoot.get();
    // With false, requests skip the loading dialog and ask the SDK for the ad at once. An unset
    // uiRoot gives the dialog a null parent.
    if (auto* ads = InterstitalController::Instance()) ads->Init(root ? root->transform() : nullptr, false);
    if (auto* sender = NotificationSender::Instance()) sender->Init();
    // The player's kept answer to the consent question; until answered, not given.
    const auto* consent = KelvaraSDK::DataGDPRConfirm::Instance();
    // Set before TAEvent::Init, so the event analytics has the answer from its start. A missing
    // dialog object counts as no consent.
    TAEvent::SetConsent(consent && !consent->GetGDPRFirstShow() && consent->GetGDPRAgreeState());
    TAEvent::Init();
    platform::Attribution::Start(attributionDevKey);
    // Added after Attribution::Start because OnAdView sends straight to that service. This is a
    // second listener on the same message as OnAdSdkEventFire, and the two work independently.
    Listen<std::shared_ptr<AdBase>, AdBase::AdEvent>(
        Messages::MESSAGE_ADSDK_EVENT,
        [](AdInit& init, std::shared_ptr<AdBase> ad, AdBase::AdEvent e) { init.OnAdView(ad, e); });
    TAEvent::SendUserProps(TAEventType::ONCE, TAEvent::FIRST_GAME_START_TIME, engine::WallClock::NowLocal());
    AttributionEvents::SetStartEvent();
}

// The caller spells out Args, which must fit the types the message is broadcast with; F is
// deduced. The listener holds a handle instead of this, so a message that comes after the
// component is gone does nothing. The name is stored beside the id because RemoveListener needs
// both.
template <class... Args, class F>
void AdInit::Listen(const char* message, F handler) {
    engine::Handle<AdInit> self(this);
    mListeners.emplace_back(message, PubSub::AddListener<Args...>(message, [self, handler](Args... args) {
                                if (AdInit* init = self.get()) handler(*init, std::move(args)...);
                            }));
}

void AdInit::Subscribe() {
    Listen<std::shared_ptr<AdBase>, AdBase::AdEvent>(
        Messages::MESSAGE_ADSDK_EVENT,
        [](AdInit& init, std::shared_ptr<AdBase> ad, AdBase::AdEvent e) { init.OnAdSdkEventFire(ad, e); });
    Listen<KelvaraSDK::AdInitObject>(Messages::MESSAGE_ADSDK_INIT,
                                     [](AdInit& init, KelvaraSDK::AdInitObject obj) { init.OnAdInit(obj); });
    Listen<int>(Messages::MESSAGE_ADSDK_OPEN_ADS_LOADED,
                [](AdInit& init, int type) { init.OnOpenAdsLoaded(type); });
    Listen<KelvaraSDK::AdConfig*>(
        KelvaraSDK::AdConfig::AD_CONFIG_INITED,
        [](AdInit& init, KelvaraSDK::AdConfig* config) { init.OnAdConfigReady(config); });
}

void AdInit::OnDestroy() {
    for (const auto& [name, id] : mListeners) PubSub::RemoveListener(name, id);
    mListeners.clear();
}

void AdInit::OnAdConfigReady(KelvaraSDK::AdConfig* config) {
    // Without usable settings the Google network is not started from here either.
    if (!config || !config->isInit()) return;
    if (testAdmobBiding) {
        KelvaraSDK::AdConfig::hasAdmobBidding = true;
        // Cleared before the list is read, so with bidding forced on, an empty list leaves no
        // providers at all instead of falling back to the earlier ones.
        config->providers.clear();
        const std::string list = config->GetValue("ad_provider_abid");
        if (!list.empty()) {
            for (const auto& [name, on] : KelvaraSDK::AdConfig::ParserParams(list)) {
                // An entry counts only with the exact value "1": of admobbid with "1" and fb with
                // "0", only admobbid is added.
                if (on != "1") continue;
                config->providers.push_back(name);
                KelvaraSDK::KelvaraUtils::Log("AdmobBid provider" + name);
            }
        }
    }
    engine::Handle<AdInit> self(this);
    // Comes after the forced bidding flag is set, since OnGoogleNetworkStarted tests that flag
    // when the answer arrives.
    StartGoogleNetwork([self](const AdapterStatuses& statuses) {
        if (AdInit* init = self.get()) init->OnGoogleNetworkStarted(statuses);
    });
}

void AdInit::OnGoogleNetworkStarted(const AdapterStatuses& statuses) {
    if (!KelvaraSDK::AdConfig::hasAdmobBidding) return;
    auto* ga = GAEvent::Instance();
    for (const auto& [name, ready] : statuses) {
        KelvaraSDK::KelvaraUtils::Log("AdmobBid Adapter: " + name +
                                      (ready ? " is initialized." : " not ready."));
        if (ga)
            ga->SendFlow(ready ? GAEvent::AD_ADMOB_BIDDING_READY : GAEvent::AD_ADMOB_BIDDING_NOT_READY, name,
                         "", "");
    }
    // Called once after the loop, even when an adapter is not ready or the list is empty: the
    // states are counted but do not hold the SDK back.
    KelvaraSDK::AdConfig::OnAdmobBiddingReady();
}

// The bidding flag must be settled before providers are announced. With bidding on, "admobbid"
// passes and "admob" and "admob2" are dropped; with it off, the reverse. "fb", "fb2" and "u3d"
// pass either way.
void AdInit::OnAdInit(const KelvaraSDK::AdInitObject& obj) {
    // One family of the Google network at a time: its bidding set-up or its plain units.
    const bool bidding = KelvaraSDK::AdConfig::hasAdmobBidding;
    if (!IsKnownProvider(obj.adName)) return;
    if (obj.adName == "admobbid" && !bidding) return;
    if ((obj.adName == "admob" || obj.adName == "admob2") && bidding) return;
    AdSdk* sdk = AdSdk::Instance();
    // A provider the settings list twice gets one adapter: two would share its units.
    if (sdk)
        for (const auto& built : sdk->adList)
            if (built->ToString() == obj.adName) {
                engine::Log::Warning("ad provider " + obj.adName +
                                     " is listed twice; its adapter is built once");
                return;
            }
    auto adapter = MakeAdapter(obj.adName);
    if (!adapter) return;
    // The adapter is initialised before it joins the list, so the SDK does not find a
    // half-prepared one there.
    adapter->Init(obj.canvasGo, obj.adConfig, obj.gdprConsent, obj.OnAdEvent);
    if (sdk) sdk->SetAdList(adapter);
}

// Each adapter's pointer serves only as a key and is not dereferenced. For one adapter, the
// reports opened, opened, closed, opened give true, false, false, true: the second finds the mark,
// the close removes it, and the last starts a new show.
bool AdInit::FirstOpenReport(const AdBase* ad, AdBase::AdEvent e) {
    auto it = std::find(mOpened.begin(), mOpened.end(), ad);
    if (EndsShow(e)) {
        if (it != mOpened.end()) mOpened.erase(it);
        return false;
    }
    if (e != AdBase::interstitial_opened && e != AdBase::rewardvideo_opened) return false;
    if (it != mOpened.end()) return false;
    mOpened.push_back(ad);
    return true;
}

void AdInit::OnAdSdkEventFire(const std::shared_ptr<AdBase>& ad, AdBase::AdEvent e) {
    const std::string name = ad ? ad->ToString() : std::string();
    Utils::DebugLog(EventDefine::STAT_INFO, "ad event stat name=" + name + ";event=" + AdBase::EventName(e));
    const bool opened = e == AdBase::interstitial_opened || e == AdBase::rewardvideo_opened;
    // The facade reports an open and some networks report it again: one show counts once.
    if (!FirstOpenReport(ad.get(), e) && opened) return;
    const EventKeys* keys = nullptr;
    for (const auto& k : kEventKeys)
        if (k.event == e) keys = &k;
    if (!keys) return;
    if (auto* logger = EventLogger::Instance()) logger->LogOnEvent(keys->logKey, name);
    if (auto* ga = GAEvent::Instance()) ga->SendFlow(keys->flow, name, "", "");
    const auto* gc = GameController::Peek();
    // The situation is the one RewardedOffer::Show stored before asking for the video; it goes out
    // with rewarded events only, and is empty when there is no game controller.
    const std::string situation = gc ? gc->AdSituation() : std::string();
    if (e == AdBase::interstitial_opened)
        TAEvent::SendAdEvent(TAEvent::AD_OPENED, TAEvent::AD_FULL, name, "");
    if (e == AdBase::rewardvideo_opened)
        TAEvent::SendAdEvent(TAEvent::AD_OPENED, TAEvent::AD_REWARDED, name, situation);
    if (e == AdBase::rewardvideo_finished) {
        TAEvent::SendAdEvent(TAEvent::AD_FINISHED, TAEvent::AD_REWARDED, name, situation);
        // Raises the player's total by one per finished report, whether or not a reward was
        // attached to the video.
        TAEvent::SendUserProps(TAEventType::ADD, TAEvent::REWARDAD_TIMES, 1);
    }
}

// Works from ad_will_open, not from the opened events, so it needs no check for repeated opens.
// For "fb2" it sends two events: ALL_AD_VIEW with "all", then FB_VIEW with "fb". The provider
// "own" sends neither.
void AdInit::OnAdView(const std::shared_ptr<AdBase>& ad, AdBase::AdEvent e) {
    if (e != AdBase::ad_will_open || !ad) return;
    const std::string name = ad->ToString();
    if (name == "own") return;
    platform::Attribution::SendEvent(AttributionEvents::ALL_AD_VIEW, {{kAdViewKey, "all"}});
    for (const auto& view : kAdViews)
        if (name == view.provider) platform::Attribution::SendEvent(view.event, {{kAdViewKey, view.value}});
}

// Goes straight to the SDK and not through InterstitalController, so an opening interstitial does
// not raise that class's request count. A type other than 0 or 1 is logged and shows nothing.
void AdInit::OnOpenAdsLoaded(int type) {
    engine::Log::Info("open ads loaded:" + std::to_string(type));
    AdSdk* sdk = AdSdk::Instance();
    if (!sdk) return;
    if (type == 0) sdk->ShowInterstitial();
    if (type == 1) sdk->ShowRewardedVideo(nullptr);
}

// The reminder is scheduled on leaving and cancelled on return, so it is meant for a player who
// stays away. This part runs even when the SDK is absent; only the last step needs it.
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
