/*
 * Runs a full-screen show from its readiness check to its close. A show takes a new number, starts
 * the watch, reports ad_will_open and then calls Show; the result travels through OnMain to
 * HandleShowResult, which stops the watch and reports the close. The show number and the watch
 * together decide whether a result still counts, and the held volume is given back by whichever
 * ending comes first.
 */
#include "sdk/adapters/AdEngineAds.h"

#include "engine/Application.h"
#include "engine/Audio.h"
#include "sdk/adapters/MainThread.h"
#include "sdk/core/KelvaraUtils.h"

namespace KelvaraSDK {

using platform::engineads::Advertisement;
using platform::engineads::ShowOptions;
using platform::engineads::ShowResult;

AdEngineAds::AdEngineAds() {
    BindMainThread();
    // Back from the ad's screen the video is over, whether or not its result came.
    mPauseToken = engine::Application::pauseNotice().Add([this](bool paused) {
        if (!paused) RestoreVolume();
    });
}

// The adapter must be owned by a shared_ptr: otherwise the weak pointer is empty and the answer is
// dropped.
void AdEngineAds::OnMain(std::function<void(AdEngineAds&)> fn) {
    OnMainThread<AdEngineAds>(weak_from_this(), std::move(fn));
}

void AdEngineAds::OnInit() {
    if (!Advertisement::isSupported())
        KelvaraUtils::Log("AdSdk u3d cannot initialise: the platform is not supported");
    else if (Advertisement::isInitialized())
        KelvaraUtils::Log("AdSdk u3d is already initialised");
    else
        Advertisement::Initialize(appKey, false);
    AdBase::OnInit();
}

bool AdEngineAds::IsInterstitalLoaded() {
    return Advertisement::IsReady(idInterstitail);
}

bool AdEngineAds::IsVideoLoaded() {
    return Advertisement::IsReady(idVideo);
}

ShowOptions AdEngineAds::OptionsFor(int show, bool video) {
    mShow = show;
    // The watch starts before Show is called, so even a result delivered from inside Show finds it
    // running.
    mWatch.Begin([this] {
        RestoreVolume();
        SafeCallback(ad_closed);
    });
    ShowOptions options;
    options.resultCallback = [this, show, video](ShowResult result) {
        OnMain([result, show, video](AdEngineAds& a) {
            // If show 1 was given up and show 2 is open, a late result of 1 fails on 2 != 1; with
            // no newer show the numbers match and the stopped watch drops it.
            if (a.mShow != show || !a.mWatch.Watching()) return;
            if (video) a.RestoreVolume();
            a.HandleShowResult(result, video);
        });
    };
    return options;
}

void AdEngineAds::ShowInterstitial() {
    if (!IsInterstitalLoaded()) return;
    ShowOptions options = OptionsFor(mShow + 1, false);
    SafeCallback(ad_will_open);
    Advertisement::Show(idInterstitail, std::move(options));
}

void AdEngineAds::ShowRewardedVideo() {
    if (!IsVideoLoaded()) return;
    RestoreVolume();  // a video whose end never came gives its volume back first
    // Read only after the restore: with a game volume of 0.8 and an earlier muted video still
    // holding it, reading first would save 0 and lose the 0.8.
    mVolumeBefore = engine::Audio::masterVolume();
    mVolumeHeld = true;
    if (mute) engine::Audio::SetMasterVolume(0);
    ShowOptions options = OptionsFor(mShow + 1, true);
    SafeCallback(ad_will_open);
    Advertisement::Show(idVideo, std::move(options));
}

void AdEngineAds::RestoreVolume() {
    if (!mVolumeHeld) return;
    mVolumeHeld = false;
    engine::Audio::SetMasterVolume(mVolumeBefore);
}

void AdEngineAds::HandleShowResult(ShowResult result, bool video) {
    // Stopped before the events go out, so a listener that opens the next show from ad_closed
    // keeps that show's watch.
    mWatch.End();
    switch (result) {
        case ShowResult::Failed:
            KelvaraUtils::Log("AdSdk u3d the video failed");
            SafeCallback(ad_closed);
            SafeCallback(rewardvideo_failed);
            break;
        case ShowResult::Skipped:
            SafeCallback(ad_closed);
            KelvaraUtils::Log("AdSdk u3d the video was skipped");
            break;
        case ShowResult::Finished:
            KelvaraUtils::Log("AdSdk u3d the video completed and the player can be rewarded");
            // An interstitial that plays to its end earns nothing: only a video's finish pays.
            if (video) SafeCallback(rewardvideo_finished);
            SafeCallback(ad_closed);
            break;
    }
}

}  // namespace KelvaraSDK
