/*
 * Supplies the Android step to the background and a set of SDK calls that answer "no" or just log.
 * LeastAdSdk fills each member of AdSdkCalls, so none is left as an empty function.
 */
#include "sdk/AdSdk.h"

#include "engine/Log.h"
#include "platform/AndroidBridge.h"
#include "platform/Identity.h"

namespace KelvaraSDK {

void AdSdk::SentToBack() {
    if (platform::Identity::IsAndroid()) platform::AndroidBridge::MoveTaskToBack();
}

AdSdkCalls LeastAdSdk() {
    AdSdkCalls c;
    c.isVideoReady = [] { return false; };
    // The reward is dropped without being run, so a caller should ask isVideoReady first.
    c.showRewardedVideo = [](std::function<void()>) { engine::Log::Info("[KelvaraSDK]:no rewarded video"); };
    c.isShowRate = [] { return false; };
    c.showBanner = [] { engine::Log::Debug("[KelvaraSDK]:banner shown"); };
    c.hideBanner = [] { engine::Log::Debug("[KelvaraSDK]:banner hidden"); };
    c.setIsRated = [](bool rated) {
        engine::Log::Debug(std::string("[KelvaraSDK]:rated ") + (rated ? "1" : "0"));
    };
    return c;
}

}  // namespace KelvaraSDK
