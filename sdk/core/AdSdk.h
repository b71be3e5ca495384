#pragma once
// The mediation facade: the one face of the ad SDK to the game. It starts the networks the
// settings name (one announced per frame on the SDK bus, built by the game), relays their
// events a frame later, and mediates banners, interstitials, rewarded videos and the opening
// ad between them. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Task.h"
#include "platform/AdNetworkKit.h"
#include "sdk/adapters/AdBase.h"
#include "sdk/core/Singleton.h"

namespace KelvaraSDK {

class AdConfig;
struct SelfAdIconData;
class SelfAdQuitDialog;
class UIQuitWindow;

#ifndef TIDEMOOR_APP_VERSION
#define TIDEMOOR_APP_VERSION "1.0.0"
#endif

// The build's own SDK settings, from the text resource "KelvaraSDKConfig/config".
struct ConfigObject {
    int BannerPosition = 0;
    int AdOrientation = 0;
};

struct Config {
    static constexpr const char* VERSION = "1.3.0";
    // 1 puts banners at the top of the screen.
    static inline int BANNER_POSITION = 0;
    // 1 makes cross-promotion use its landscape pictures.
    static inline int AD_ORIENTATION = 0;
    // Reads the resource; a missing or unreadable one keeps both at 0.
    static void Init();
};

// Payload of "MESSAGE_ADSDK_INIT": what the game's builder needs to start one network.
struct AdInitObject {
    std::string adName;
    engine::GameObject* canvasGo = nullptr;
    std::shared_ptr<AdConfig> adConfig;
    bool gdprConsent = false;
    AdBase::EventCallback OnAdEvent;
};

// Every message of the SDK bus, with the arguments it carries.
namespace Messages {
// AdInitObject: one per configured provider, one per frame.
inline constexpr const char* MESSAGE_ADSDK_INIT = "MESSAGE_ADSDK_INIT";
// std::shared_ptr<AdBase>, AdBase::AdEvent: an adapter's report, one frame after it came.
inline constexpr const char* MESSAGE_ADSDK_EVENT = "MESSAGE_ADSDK_EVENT";
// No arguments: a show request was refused; listeners treat repeats as one.
inline constexpr const char* MESSAGE_ADSDK_CANCEL_EVENT = "MESSAGE_ADSDK_CANCEL_EVENT";
// int: the opening ad after a long absence, 0 an interstitial, 1 a rewarded video.
inline constexpr const char* MESSAGE_ADSDK_OPEN_ADS_LOADED = "MESSAGE_ADSDK_OPEN_ADS_LOADED";
// No arguments: a finished video that no reward waited for.
inline constexpr const char* MESSAGE_REWARDED_VIDEO_COMPLETE = "MESSAGE_REWARDED_VIDEO_COMPLETE";
inline constexpr const char* AD_ICON_DOWNLOAD_COMPLETED = "AD_ICON_DOWNLOAD_COMPLETED";
inline constexpr const char* SELFAD_CLOSED = "SELFAD_CLOSED";
inline constexpr const char* selfAdIconShow = "selfAdIconShow";
inline constexpr const char* selfAdIconClick = "selfAdIconClick";
}  // namespace Messages

// The names of the ad analytics events.
namespace StatConst {
inline constexpr const char* EX_NO_VIDEO = "ex_no_video";
inline constexpr const char* AD_INTERSTITIAL_OPEN = "ad_interstitial_open";
inline constexpr const char* AD_INTERSTITIAL_FAIL = "ad_interstitial_fail";
inline constexpr const char* AD_INTERSTITIAL_LOADED = "ad_interstitial_loaded";
inline constexpr const char* AD_REWARDVIDEO_OPEN = "ad_rewardvideo_open";
inline constexpr const char* AD_REWARDVIDEO_FAIL = "ad_rewardvideo_fail";
inline constexpr const char* AD_REWARDVIDEO_FINISH = "ad_rewardvideo_finish";
inline constexpr const char* AD_REWARDVIDEO_LOADED = "ad_rewardvideo_loaded";
inline constexpr const char* AD_INTERSTITIAL_REQUEST = "ad_interstitial_request";
inline constexpr const char* AD_REWARDVIDEO_REQUEST = "ad_rewardvideo_request";
inline constexpr const char* AD_BANNER_REQUEST = "ad_banner_request";
inline constexpr const char* AD_BANNER_LOADED = "ad_banner_loaded";
inline constexpr const char* AD_BANNER_FAIL = "ad_banner_fail";
}  // namespace StatConst

class AdSdk : public Singleton<AdSdk> {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // The save key of the last opening or menu video, written "YYYY-MM-DD HH:MM:SS" local.
    static constexpr const char* kLastDTKey = "lastDT";

    // Leaves the game for the phone's home screen (Android only; elsewhere nothing).
    static void SentToBack();

    // --- start-up ---
    // Keeps the canvas object and lists the installed packages.
    void InitWidgets(engine::GameObject* go);
    // Starts the mediation once the gate let this install through; later calls only move the
    // adapters' views to the new canvas. consent is the player's answer to the consent dialog.
    void InitAds(engine::GameObject* go, bool consent);
    // The game registers each adapter it built for an announced provider.
    void SetAdList(std::shared_ptr<AdBase> ad);
    // One log line per adapter with what it has loaded.
    void DebugFunction();

