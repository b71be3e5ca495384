/*
 * Runs one interstitial request at a time as a set of cooperating tasks that share a few flags.
 * WaitForInterstitial starts ShowInterstitial and polls isFinished; ShowInterstitial asks the SDK,
 * directly or after the loading dialog, and waits while isWaitingForAd holds. Bus events and the
 * time-out finish the request through EndRequest, which sets both flags. Init must have run for
 * the ad's close or failure to be heard.
 */
#include "services/ads/InterstitalController.h"

#include <memory>

#include "engine/TimedTasks.h"
#include "framework/Helper.h"
#include "sdk/core/AdSdk.h"
#include "sdk/core/KelvaraUtils.h"
#include "sdk/core/PubSub.h"

using KelvaraSDK::AdBase;
using KelvaraSDK::AdSdk;
using KelvaraSDK::KelvaraUtils;
using KelvaraSDK::PubSub;
namespace Messages = KelvaraSDK::Messages;

namespace KelvaraGame {

void InterstitalController::Init(engine::Transform* parent, bool hasLoading) {
    if (isInited) return;
    isShowAdloading = hasLoading;
    isWaitingForAd = true;
    isInited = true;
    isFinished = false;
    // Made whether or not it is shown, so a later switch needs no template load mid-request.
    if (!uiLoadingAds)
        uiLoadingAds = KelvaraSDK::UIDialog::Create<KelvaraSDK::UIDialog>(parent, "UILoadingAds");

    engine::Handle<InterstitalController> self(this);
    mListeners.emplace_back(
        Messages::MESSAGE_ADSDK_EVENT,
        PubSub::AddListener<std::shared_ptr<AdBase>, AdBase::AdEvent>(
            Messages::MESSAGE_ADSDK_EVENT, [self](std::shared_ptr<AdBase>, AdBase::AdEvent e) {
                if (InterstitalController* c = self.get()) c->OnAdEvent(e);
            }));
    mListeners.emplace_back(Messages::MESSAGE_ADSDK_CANCEL_EVENT,
                            PubSub::AddListener<>(Messages::MESSAGE_ADSDK_CANCEL_EVENT, [self] {
                                if (InterstitalController* c = self.get()) c->EndRequest();
                            }));
}

void InterstitalController::OnAdEvent(AdBase::AdEvent e) {
    switch (e) {
        case AdBase::ad_closed:
            KelvaraUtils::Log("AdSdk AdEvent ad_closed");
            EndRequest();
            break;
        case AdBase::ad_will_open:
            KelvaraUtils::Log("AdSdk AdEvent ad_will_open");
            // Ignored while no request waits, so an ad shown outside a request leaves no mark for
            // TimeOut to find.
            if (isWaitingForAd) mAdOnScreen = true;
            break;
        case AdBase::interstitial_failed: {
            // The asked-for ad failed to show: the facade no longer holds a full-screen ad.
            // A failed load elsewhere leaves the ad under way on screen and changes nothing.
            AdSdk* sdk = AdSdk::Peek();
            if (mShowAsked && isWaitingForAd && (!sdk || !sdk->IsFullScreenShowing())) EndRequest();
            break;
        }
        default:
            break;
    }
}

// Can run twice for one request, through the cancel listener and again by a direct call; the
// second run sets the same values.
void InterstitalController::EndRequest() {
    CloseLoading();
    isWaitingForAd = false;
    isFinished = true;
    mShowAsked = false;
    mAdOnScreen = false;
}

void InterstitalController::CloseLoading() {
    if (KelvaraSDK::UIDialog* dialog = uiLoadingAds.get()) dialog->Close();
}

engine::Task<> InterstitalController::ShowInterstitial() {
    KelvaraUtils::Log("request interstitial");
    isFinished = false;
    isWaitingForAd = true;
    mShowAsked = false;
    mAdOnScreen = false;
    AdSdk* sdk = AdSdk::Instance();
    const float duration = sdk ? sdk->GetAdLoadingDuration() : 0.0f;
    // Raised before the SDK is asked, so a refused request uses up a number too. The SDK decides
    // by this count.
    ++times;
    KelvaraUtils::Log("request interstitial times " + std::to_string(times));
    if (!sdk || !sdk->CanShowInterstitial(times)) {
        PubSub::Broadcast(Messages::MESSAGE_ADSDK_CANCEL_EVENT);
        // Its listener ends the request; so does this, before Init has listened.
        EndRequest();
        co_await engine::NextFrame();
        isFinished = true;
        engine::TimedTasks::Stop(kCancelTag);
        co_return;
    }
    KelvaraUtils::Log("show interstitial duration " + Helper::ShortFloatText(duration));
    if (duration > 0 && isShowAdloading) {
        if (KelvaraSDK::UIDialog* dialog = uiLoadingAds.get()) dialog->Show();
        // The time-out below starts at the same moment, so the loading time is part of it: with a
        // duration of 2 seconds, the ad has about 3 of the 5 seconds left to come on screen.
        engine::TimedTasks::Run(ShowAfterLoading(duration, times), {}, this);
    } else {
        mShowAsked = true;
        sdk->ShowSmartInterstitial(times);
    }
    // Started after the show was asked: a refusal inside it has ended the request already.
    if (isWaitingForAd) engine::TimedTasks::Run(TimeOut(), kCancelTag, this);
    while (isWaitingForAd) co_await engine::NextFrame();
    co_await engine::NextFrame();
    // Needed when the app's return ended the wait: OnApplicationPause clears only isWaitingForAd,
    // and without this line WaitForInterstitial would go on polling.
    isFinished = true;
    // Stops the time-out by its tag, so that it cannot fire into a later request.
    engine::TimedTasks::Stop(kCancelTag);
}

engine::Task<> InterstitalController::ShowAfterLoading(float duration, int count) {
    co_await engine::WaitUnscaledSeconds(duration);
    // A request cancelled meanwhile shows nothing.
    if (!isWaitingForAd) co_return;
    KelvaraUtils::Log("show smart interstitial");
    mShowAsked = true;
    if (AdSdk* sdk = AdSdk::Instance()) sdk->ShowSmartInterstitial(count);
}

engine::Task<> InterstitalController::TimeOut() {
    co_await engine::WaitUnscaledSeconds(kTimeOutSeconds);
    // An ad on screen is the player's to close; its close (or failure) ends the request.
    for (;;) {
        AdSdk* sdk = AdSdk::Peek();
        // The flag alone is not enough: the SDK must also confirm that a full-screen ad is
        // showing, otherwise a lost close report would keep this loop running.
        if (!mAdOnScreen || !sdk || !sdk->IsFullScreenShowing()) break;
        co_await engine::NextFrame();
    }
    PubSub::Broadcast(Messages::MESSAGE_ADSDK_CANCEL_EVENT);
    EndRequest();
}

engine::Task<> InterstitalController::WaitForInterstitial(std::function<void()> cb) {
    KelvaraUtils::Log("start interstitial");
    engine::TimedTasks::Run(ShowInterstitial(), {}, this);
    while (!isFinished) co_await engine::WaitUnscaledSeconds(0.1);
    CloseLoading();
    if (cb) cb();
}

bool InterstitalController::IsInterstitialReady() {
    AdSdk* sdk = AdSdk::Instance();
    // Asks with the number the next request will use: after 4 requests it asks about 5, and
    // ShowInterstitial then raises the count to 5 before its own question. The count itself is
    // unchanged.
    return sdk && sdk->CanShowInterstitial(times + 1);
}

engine::Task<> InterstitalController::DoWaitFor(float time, std::function<void()> cb) {
    co_await engine::WaitUnscaledSeconds(time);
    if (cb) cb();
}

void InterstitalController::OnApplicationPause(bool pauseStatus) {
    // Coming back to the app ends the wait; ShowInterstitial then leaves its loop and marks the
    // request finished.
    if (!pauseStatus) isWaitingForAd = false;
}

void InterstitalController::OnDestroy() {
    for (const auto& [name, id] : mListeners) PubSub::RemoveListener(name, id);
    mListeners.clear();
    Singleton<InterstitalController>::OnDestroy();
}

}  // namespace KelvaraGame
