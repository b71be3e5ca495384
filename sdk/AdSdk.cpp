#include "sdk/AdSdk.h"

#include "engine/Log.h"

namespace KelvaraSDK {

AdSdkCalls LeastAdSdk() {
    AdSdkCalls c;
    c.isVideoReady = [] { return false; };
    c.showRewardedVideo = [](std::function<void()>) { engine::Log::Info("[KelvaraSDK]:no rewarded video"); };
    c.isShowRate = [] { return false; };
    return c;
}

}  // namespace KelvaraSDK
