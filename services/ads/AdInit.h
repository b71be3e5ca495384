#pragma once
// The game's side of the ad SDK, as far as this build needs it: it starts the SDK on the
// game's canvas, builds an adapter for each provider the SDK announces, answers the opening
// ad after a return to the app, and tells the SDK when the app goes to the background and
// comes back. The networks are the local stand-ins of platform/ (AdNetworkKit.h).
// It also starts the game analytics, the event analytics, attribution and the reminder, and
// schedules and cancels the reminder as the app goes to and comes back from the background.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "sdk/core/AdSdk.h"

namespace KelvaraGame {

class AdInit : public engine::Component {
public:
    const char* TypeName() const override { return "AdInit"; }
    // Set by the remote configuration once its service is ready.
    static inline bool configServiceReady = false;
    // The attribution service's developer key; a setting.
    static inline const char* attributionDevKey = "";

    // The game's canvas, parent of the SDK's views; set before the first frame.
    engine::Handle<engine::GameObject> uiRoot;

    void Awake() override;
    // Starts the SDK on uiRoot.
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pauseStatus) override;

    // Builds and registers the adapter of a provider the SDK announced.
    void OnAdInit(const KelvaraSDK::AdInitObject& obj);
    // The opening ad: 0 an interstitial, 1 a rewarded video that grants nothing.
    void OnOpenAdsLoaded(int type);

    // The provider names a builder knows.
    static bool IsKnownProvider(const std::string& name);

private:
    void Subscribe();
    std::vector<std::pair<std::string, uint64_t>> mListeners;
};

}  // namespace KelvaraGame
