/*
 * Keeps at most one ad object per format, with flags beside it that say what can be shown. A
 * request disposes the old object, creates a new one, attaches its handlers and only then starts
 * the load. The load, failure and close handlers move to the main thread and check that their
 * object is still the current one before they touch flags or report events. Both full-screen
 * formats share one watch, and a close, whether from the network or from the watch, runs through
 * one method that reports it and prepares the next ad.
 */
#include "sdk/adapters/AdFacebook.h"

#include "platform/Identity.h"
#include "sdk/adapters/MainThread.h"
#include "sdk/core/AdSdk.h"
#include "sdk/core/KelvaraUtils.h"

namespace KelvaraSDK {

using namespace platform::social;

namespace {
// Accepts an empty pointer, and drops the reference even when the ad is no longer valid, so the
// caller's pointer is null afterwards in every case.
template <class T>
void DisposeIfValid(std::shared_ptr<T>& ad) {
    if (ad && ad->IsValid()) ad->Dispose();
    ad.reset();
}
}  // namespace

AdFacebook::AdFacebook() {
    BindMainThread();
}

AdFacebook::~AdFacebook() {
    DisposeIfValid(bannerAd);
    DisposeIfValid(interstitialAd);
    DisposeIfValid(rewardedVideoAd);
}

// A queued answer holds only a weak reference, so an adapter destroyed before the next frame is
// not touched by it.
void AdFacebook::OnMain(std::function<void(AdFacebook&)> fn) {
    OnMainThread<AdFacebook>(weak_from_this(), std::move(fn));
}

void AdFacebook::AddTestDevice(const std::string& deviceId) {
    AdSettings::AddTestDevice(deviceId);
}

void AdFacebook::RequestBanner() {
    if (idBanner.empty()) {
        KelvaraUtils::Log("AdSdk Facebook RequestBanner banner id = null");
        return;
    }
    DisposeIfValid(bannerAd);
    bannerLoaded = false;
    bannerRequesting = true;
    bannerAd = AdView::Create(idBanner, AdSize::BANNER_HEIGHT_50);
    bannerAd->Register(goParent.get());
    // Serves only as an identity to compare with the current banner and is never dereferenced: an
    // answer queued by a banner that HideBanner has since replaced must not mark the new one as
    // loaded.
    const AdView* view = bannerAd.get();
    bannerAd->AdViewDidLoad = [this, view] {
        OnMain([view](AdFacebook& a) {
            if (a.bannerAd.get() != view) return;
            a.bannerRequesting = false;
            KelvaraUtils::Log("AdSdk Facebook Ad view loaded.");
            a.bannerLoaded = true;
            a.bannerFailedTimes = 0;
            a.SafeCallback(banner_loaded);
        });
    };
    bannerAd->AdViewDidFailWithError = [this, view](const std::string& error) {
        OnMain([view, error](AdFacebook& a) {
            if (a.bannerAd.get() != view) return;
            KelvaraUtils::Log("AdSdk Facebook Ad view failed to load with error: " + error);
            // Failures 1 and 2 load the same view again; failure 3 clears bannerRequesting, which
            // lets LoadBannerAgain start a new request. Only a successful load sets the count back
            // to 0, so a request made after failure 3 gets no retry if it fails as number 4.
            if (++a.bannerFailedTimes > 2)
                a.bannerRequesting = false;
            else
                a.bannerAd->LoadAd();
            a.SafeCallback(banner_failed);
        });
    };
    bannerAd->LoadAd();
}

void AdFacebook::LoadBannerAgain() {
    if (!bannerRequesting) RequestBanner();
}

void AdFacebook::ShowBanner() {
    if (!bannerLoaded || !bannerAd) return;
    // Position 1 is the top; any other value puts the banner at the bottom.
    bannerAd->Show(Config::BANNER_POSITION == 1 ? AdPosition::TOP : AdPosition::BOTTOM);
}

void AdFacebook::HideBanner() {
    // Without a banner object there is nothing to replace, so a hide before the first request
    // starts no load.
    if (!bannerAd) return;
    bannerLoaded = false;
    DisposeIfValid(bannerAd);
    RequestBanner();  // a fresh banner for the next show
}

void AdFacebook::RequestInterstitial() {
    if (idInterstitail.empty()) {
        KelvaraUtils::Log("AdSdk Facebook RequestInterstitial interstitial id = null");
        return;
    }
    DisposeIfValid(interstitialAd);
    interstitialAd = InterstitialAd::Create(idInterstitail);
    interstitialAd->Register(goParent.get());
    const InterstitialAd* ad = interstitialAd.get();
    // The handlers copy this test, so an answer from a replaced interstitial neither changes the
    // flags nor reports an event.
    auto mine = [ad](AdFacebook& a) { return a.interstitialAd.get() == ad; };
    interstitialAd->InterstitialAdDidLoad = [this, mine] {
        OnMain([mine](AdFacebook& a) {
            if (!mine(a)) return;
            KelvaraUtils::Log("Facebook Interstitial ad loaded.");
            a.interstitialLoaded = true;
            a.interstitialFailedTimes = 0;
            a.SafeCallback(interstitial_loaded);
        });
    };
    interstitialAd->InterstitialAdDidFailWithError = [this, mine](const std::string& error) {
        OnMain([mine, error](AdFacebook& a) {
            if (!mine(a)) return;
            KelvaraUtils::Log("Facebook Interstitial ad failed to load with error: " + error);
            a.interstitialLoaded = false;
            // Loads again after failures 1 and 2 and stops at 3. The event goes out each time, so
            // three failures in a row report interstitial_failed three times.
            if (++a.interstitialFailedTimes <= 2) a.interstitialAd->LoadAd();
            a.SafeCallback(interstitial_failed);
        });
    };
    interstitialAd->InterstitialAdDidClick = [] { KelvaraUtils::Log("Facebook Interstitial ad clicked."); };
    interstitialAd->InterstitialAdDidClose = [this, mine] {
        OnMain([mine](AdFacebook& a) {
            if (mine(a)) a.OnInterstitialClosed();
        });
    };
    interstitialAd->LoadAd();
}

// Ends the show for both the network's close handler and the watch. Android loads again on the
// same object, whose handlers are still attached, while iOS builds a new one; on any other
// platform no load is started here.
void AdFacebook::OnInterstitialClosed() {
    mWatch.End();
    KelvaraUtils::Log("Facebook Interstitial ad close.");
    SafeCallback(interstitial_closed);
    SafeCallback(ad_closed);
    if (platform::Identity::IsAndroid())
        interstitialAd->LoadAd();
    else if (platform::Identity::IsIOS())
        RequestInterstitial();
}

void AdFacebook::ShowInterstitial() {
    if (!interstitialLoaded || !interstitialAd) return;
    // Begun before the event and before Show, because the watch ignores a pause that comes while
    // it is not watching.
    mWatch.Begin([this] { OnInterstitialClosed(); });
    SafeCallback(ad_will_open);
    interstitialAd->Show();
    // Turns away a further show until a load sets the flag again.
    interstitialLoaded = false;
}

void AdFacebook::RequestVideo() {
    if (idVideo.empty()) {
        KelvaraUtils::Log("AdSdk Facebook RequestVideo video id = null");
        return;
    }
    DisposeIfValid(rewardedVideoAd);
    // The new object has nothing to play yet, so a show asked for before its answer is refused.
    videoLoaded = false;
    rewardedVideoAd = RewardedVideoAd::Create(idVideo);
    rewardedVideoAd->Register(goParent.get());
    const RewardedVideoAd* ad = rewardedVideoAd.get();
    auto mine = [ad](AdFacebook& a) { return a.rewardedVideoAd.get() == ad; };
    rewardedVideoAd->RewardedVideoAdDidLoad = [this, mine] {
        OnMain([mine](AdFacebook& a) {
            if (!mine(a)) return;
            a.videoLoaded = true;
            a.rewardVideoFailedTimes = 0;
            KelvaraUtils::Log("Facebook RewardedVideo loaded. Click show to present!");
            a.SafeCallback(rewardvideo_loaded);
        });
    };
    rewardedVideoAd->RewardedVideoAdDidFailWithError = [this, mine](const std::string& error) {
        OnMain([mine, error](AdFacebook& a) {
            if (!mine(a)) return;
            KelvaraUtils::Log("Facebook RewardedVideo failed. error: " + error);
            if (++a.rewardVideoFailedTimes <= 2) a.rewardedVideoAd->LoadAd();
            a.SafeCallback(rewardvideo_failed);
        });
    };
    rewardedVideoAd->RewardedVideoAdWillLogImpression = [this, mine] {
        OnMain([mine](AdFacebook& a) {
            if (!mine(a)) return;
            KelvaraUtils::Log("Facebook RewardedVideo ad logged impression.");
            // Cleared before the load starts, so the answer to that load, even one that comes at
            // once, is what sets it again.
            a.videoLoaded = false;
            a.rewardedVideoAd->LoadAd();  // the next video loads while this one plays
        });
    };
    rewardedVideoAd->RewardedVideoAdDidClick = [] {
        KelvaraUtils::Log("Facebook RewardedVideo ad clicked.");
    };
    rewardedVideoAd->RewardedVideoAdComplete = [this, mine] {
        OnMain([mine](AdFacebook& a) {
            // The completion has to arrive before the close, since OnVideoClosed stops the watch
            // that this test relies on.
            if (!mine(a) || !a.mWatch.Watching()) return;  // a show that ended earns nothing later
            KelvaraUtils::Log("Facebook RewardedVideo ad completed.");
            a.SafeCallback(rewardvideo_finished);
        });
    };
    rewardedVideoAd->RewardedVideoAdDidClose = [this, mine] {
        OnMain([mine](AdFacebook& a) {
            if (mine(a)) a.OnVideoClosed();
        });
    };
    rewardedVideoAd->LoadAd();
}

// Reports no reward itself, so a video ended by the watch pays nothing unless its completion was
// reported earlier.
void AdFacebook::OnVideoClosed() {
    mWatch.End();
    KelvaraUtils::Log("Facebook RewardedVideo ad closed.");
    SafeCallback(rewardvideo_closed);
    SafeCallback(ad_closed);
    if (platform::Identity::IsAndroid())
        rewardedVideoAd->LoadAd();
    else if (platform::Identity::IsIOS())
        RequestVideo();
}

void AdFacebook::ShowRewardedVideo() {
    if (!videoLoaded || !rewardedVideoAd) return;
    mWatch.Begin([this] { OnVideoClosed(); });
    SafeCallback(ad_will_open);
    rewardedVideoAd->Show();
}

}  // namespace KelvaraSDK
