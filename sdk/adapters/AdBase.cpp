/*
 * Holds the setup that ad adapters share: it reads ids and priorities from the configuration, then
 * requests each kind of ad that is enabled and has a priority of at least 1. Init drives it all,
 * calling GetPriority and then OnInit, which calls the adapter's own request methods. Events go
 * out through SafeCallback to the one callback given to Init.
 */
#include "sdk/adapters/AdBase.h"

#include <algorithm>

#include "sdk/core/AdConfig.h"
#include "sdk/core/KelvaraUtils.h"

namespace KelvaraSDK {

namespace {
const char* Flag(bool b) {
    return b ? "True" : "False";
}

// A priority that does not parse counts as 0, and so does a negative one: a weight below
// zero would pull the running totals of the weighted picks backwards.
int PriorityOf(const std::string& value) {
    return std::max(0, KelvaraUtils::ParserInt(value, 0));
}
}  // namespace

const char* AdBase::EventName(AdEvent e) {
    // Indexed by the enum's value, so the names must stay in the order of AdEvent. A value outside
    // the range gives an empty string.
    static constexpr const char* kNames[kAdEventCount] = {
        "banner_loaded",       "banner_failed",        "interstitial_loaded", "interstitial_failed",
        "interstitial_opened", "interstitial_closed",  "rewardvideo_loaded",  "rewardvideo_failed",
        "rewardvideo_opened",  "rewardvideo_finished", "rewardvideo_closed",  "interstitial_request",
        "rewardvideo_request", "banner_request",       "ad_will_open",        "ad_closed"};
    const int i = static_cast<int>(e);
    return i >= 0 && i < kAdEventCount ? kNames[i] : "";
}

void AdBase::Init(engine::GameObject* go, std::shared_ptr<AdConfig> conf, bool gdprState,
                  EventCallback callback) {
    // The callback and the consent state are stored before OnInit, because the requests made there
    // already report events and build ad requests from that state.
    eventCallback = std::move(callback);
    gdprAgreeState = gdprState;
    bannerFailedTimes = interstitialFailedTimes = rewardVideoFailedTimes = 0;
    bannerLoaded = interstitialLoaded = false;
    goParent = engine::Handle<engine::GameObject>(go);
    adConf = std::move(conf);
    const std::string name = ToString();
    if (adConf) {
        GetPriority(*adConf);
        // Keys are built from the adapter's name: for "admob" the group is "admob_ids", with
        // "admob_b" for the banner, "admob_f" for the interstitial and "admob_v" for the video.
        for (const auto& [key, value] : adConf->GetAdConfiguration(name + "_ids")) {
            // An empty value does not overwrite the id already held.
            if (value.empty()) continue;
            if (key == name + "_b")
                idBanner = value;
            else if (key == name + "_f")
                idInterstitail = value;
            else if (key == name + "_v")
                idVideo = value;
            else if (key == "app_key")
                appKey = value;
        }
    }
    KelvaraUtils::Log("AdSdk Init " + name + ", conf.showBanner: " + Flag(adConf && adConf->showBanner()) +
                      ", conf.showInterstitial: " + Flag(adConf && adConf->showInterstitial()) +
                      ", conf.showRewardedVideo: " + Flag(adConf && adConf->showRewardedVideo()));
    OnInit();
}

// Looks for this adapter's key in each of the three lists. With no matching entry the priority
// keeps its former value. A "-2" becomes 0, which OnInit treats as switched off.
void AdBase::GetPriority(const AdConfig& conf) {
    const std::string name = ToString();
    for (const auto& [key, value] : conf.GetBannerOpts())
        if (key == name + "_b") priorityBanner = PriorityOf(value);
    for (const auto& [key, value] : conf.GetInterstitialOpts())
        if (key == name + "_f") priorityInterstitial = PriorityOf(value);
    for (const auto& [key, value] : conf.GetVideoOpts())
        if (key == name + "_v") priorityVideo = PriorityOf(value);
    KelvaraUtils::Log("AdSdk GetPriority " + name + " priorityBanner = " + std::to_string(priorityBanner) +
                      ", priorityInterstitial = " + std::to_string(priorityInterstitial) +
                      ", priorityVideo = " + std::to_string(priorityVideo));
}

void AdBase::OnInit() {
    KelvaraUtils::Log(
        "AdSdk Init " + ToString() + ", appKey: " + appKey + ", idInterstitail: " + idInterstitail +
        ", priorityInterstitial = " + std::to_string(priorityInterstitial) + ", idVideo: " + idVideo +
        ", idBanner: " + idBanner + ", priorityVideo = " + std::to_string(priorityVideo));
    // Without a configuration nothing is requested, though Init has still stored the callback and
    // reset the counters.
    if (!adConf) return;
    if (adConf->showBanner() && priorityBanner >= 1) {
        // The request event goes out before the request itself, so listeners hear of it ahead of
        // any loaded or failed event.
        SafeCallback(banner_request);
        RequestBanner();
    }
    if (adConf->showInterstitial() && priorityInterstitial >= 1) {
        SafeCallback(interstitial_request);
        RequestInterstitial();
    }
    if (adConf->showRewardedVideo() && priorityVideo >= 1) {
        SafeCallback(rewardvideo_request);
        RequestVideo();
    }
}

void AdBase::SafeCallback(AdEvent adEvent) {
    // With no callback set the event is dropped, so adapters can report without checking first.
    if (eventCallback) eventCallback(*this, adEvent);
}

}  // namespace KelvaraSDK
