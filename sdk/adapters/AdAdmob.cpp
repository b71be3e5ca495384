/*
 * Keeps one banner, one interstitial and one rewarded video loaded, and turns the network's
 * callbacks into AdEvents. Each callback goes through OnMain and then checks that the ad it came
 * from is still the current one, because a new request replaces the object while old events may
 * still be on their way. A closed ad starts loading its successor at once. For videos, getReward
 * and hasRewardClosed join two events whose order is not fixed, and closedVideo keeps the old
 * object alive for a late reward.
 */
#include "sdk/adapters/AdAdmob.h"

#include "engine/Log.h"
#include "platform/Identity.h"
#include "sdk/adapters/MainThread.h"
#include "sdk/core/AdSdk.h"
#include "sdk/core/KelvaraUtils.h"

namespace KelvaraSDK {

using namespace platform::google;

AdAdmob::AdAdmob() {
    BindMainThread();
}

// Calls Destroy on each ad still held, including a closed video that was waiting for its reward.
AdAdmob::~AdAdmob() {
    for (auto* ad :
         {static_cast<FullScreenAd*>(interstitial.get()), static_cast<FullScreenAd*>(rewardedAd.get()),
          static_cast<FullScreenAd*>(closedVideo.get())})
        if (ad) ad->Destroy();
    if (bannerView) bannerView->Destroy();
}

void AdAdmob::OnMain(std::function<void(AdAdmob&)> fn) {
    // The adapter must be owned by a shared_ptr, or weak_from_this has nothing to point to.
    // Callbacks use the reference they are given, not a captured this, for their work.
    OnMainThread<AdAdmob>(weak_from_this(), std::move(fn));
}

AdRequest AdAdmob::CreateAdRequest() const {
    AdRequest::Builder builder;
    // Without consent the request carries the network's "npa" extra, which asks for
    // non-personalised ads.
    if (!gdprAgreeState) builder.AddExtra("npa", "1");
    if (!testDeviceId.empty()) builder.AddTestDevice(testDeviceId);
    return builder.Build();
}

void AdAdmob::RequestBanner() {
    bannerRequesting = true;
    // The banner of an earlier request is gone with its view.
    bannerLoaded = false;
    if (bannerView) bannerView->Destroy();
    if (forTest) idBanner = kTestBanner;
    engine::Log::Info("Admob banner id" + idBanner);
    const AdSize size = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth);
    bannerView = BannerView::Create(idBanner, size,
                                    Config::BANNER_POSITION == 1 ? AdPosition::Top : AdPosition::Bottom);
    // Kept only to compare identities in the callbacks and never dereferenced: after another
    // RequestBanner, events of the old view no longer match and are dropped.
    const BannerView* view = bannerView.get();
    bannerView->OnBannerAdLoaded = [this, view] {
        OnMain([view](AdAdmob& a) {
            if (a.bannerView.get() != view) return;
            a.bannerFailedTimes = 0;
            a.bannerRequesting = false;
            a.bannerLoaded = true;
            a.bannerView->Hide();  // it waits hidden until the facade shows it
            a.SafeCallback(banner_loaded);
        });
    };
    bannerView->OnBannerAdLoadFailed = [this, view](const std::string& message) {
        OnMain([view, message](AdAdmob& a) {
            if (a.bannerView.get() != view) return;
            KelvaraUtils::Log("AdSdk RequestBanner OnAdFailedToLoad error: " + message +
                              ", bannerFailedTimes: " + std::to_string(a.bannerFailedTimes) +
                              ", maxRetryTimes: " + std::to_string(maxRetryTimes));
            // The first and second failures in a row load again at once; the third makes the count
            // 3 and clears bannerRequesting, which lets LoadBannerAgain try later. banner_failed
            // is reported for each failure, retried or not.
            if (++a.bannerFailedTimes > 2)
                a.bannerRequesting = false;
            else
                a.bannerView->LoadAd(a.CreateAdRequest());
            a.SafeCallback(banner_failed);
        });
    };
    bannerView->LoadAd(CreateAdRequest());
}

