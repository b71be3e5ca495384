#pragma once
// The adapter of the engine maker's ad network (platform/EngineAds.h), which fills its
// placements by itself once started with the app key: it answers whether a placement is
// ready, shows interstitials and rewarded videos by placement, and turns the show's result
// into AdEvents. While muted a rewarded video plays with the game's master volume at 0; the
// volume comes back when the video ends by any path, also when its result never comes (the
// app's return from the ad). Only a rewarded video that finishes reports the finish. A show
// whose result never comes ends as closed soon after the app is back (ShowWatch).
#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "platform/EngineAds.h"
#include "sdk/adapters/AdBase.h"
#include "sdk/adapters/ShowWatch.h"

namespace KelvaraSDK {

class AdEngineAds : public AdBase {
public:
    AdEngineAds();

    std::string ToString() const override { return "u3d"; }
    void OnInit() override;
    void ShowInterstitial() override;
    void ShowRewardedVideo() override;
    bool IsInterstitalLoaded() override;
    bool IsVideoLoaded() override;
    void SetMute() override { mute = true; }
    // video: the result of a rewarded video (a finish may pay), else of an interstitial.
    void HandleShowResult(platform::engineads::ShowResult result, bool video);

protected:
    bool mute = false;

private:
    void OnMain(std::function<void(AdEngineAds&)> fn);
    // The result handler of show number `show`: a late result of a show that ended is dropped.
    platform::engineads::ShowOptions OptionsFor(int show, bool video);
    void RestoreVolume();
    // The volume to put back when the video under way ends; none while no video plays.
    bool mVolumeHeld = false;
    float mVolumeBefore = 1;
    engine::ListenerToken mPauseToken;
    int mShow = 0;
    ShowWatch mWatch;
};

}  // namespace KelvaraSDK
