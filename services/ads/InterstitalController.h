#pragma once
// The game's one way to an interstitial: at a natural break (after the win celebration, after
// the fish-unlock teaser, on a restarted deal) the caller runs WaitForInterstitial with what
// comes next. It counts the request, lets the SDK decide whether an ad shows at this count,
// and runs the continuation once the request is over: the ad closed or failed, the SDK
// refused, or nothing answered within the time-out. An ad already on screen is never cut
// short by the time-out; only its close ends the wait.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Task.h"
#include "engine/Transform.h"
#include "framework/Singleton.h"
#include "sdk/adapters/AdBase.h"
#include "sdk/dialogs/UIDialog.h"

namespace KelvaraGame {

class InterstitalController : public Singleton<InterstitalController> {
public:
    const char* TypeName() const override { return "InterstitalController"; }
    using Singleton<InterstitalController>::Init;

    // Tags the time-out step.
    static constexpr const char* kCancelTag = "cancel_ads";
    // Seconds a request waits for an ad that never comes on screen.
    static constexpr double kTimeOutSeconds = 5.0;
    static constexpr const char* kLoadingTemplate = "Prefabs/UILoadingAds";

    // Once per run: makes the loading dialog under parent and listens on the SDK bus; later
    // calls do nothing. hasLoading shows the dialog for the SDK's loading time before the ad.
    void Init(engine::Transform* parent, bool hasLoading);
    // Requests an interstitial and calls cb (when given) once the request is over. The step
    // runs its first part inside this call: a refusal calls cb before it returns.
    engine::Task<> WaitForInterstitial(std::function<void()> cb);
    // One request; started by WaitForInterstitial.
    engine::Task<> ShowInterstitial();
    // Whether the next request could show an ad.
    bool IsInterstitialReady();
    // Waits time seconds, then calls cb when one is given.
    engine::Task<> DoWaitFor(float time, std::function<void()> cb);

    void OnApplicationPause(bool pauseStatus) override;
    void OnDestroy() override;

    // The requests made in this run, refused ones included; not saved.
    int times = 0;
    engine::Handle<KelvaraSDK::UIDialog> uiLoadingAds;
    bool isWaitingForAd = false;
    bool isInited = false;
    bool isShowAdloading = false;
    // The current request has ended; shared by every request under way.
    static inline bool isFinished = false;

private:
    void OnAdEvent(KelvaraSDK::AdBase::AdEvent e);
    // Ends the request under way: closes the dialog and lets the waits see it.
    void EndRequest();
    void CloseLoading();
    engine::Task<> ShowAfterLoading(float duration, int count);
    engine::Task<> TimeOut();

    std::vector<std::pair<std::string, uint64_t>> mListeners;
    // The SDK was asked to show the current request's ad.
    bool mShowAsked = false;
    // The current request's ad reported it is coming on screen.
    bool mAdOnScreen = false;
};

}  // namespace KelvaraGame