    // --- settings readers ---
    bool IsAdConfInited() const;
    bool IsShowProvider(const std::string& provider) const;
    std::string GetOnlineParam(const std::string& key) const;
    Pairs GetRemoteConfig(const std::string& key) const;
    int GetRatePopTimes() const;
    bool IsForceRedirect();
    int GetRedirectType();
    std::string GetRedirectUrl() const;
    bool IsSkipAd() const;
    // The running game's version text, which "skip_ad" names.
    static std::string AppVersion() { return TIDEMOOR_APP_VERSION; }
    float GetAdLoadingDuration() const;
    bool GetVideoSwitch() const { return switchMenu == 1; }
    bool GetAdAfterRated() const { return adAfterRate == 1; }
    const std::string& GetContactEmail() const { return email; }

    // --- banners and the opening ad ---
    void ShowBanner();
    void HideBanner();
    // Where the banner on screen lies, so a window can leave it room; none while none shows.
    static std::optional<platform::adkit::BannerPlace> ShownBanner();
    void OnPause();
    void OnResume();
    void ShowSwitchMenuVideo();

    // --- interstitials and rewarded videos ---
    bool CanShowInterstitial(int times);
    void ShowSmartInterstitial(int times);
    void ShowInterstitial();
    // Some adapter has a video loaded (no gate or settings check).
    bool IsVideoReady();
    // A rewarded video could start now: gate, settings, the per-run cap and a loaded video.
    bool canWatchVideo();
    // Shows a rewarded video; callback runs once, when that show reports the video finished
    // while it is open. Refusals broadcast "MESSAGE_ADSDK_CANCEL_EVENT" and never call it.
    void ShowRewardedVideo(std::function<void()> callback);
    void SetMute() { mute = true; }

    // --- quit, rating and cross-promotion ---
    // The quit dialog with a promo when cross-promotion has one, else the plain quit window;
    // without either template the app goes to the back at once.
    void ShowQuit();
    // The game's store page.
    static void ShowRate();
    // The promo of an icon in the own adapter's promo window.
    void ShowSelfAd(const SelfAdIconData& iconData, bool portrait);
    // Gate open, settings ready, a promo ready and "own" among the providers.
    bool IsShowSelfAd() const;
    bool IsShowRewardBoard() const;
    bool IsShowingQuitDialog() const;
    bool IsShowingMoreDialog() const { return uiMoreDialogShow; }
    void SetUIMoreState(bool isshow) { uiMoreDialogShow = isshow; }

    // A full-screen ad is on screen or about to be.
    bool IsFullScreenShowing() const { return mFullScreen != nullptr; }
    // The draws of the weighted picks (tests seed it).
    engine::RandomGenerator& Random() { return mRandom; }

    // --- fields ---
    std::vector<std::shared_ptr<AdBase>> adList;
    std::shared_ptr<AdBase> currentBanner;
    int PopVideoTimes = 0;
    engine::Handle<engine::GameObject> canvasGo;
    std::shared_ptr<AdConfig> adConfig;
    bool showSelfAd = false;
    bool isAdInited = false;
    bool showBanner = true;
    int switchMenu = 1;
    int adAfterRate = 0;
    std::string email;
    int redirectType = 0;
    int64_t pauseDT = 0;  // Unix seconds of the last pause
    int64_t lastDT = 0;   // Unix seconds of the last opening or menu video
    bool uiMoreDialogShow = false;
    engine::Handle<SelfAdQuitDialog> uiQuitDialog;
    engine::Handle<UIQuitWindow> uiQuitWindow;
    bool mute = false;
    std::function<void()> rewardedVideoFinishCallback;
    // The consent the adapters were started with; not given until the player answered.
    bool gdprConsent = false;

private:
    bool GateBlocks(bool interstitialLine) const;
    bool RatingBlocks() const;
    void Cancel() const;
    std::shared_ptr<AdBase> Pick(bool video);
    void OnAdEvent(AdBase& ad, AdBase::AdEvent e);
    void ChooseBanner();
    void HideCurrentBanner();
    void SaveLastDT() const;
    engine::Task<> WaitForSettings();
    engine::Task<> AnnounceProviders();
    engine::Task<> Relay(std::shared_ptr<AdBase> ad, AdBase::AdEvent e, std::function<void()> reward);
    engine::Task<> DelayedInterstitial(std::shared_ptr<AdBase> ad);

    engine::RandomGenerator mRandom;
    // The adapter whose full-screen ad is on screen (or waits for its delayed show).
    std::shared_ptr<AdBase> mFullScreen;
    // The rewarded video that may still pay: asked for, not yet closed, not yet paid.
    std::shared_ptr<AdBase> mVideoShow;
    // The app went to the background around a full-screen ad of its own.
    bool mPauseFromFullScreen = false;
};

// The weighted pick among the adapters with that kind loaded: running totals of their
// priorities in list order, and the adapter of the smallest total greater than the draw r
// wins. Nothing when no total is greater (every priority 0).
std::shared_ptr<AdBase> PickWeighted(const std::vector<std::shared_ptr<AdBase>>& ads, bool video, int r);

// "2026-12-28 06:16:51" for a local calendar time; the one form of "lastDT" on any locale.
std::string FormatLocalDateTime(int64_t unixSeconds);
// The Unix seconds of that form; nothing for any other text.
std::optional<int64_t> ParseLocalDateTime(const std::string& text);

}  // namespace KelvaraSDK
