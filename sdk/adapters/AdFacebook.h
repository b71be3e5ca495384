#pragma once
// The adapter of the social network's ad network (platform/SocialAds.h): its 50-pixel banner,
// interstitial and rewarded video, each registered with the SDK canvas, reloaded after
// failures, every step reported as an AdEvent on the main thread. A hidden banner is disposed
// and a fresh one requested for the next show.
#include <functional>
#include <memory>
#include <string>

#include "platform/SocialAds.h"
#include "sdk/adapters/AdBase.h"
#include "sdk/adapters/ShowWatch.h"

namespace KelvaraSDK {

class AdFacebook : public AdBase {
public:
    AdFacebook();
    ~AdFacebook() override;

    std::string ToString() const override { return "fb"; }
    void RequestBanner() override;
    void RequestInterstitial() override;
    void RequestVideo() override;
    void AddTestDevice(const std::string& deviceId) override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    void ShowRewardedVideo() override;
    bool IsBannerLoaded() override { return bannerLoaded; }
    bool IsInterstitalLoaded() override { return interstitialLoaded; }
    bool IsVideoLoaded() override { return videoLoaded; }
    void LoadBannerAgain() override;

protected:
    void OnMain(std::function<void(AdFacebook&)> fn);

    std::shared_ptr<platform::social::AdView> bannerAd;
    std::shared_ptr<platform::social::InterstitialAd> interstitialAd;
    std::shared_ptr<platform::social::RewardedVideoAd> rewardedVideoAd;
    bool videoLoaded = false;

private:
    void OnInterstitialClosed();
    void OnVideoClosed();
    ShowWatch mWatch;
};

}  // namespace KelvaraSDK
