/*
 * Imitates a network by turning scripted outcomes into the events a real one would send. Requests
 * go through Answer and shows through PlayShow and EndShow, and nearly all their events pass
 * through Raise, which keeps the loaded and showing flags in step. With showSeconds at 0 a whole
 * show, including the request for the next ad, happens inside the show call; otherwise a delayed
 * task ends it.
 */
#include "sdk/adapters/AdStandIn.h"

#include <algorithm>

#include "engine/TimedTasks.h"
#include "sdk/core/KelvaraUtils.h"

namespace KelvaraSDK {

AdStandIn::AdStandIn(std::string providerName, Script s) : script(s), mName(std::move(providerName)) {}

void AdStandIn::Record(const std::string& name) {
    mCalls.push_back({name, gdprAgreeState});
}

int AdStandIn::Count(const std::string& name) const {
    return static_cast<int>(
        std::count_if(mCalls.begin(), mCalls.end(), [&](const Call& c) { return c.name == name; }));
}

// A silent outcome matches neither test, so no event goes out and the flags stay as they were.
void AdStandIn::Answer(Load outcome, AdEvent loaded, AdEvent failed) {
    if (outcome == Load::loads) Raise(loaded);
    if (outcome == Load::fails) Raise(failed);
}

void AdStandIn::RequestBanner() {
    Record("RequestBanner");
    // Set before the answer, because Raise clears it from inside Answer; set afterwards it would
    // stay on and block LoadBannerAgain.
    bannerRequesting = true;
    Answer(script.banner, banner_loaded, banner_failed);
}

void AdStandIn::RequestInterstitial() {
    Record("RequestInterstitial");
    Answer(script.interstitial, interstitial_loaded, interstitial_failed);
}

void AdStandIn::RequestVideo() {
    Record("RequestVideo");
    Answer(script.video, rewardvideo_loaded, rewardvideo_failed);
}

void AdStandIn::ShowBanner() {
    Record("ShowBanner");
    mBannerShown = bannerLoaded;
}

void AdStandIn::HideBanner() {
    Record("HideBanner");
    mBannerShown = false;
}

void AdStandIn::LoadBannerAgain() {
    Record("LoadBannerAgain");
    // A request made here is recorded as well, so one call can add both names to the list.
    if (!bannerRequesting) RequestBanner();
}

void AdStandIn::SetMute() {
    Record("SetMute");
}

void AdStandIn::ShowInterstitial() {
    Record("ShowInterstitial");
    PlayShow(false);
}

void AdStandIn::ShowRewardedVideo() {
    Record("ShowRewardedVideo");
    PlayShow(true);
}

void AdStandIn::PlayShow(bool video) {
    if (video ? !mVideoLoaded : !interstitialLoaded) {
        Raise(video ? rewardvideo_failed : interstitial_failed);
        return;
    }
    if (script.show == Play::fails) {
        Raise(video ? rewardvideo_failed : interstitial_failed);
        return;
    }
    Raise(ad_will_open);
    mShowing = video ? Shown::video : Shown::interstitial;
    if (video)
        mVideoLoaded = false;
    else
        interstitialLoaded = false;
    // The show stays open until Complete, or an ad_closed raised by hand, ends it.
    if (script.show == Play::hangs) return;
    const bool earned = video && script.show == Play::finishes;
    if (script.showSeconds <= 0) {
        EndShow(earned);
        return;
    }
    KelvaraUtils::Log(mName + " stand-in " + (video ? "video" : "interstitial") + " playing");
    // The delayed end must not keep the adapter alive; when it is gone by then, the task does
    // nothing.
    std::weak_ptr<AdBase> weak = weak_from_this();
    engine::TimedTasks::Delay(script.showSeconds, [weak, earned] {
        if (auto self = std::static_pointer_cast<AdStandIn>(weak.lock())) self->EndShow(earned);
    });
}

void AdStandIn::Complete(bool earned) {
    EndShow(earned);
}

void AdStandIn::EndShow(bool earned) {
    if (mShowing == Shown::none) return;
    const bool video = mShowing == Shown::video;
    // Cleared before the events, so a listener that calls Complete from one of them finds no show
    // and the reward is reported once.
    mShowing = Shown::none;
    if (earned && video) Raise(rewardvideo_finished);
    Raise(video ? rewardvideo_closed : interstitial_closed);
    Raise(ad_closed);
    // With the default script a video sends 14, 9, 10, 15, then 12 and 6: open, finished, closed,
    // ad closed, the next request and its load.
    if (!script.reloadAfterClose) return;
    if (video) {
        SafeCallback(rewardvideo_request);
        RequestVideo();
    } else {
        SafeCallback(interstitial_request);
        RequestInterstitial();
    }
}

void AdStandIn::Raise(AdEvent e) {
    switch (e) {
        case banner_loaded:
            bannerLoaded = true, bannerRequesting = false;
            break;
        case banner_failed:
            bannerLoaded = false, bannerRequesting = false;
            break;
        case interstitial_loaded:
            interstitialLoaded = true;
            break;
        case interstitial_failed:
            interstitialLoaded = false;
            break;
        case rewardvideo_loaded:
            mVideoLoaded = true;
            break;
        case rewardvideo_failed:
            mVideoLoaded = false;
            break;
        case ad_closed:
            mShowing = Shown::none;
            break;
        default:
            break;
    }
    // Sent after the flags change, so a listener that asks what is loaded gets the new state.
    SafeCallback(e);
}

void AdStandIn::SetLoaded(bool banner, bool interstitial, bool video) {
    bannerLoaded = banner;
    interstitialLoaded = interstitial;
    mVideoLoaded = video;
}

}  // namespace KelvaraSDK