void AdAdmob::LoadBannerAgain() {
    // Reuses the view made by RequestBanner and does nothing while a load is running. The failure
    // count is not reset here, so after three failures in a row each call gets a single attempt
    // until one load succeeds.
    if (bannerRequesting || !bannerView) return;
    bannerRequesting = true;
    bannerLoaded = false;
    bannerView->LoadAd(CreateAdRequest());
}

void AdAdmob::ShowBanner() {
    if (IsBannerLoaded()) bannerView->Show();
}

void AdAdmob::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdAdmob::RequestInterstitial() {
    if (interstitial) interstitial->Destroy();
    if (forTest) idInterstitail = kTestInterstitial;
    interstitial = InterstitialAd::Create(idInterstitail);
    const FullScreenAd* ad = interstitial.get();
    // Compares by address, as for the banner, so a replaced interstitial can neither change the
    // flags nor report events.
    auto mine = [ad](AdAdmob& a) { return a.interstitial.get() == ad; };
    interstitial->OnAdLoaded = [this, mine] {
        OnMain([mine](AdAdmob& a) {
            if (!mine(a)) return;
            engine::Log::Info("AdSdk Admob interstitial OnAdLoaded");
            a.interstitialLoaded = true;
            a.interstitialFailedTimes = 0;
            a.SafeCallback(interstitial_loaded);
        });
    };
    interstitial->OnAdFailedToLoad = [this, mine](const std::string& message) {
        OnMain([mine, message](AdAdmob& a) {
            if (!mine(a)) return;
            KelvaraUtils::Log("AdSdk Admob interstitial OnAdFailedToLoad error: " + message +
                              ", interstitialFailedTimes: " + std::to_string(a.interstitialFailedTimes) +
                              ", maxRetryTimes: " + std::to_string(maxRetryTimes));
            a.interstitialLoaded = false;
            // Two retries at most: failures 1 and 2 load again, failure 3 does not. A successful
            // load sets the count back to 0.
            if (++a.interstitialFailedTimes <= 2) a.interstitial->LoadAd(a.CreateAdRequest());
            a.SafeCallback(interstitial_failed);
        });
    };
    interstitial->OnAdOpening = [this, mine] {
        OnMain([mine](AdAdmob& a) {
            if (!mine(a)) return;
            KelvaraUtils::Log("AdSdk Admob interstitial OnAdOpening");
            a.SafeCallback(interstitial_opened);
        });
    };
    interstitial->OnAdClosed = [this, mine] {
        OnMain([mine](AdAdmob& a) {
            if (mine(a)) a.OnInterstitialClosed();
        });
    };
    interstitial->LoadAd(CreateAdRequest());
}

// Reached from the ad's own close event or from the callback given to mWatch.Begin in
// ShowInterstitial. Android loads again into the same object, while iOS gets a new one through
// RequestInterstitial. The next load is started before the two close events are reported.
void AdAdmob::OnInterstitialClosed() {
    mWatch.End();
    KelvaraUtils::Log("AdSdk Admob interstitial OnAdClosed");
    interstitialLoaded = false;
    if (platform::Identity::IsAndroid())
        interstitial->LoadAd(CreateAdRequest());
    else if (platform::Identity::IsIOS())
        RequestInterstitial();
    SafeCallback(interstitial_closed);
    SafeCallback(ad_closed);
}

void AdAdmob::ShowInterstitial() {
    if (!IsInterstitalLoaded()) return;
    mWatch.Begin([this] { OnInterstitialClosed(); });
    // Reported before Show, so listeners can react before the ad covers the game.
    SafeCallback(ad_will_open);
    interstitial->Show();
}

