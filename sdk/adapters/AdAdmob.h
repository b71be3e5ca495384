#pragma once
// The adapter of the Google ad network (platform/GoogleAds.h): its banner, interstitial and
// rewarded video, reloaded after failures, every step reported as an AdEvent on the main
// thread. A rewarded video pays once both its reward and its close were seen, in either order;
// both flags start clear with each video, and a video object that is done with is destroyed.
#include <memory>
#include <string>

#include "platform/GoogleAds.h"
#include "sdk/adapters/AdBase.h"
#include "sdk/adapters/ShowWatch.h"

namespace KelvaraSDK {

class AdAdmob : public AdBase {
public:
    // The network's public test units, used instead of the configured ids while on.
    static inline bool forTest = false;
    static constexpr const char* kTestBanner = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestVideo = "ca-app-pub-3940256099942544/5224354917";

    AdAdmob();
    ~AdAdmob() override;

    std::string ToString() const override { return "admob"; }
    void RequestBanner() override;
    void RequestInterstitial() override;
    void RequestVideo() override;
    void AddTestDevice(const std::string& deviceId) override { testDeviceId = deviceId; }
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    void ShowRewardedVideo() override;
    bool IsBannerLoaded() override { return bannerLoaded; }
    bool IsInterstitalLoaded() override { return interstitial && interstitial->IsLoaded(); }
    bool IsVideoLoaded() override { return rewardedAd && rewardedAd->IsLoaded(); }
    void LoadBannerAgain() override;

protected:
    platform::google::AdRequest CreateAdRequest() const;
    // Runs fn on the main thread while this adapter lives.
    void OnMain(std::function<void(AdAdmob&)> fn);

    std::shared_ptr<platform::google::BannerView> bannerView;
    std::shared_ptr<platform::google::InterstitialAd> interstitial;
    std::shared_ptr<platform::google::RewardedAd> rewardedAd;
    // A video closed before its reward came: kept until the reward comes late or the next
    // video opens.
    std::shared_ptr<platform::google::RewardedAd> closedVideo;
    bool getReward = false;
    bool hasRewardClosed = false;
    std::string testDeviceId;

private:
    void OnVideoReward(const platform::google::RewardedAd* from);
    void OnVideoClosed(const platform::google::RewardedAd* from);
    void OnInterstitialClosed();
    ShowWatch mWatch;
};

}  // namespace KelvaraSDK
