#pragma once
// The ad SDK's face to the game, as far as the game's windows use it yet: rewarded videos,
// the banner and the rating rule. Until the SDK is built, app/ installs the least of each: no
// video is ever ready, the banner is only logged and the rating prompt is never due.
#include <functional>

#include "engine/Seam.h"

namespace KelvaraSDK {

struct AdSdkCalls {
    static constexpr const char* seamName = "KelvaraSDK::AdSdk";
    std::function<bool()> isVideoReady;
    // Shows a rewarded video; reward runs once, when the video was watched to its end.
    std::function<void(std::function<void()> reward)> showRewardedVideo;
    // RateController::IsShowRate: counts one rating opportunity and answers whether to ask.
    std::function<bool()> isShowRate;
    // The banner at the foot of the game window.
    std::function<void()> showBanner;
    std::function<void()> hideBanner;
    // RateController::SetIsRated: the player has answered the rating window; never ask again.
    std::function<void(bool rated)> setIsRated;
};
using AdSdkSeam = engine::Seam<AdSdkCalls>;

class AdSdk {
public:
    static bool IsVideoReady() { return AdSdkSeam::Call<&AdSdkCalls::isVideoReady>(); }
    static void ShowRewardedVideo(std::function<void()> reward) {
        AdSdkSeam::Call<&AdSdkCalls::showRewardedVideo>(std::move(reward));
    }
    static void ShowBanner() { AdSdkSeam::Call<&AdSdkCalls::showBanner>(); }
    static void HideBanner() { AdSdkSeam::Call<&AdSdkCalls::hideBanner>(); }
    // On Android the activity moves its task to the back; elsewhere nothing happens.
    static void SentToBack();
};

class RateController {
public:
    static bool IsShowRate() { return AdSdkSeam::Call<&AdSdkCalls::isShowRate>(); }
    static void SetIsRated(bool rated) { AdSdkSeam::Call<&AdSdkCalls::setIsRated>(rated); }
};

// The least SDK: no video ready (a request shows nothing and never rewards), no rating due,
// the banner and the rated flag only logged.
AdSdkCalls LeastAdSdk();

}  // namespace KelvaraSDK