void AdAdmob::RequestVideo() {
    if (forTest) idVideo = kTestVideo;
    // Tested after the test id is filled in, so test mode works without a configured video id.
    if (idVideo.empty()) return;
    // A video that closed and may still earn its reward stays until then; any other goes.
    if (rewardedAd && rewardedAd != closedVideo) rewardedAd->Destroy();
    rewardedAd = RewardedAd::Create(idVideo);
    const RewardedAd* ad = rewardedAd.get();
    auto mine = [ad](AdAdmob& a) { return a.rewardedAd.get() == ad; };
    rewardedAd->OnAdLoaded = [this, mine] {
        OnMain([mine](AdAdmob& a) {
            if (!mine(a)) return;
            KelvaraUtils::Log("AdSdk Admob rewardvideo OnAdLoaded");
            a.rewardVideoFailedTimes = 0;
            a.SafeCallback(rewardvideo_loaded);
        });
    };
    rewardedAd->OnAdFailedToLoad = [this, mine](const std::string& message) {
        OnMain([mine, message](AdAdmob& a) {
            if (!mine(a)) return;
            KelvaraUtils::Log("AdSdk Admob rewardvideo OnAdFailedToLoad error: " + message +
                              ", rewardVideoFailedTimes: " + std::to_string(a.rewardVideoFailedTimes) +
                              ", maxRetryTimes: " + std::to_string(maxRetryTimes));
            if (++a.rewardVideoFailedTimes <= 2) a.rewardedAd->LoadAd(a.CreateAdRequest());
            a.SafeCallback(rewardvideo_failed);
        });
    };
    rewardedAd->OnAdOpening = [this, mine] {
        OnMain([mine](AdAdmob& a) {
            if (!mine(a)) return;
            // A new video starts clean: what the last one left never pays inside this one.
            a.getReward = false;
            a.hasRewardClosed = false;
            if (auto old = std::exchange(a.closedVideo, nullptr)) old->Destroy();
            a.SafeCallback(rewardvideo_opened);
            KelvaraUtils::Log("AdSdk Admob rewardvideo OnAdOpening");
        });
    };
    // The reward passes the raw pointer on instead of testing mine: it may belong to closedVideo,
    // which is no longer the current ad but can still pay.
    rewardedAd->OnUserEarnedReward = [this, ad] { OnMain([ad](AdAdmob& a) { a.OnVideoReward(ad); }); };
    rewardedAd->OnAdClosed = [this, ad] { OnMain([ad](AdAdmob& a) { a.OnVideoClosed(ad); }); };
    rewardedAd->LoadAd(CreateAdRequest());
}

// Accepts a reward from the current video or from the one waiting in closedVideo. If the video is
// still open, only getReward is set and OnVideoClosed pays. If it has closed already, this call
// pays, clears both flags so it cannot pay again, and destroys the waiting video.
void AdAdmob::OnVideoReward(const RewardedAd* from) {
    const bool late = closedVideo && closedVideo.get() == from;
    if (!late && rewardedAd.get() != from) return;
    KelvaraUtils::Log("AdSdk Admob rewardvideo OnAdRewarded");
    getReward = true;
    if (!hasRewardClosed) return;
    SafeCallback(rewardvideo_finished);
    getReward = hasRewardClosed = false;
    if (late) std::exchange(closedVideo, nullptr)->Destroy();
}

void AdAdmob::OnVideoClosed(const RewardedAd* from) {
    // The RequestVideo at the end puts a new object in rewardedAd, so a second close of the same
    // video, from its event or from the watch, stops here.
    if (rewardedAd.get() != from) return;
    mWatch.End();
    KelvaraUtils::Log("AdSdk Admob rewardvideo OnAdClosed");
    hasRewardClosed = true;
    if (getReward) {
        SafeCallback(rewardvideo_finished);
        getReward = hasRewardClosed = false;
    } else {
        if (closedVideo) closedVideo->Destroy();
        // Closed without a reward so far: the object is kept, and hasRewardClosed stays true so
        // that a late reward pays at once. RequestVideo sees that it equals closedVideo and does
        // not destroy it.
        closedVideo = rewardedAd;
    }
    // When the reward came first, finished is reported before closed; a late reward is reported
    // after it.
    SafeCallback(rewardvideo_closed);
    SafeCallback(ad_closed);
    SafeCallback(rewardvideo_request);
    RequestVideo();
}

void AdAdmob::ShowRewardedVideo() {
    if (!IsVideoLoaded()) return;
    // The callback takes the same path as the ad's own close event, and OnVideoClosed ends the
    // watch.
    mWatch.Begin([this] { OnVideoClosed(rewardedAd.get()); });
    SafeCallback(ad_will_open);
    rewardedAd->Show();
}

}  // namespace KelvaraSDK
