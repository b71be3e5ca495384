#pragma once
// The game's side of the ad SDK: it starts the SDK on the game's canvas, builds an adapter for
// each provider the SDK announces (once per name, however often the settings list it), turns
// every ad event into analytics, answers the opening ad after a return to the app, and tells
// the SDK when the app goes to the background and comes back. The networks are the local
// stand-ins of platform/ (AdNetworkKit.h). It also starts the game analytics, the
// event analytics, attribution, the interstitial pacing and the reminder, and schedules and
// cancels the reminder as the app goes to and comes back from the background.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "sdk/core/AdConfig.h"
#include "sdk/core/AdSdk.h"

namespace KelvaraGame {

class AdInit : public engine::Component {
public:
    const char* TypeName() const override { return "AdInit"; }
    // Set by the remote configuration once its service is ready.
    static inline bool configServiceReady = false;
    // Developer switch "testAd": the Google network uses its public test units.
    static inline bool forTest = false;
    // Developer switch "testAdmobBidding": bidding forced on.
    static inline bool testAdmobBiding = false;
    // The Google network's adapters and whether each is ready, as its start-up reports them.
    using AdapterStatuses = std::vector<std::pair<std::string, bool>>;
    // The attribution service's developer key; a setting.
    static inline const char* attributionDevKey = "";

    // The game's canvas, parent of the SDK's views; set before the first frame.
    engine::Handle<engine::GameObject> uiRoot;

    void Awake() override;
    // Starts the SDK on uiRoot.
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pauseStatus) override;

    // The ad settings are parsed: with bidding forced on, its provider list replaces the
    // settings' one; then the Google network is started.
    void OnAdConfigReady(KelvaraSDK::AdConfig* config);
    // The Google network's start-up finished; with bidding on, each adapter's state is counted
    // and the SDK stops waiting for bidding.
    void OnGoogleNetworkStarted(const AdapterStatuses& statuses);
    // Builds and registers the adapter of a provider the SDK announced.
    void OnAdInit(const KelvaraSDK::AdInitObject& obj);
    // Every ad event, as the log facade, game analytics and event analytics count it.
    void OnAdSdkEventFire(const std::shared_ptr<KelvaraSDK::AdBase>& ad, KelvaraSDK::AdBase::AdEvent e);
    // The attribution service's ad views, on an ad about to open.
    void OnAdView(const std::shared_ptr<KelvaraSDK::AdBase>& ad, KelvaraSDK::AdBase::AdEvent e);
    // The opening ad: 0 an interstitial, 1 a rewarded video that grants nothing.
    void OnOpenAdsLoaded(int type);

    // The provider names a builder knows.
    static bool IsKnownProvider(const std::string& name);

private:
    void ReadDeveloperSwitches();
    void Subscribe();
    template <class... Args, class F>
    void Listen(const char* message, F handler);
    // Whether this open report is the first of its show; a show ends with its close or failure.
    bool FirstOpenReport(const KelvaraSDK::AdBase* ad, KelvaraSDK::AdBase::AdEvent e);
    std::vector<std::pair<std::string, uint64_t>> mListeners;
    // The adapters whose show under way has been counted as opened.
    std::vector<const KelvaraSDK::AdBase*> mOpened;
};

}  // namespace KelvaraGame
