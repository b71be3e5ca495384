#pragma once
// The ad settings: switches, pacing numbers and the provider list, parsed from the remote
// settings. Most settings are option strings, "key=value;key=value": split at ";", then each
// item at "="; only an item of exactly two parts is a pair, pairs keep their order and a key
// may repeat. Numbers from outside are clamped to what the game can stand.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/core/RemoteConfigProvider.h"

namespace KelvaraSDK {

using OptionPair = std::pair<std::string, std::string>;
using OptionList = std::vector<OptionPair>;

class AdConfig {
public:
    // Raised on the SDK bus after every parse attempt, with this object (an AdConfig*).
    static constexpr const char* AD_CONFIG_INITED = "ad_config_inited";
    // The longest random wait before an interstitial: below the game's 5 s interstitial wait,
    // so the wait never gives up on an ad that is still about to show.
    static constexpr int kMaxDelaySeconds = 4;

    static inline bool hasAdmobBidding = false;
    static inline bool admobBiddingReady = false;
    static inline bool hasFbBidding = false;

    AdConfig();
    ~AdConfig();
    AdConfig(const AdConfig&) = delete;
    AdConfig& operator=(const AdConfig&) = delete;

    // One parse attempt; raises AD_CONFIG_INITED with this object.
    void Init();
    static void OnAdmobBiddingReady() { admobBiddingReady = true; }

    // The raw setting from this attempt's provider ("" before the first Init).
    std::string GetValue(const std::string& key) const;
    OptionList GetOpts(const std::string& key) const { return ParserParams(GetValue(key)); }
    // Any option string as pairs; each pair is logged.
    static OptionList ParserParams(const std::string& paramStr);
    // The setting named provider (adapters pass their name + "_ids").
    OptionList GetAdConfiguration(const std::string& provider) const { return GetOpts(provider); }
    // "banner_opts" / "full_opts" / "video_opts", or their "_abid" forms while hasAdmobBidding.
    OptionList GetBannerOpts() const { return GetOpts(Bidding("banner_opts")); }
    OptionList GetInterstitialOpts() const { return GetOpts(Bidding("full_opts")); }
    OptionList GetVideoOpts() const { return GetOpts(Bidding("video_opts")); }
    OptionList GetBiddingOpts() const { return GetOpts("bidding_opts"); }
    OptionList GetAppOpts() const { return GetOpts("app_opts"); }
    OptionList GetOwnOpts() const { return GetOpts("own_opts"); }
    OptionList GetFBShareOpts() const { return GetOpts("fb_share"); }
    OptionList GetNotification() const { return GetOpts("notification"); }
    OptionList GetIpFilterOpts() const { return GetOpts("ip_filter"); }
    OptionList GetAdBuildOpts() const { return GetOpts("ad_build"); }
    OptionList GetGameOpts() const { return GetOpts("in_game_opts"); }
    OptionList GetPlacementOpts() const { return GetOpts("own_n_opts"); }

    // Steps of Init.
    void SetDefaultValue();
    void ParseProvider();
    void ParseAdOpts();

    std::vector<std::string> providers;
    bool showBanner() const { return mShowBanner; }
    bool showInterstitial() const { return mShowInterstitial; }
    bool showRewardedVideo() const { return mShowRewardedVideo; }
    int showInterval() const { return mShowInterval; }
    int showVideoTimes() const { return mShowVideoTimes; }
    int menuVideoInterval() const { return mMenuVideoInterval; }
    int resumeVideo() const { return mResumeVideo; }
    int delay() const { return mDelay; }
    bool isInit() const { return mIsInit; }
    RemoteConfigProvider* remoteConfig() const { return mRemoteConfig.get(); }

    // Tests and the desktop stand-in give their own provider kind; the default is the engine's.
    using ProviderFactory = std::unique_ptr<RemoteConfigProvider> (*)();
    static void SetProviderFactory(ProviderFactory factory);

private:
    static std::string Bidding(const char* key) { return hasAdmobBidding ? std::string(key) + "_abid" : key; }

    bool mShowBanner = false, mShowInterstitial = false, mShowRewardedVideo = false;
    int mShowInterval = 0, mShowVideoTimes = 0, mMenuVideoInterval = 0, mResumeVideo = 0, mDelay = 0;
    bool mIsInit = false;
    std::unique_ptr<RemoteConfigProvider> mRemoteConfig;
};

// The facade's readers of the remaining option strings, over the facade's AdConfig (null when it
// has none: each then answers its default). AdSdk forwards to these.
class AdConfigReaders {
public:
    static bool IsAdConfInited(const AdConfig* config) { return config && config->isInit(); }
    static bool IsShowProvider(const AdConfig* config, const std::string& provider);
    static std::string GetOnlineParam(const AdConfig* config, const std::string& key);
    static OptionList GetRemoteConfig(const AdConfig* config, const std::string& key);
    static int GetRatePopTimes(const AdConfig* config);
    // The first "force_redirect" entry's integer (0 when bad); nothing when absent, and then the
    // facade's redirectType keeps its value.
    static std::optional<int> ReadRedirectType(const AdConfig* config);
    static std::string GetRedirectUrl(const AdConfig* config);
    static bool IsSkipAd(const AdConfig* config, const std::string& appVersion);
    static float GetAdLoadingDuration(const AdConfig* config);
    // "switch_menu", "ad_after_rate" and "contact_email" applied in order over the current values
    // (a bad integer keeps the current value).
    static void ReadAppSwitches(const AdConfig* config, int& switchMenu, int& adAfterRate,
                                std::string& email);
    static std::string GetFbShareUrl(const AdConfig* config);
    static std::vector<int> GetNotificationContent(const AdConfig* config);
    static bool IsFilterIp(const AdConfig* config);
    static std::string GetCheckUrl(const AdConfig* config);

    // The share address when the settings name none (a build setting).
    static constexpr const char* kDefaultFbShareUrl = "https://www.facebook.com/watch/";
};

}  // namespace KelvaraSDK
