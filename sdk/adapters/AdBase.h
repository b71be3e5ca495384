#pragma once
// The base of every ad adapter: one object per ad network that loads and shows banners,
// interstitials and rewarded videos for the mediation facade. The facade deals with adapters
// only through this class: it asks what is loaded, reads the priorities, tells them to show,
// and hears their events through one callback.
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace KelvaraSDK {

class AdConfig;

class AdBase : public std::enable_shared_from_this<AdBase> {
public:
    // The numbers are fixed: listeners on the SDK bus receive them as they stand.
    enum AdEvent : int {
        banner_loaded = 0,
        banner_failed = 1,
        interstitial_loaded = 2,
        interstitial_failed = 3,
        interstitial_opened = 4,
        interstitial_closed = 5,
        rewardvideo_loaded = 6,
        rewardvideo_failed = 7,
        rewardvideo_opened = 8,
        rewardvideo_finished = 9,
        rewardvideo_closed = 10,
        interstitial_request = 11,
        rewardvideo_request = 12,
        banner_request = 13,
        ad_will_open = 14,
        ad_closed = 15,
    };
    static constexpr int kAdEventCount = 16;
    // "rewardvideo_finished" for rewardvideo_finished; "" for a number outside the list.
    static const char* EventName(AdEvent e);

    using EventCallback = std::function<void(AdBase& ad, AdEvent e)>;

    AdBase() = default;
    virtual ~AdBase() = default;
    AdBase(const AdBase&) = delete;
    AdBase& operator=(const AdBase&) = delete;

    // The provider name: prefix of the option keys and of the id setting, and the name in
    // every log line.
    virtual std::string ToString() const { return "adbase"; }
    virtual void ChangeParent(engine::GameObject* go) { goParent = engine::Handle<engine::GameObject>(go); }
    // Called once, right after construction, by whoever built the adapter.
    virtual void Init(engine::GameObject* go, std::shared_ptr<AdConfig> conf, bool gdprState,
                      EventCallback callback);
    // The first requests; an adapter that requests differently replaces it.
    virtual void OnInit();
    virtual void RequestBanner() {}
    virtual void RequestInterstitial() {}
    virtual void RequestVideo() {}
    virtual void AddTestDevice(const std::string& /*deviceId*/) {}
    virtual void SplashScreen() {}
    virtual void ShowBanner() {}
    // Called also when no banner is shown.
    virtual void HideBanner() {}
    // Report ad_will_open first and ad_closed when it closes.
    virtual void ShowInterstitial() {}
    // Report ad_will_open first, rewardvideo_finished once when the reward is earned, and
    // ad_closed when it closes.
    virtual void ShowRewardedVideo() {}
    virtual bool IsBannerLoaded() { return false; }
    virtual bool IsInterstitalLoaded() { return false; }
    virtual bool IsVideoLoaded() { return false; }
    virtual void OnPause(bool /*isPaused*/) {}
    // Plays the next full-screen ad without sound.
    virtual void SetMute() {}
    // Requests a banner again unless one is already on its way.
    virtual void LoadBannerAgain() {}

    // Whether the player agreed to personalised ads; without an answer they did not.
    bool GdprAgreeState() const { return gdprAgreeState; }

    EventCallback eventCallback;
    int priorityBanner = 0;
    int priorityInterstitial = 0;
    int priorityVideo = 0;

protected:
    // Reports an event to whoever listens; dropped when nobody does.
    void SafeCallback(AdEvent adEvent);
    void GetPriority(const AdConfig& conf);

    engine::Handle<engine::GameObject> goParent;
    std::string appKey;
    std::string idBanner;
    std::string idInterstitail;
    std::string idVideo;
    std::shared_ptr<AdConfig> adConf;
    bool bannerLoaded = false;
    bool interstitialLoaded = false;
    int bannerFailedTimes = 0;
    int interstitialFailedTimes = 0;
    int rewardVideoFailedTimes = 0;
    static constexpr int maxRetryTimes = 3;
    bool gdprAgreeState = false;
    bool bannerRequesting = false;
};

}  // namespace KelvaraSDK
