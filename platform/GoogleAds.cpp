/*
 * Imitates banner, interstitial and rewarded ads on top of one shared ad network, which records
 * the calls and supplies the answers. An ad is created, loaded and then shown, and its public
 * callbacks report what happened. Answers hold the ad weakly and check its destroyed flag, so they
 * are dropped once the ad is freed or destroyed. Full-screen ads share one base class that differs
 * by kind and reward.
 */
#include "platform/GoogleAds.h"

#include <algorithm>
#include <utility>

#include "platform/Later.h"
#include "platform/StandInState.h"

namespace platform::google {

namespace {

constexpr int kPhoneWidthDp = 360;

struct State {
    adkit::Network network{"google_ads", "Google ad network"};
};

CallArgs RequestArgs(const AdRequest& request) {
    CallArgs args = CallArgs::object();
    // Set up front, so a request without extras still records an empty object.
    args["extras"] = CallArgs::object();
    for (const auto& [key, value] : request.extras) args["extras"][key] = value;
    args["testDevices"] = request.testDevices;
    return args;
}

// Runs a member callback of a live object that was not destroyed meanwhile.
template <class T, class Fn>
void IfAlive(const std::weak_ptr<T>& weak, Fn fn) {
    // The lock keeps the object alive for the whole call, even if the callback drops the last
    // outside reference to it.
    if (auto self = weak.lock()) fn(*self);
}

}  // namespace

adkit::Network& Network() {
    return StandInState<State>().network;
}

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    // A width of zero or less falls back to the phone width. The height is a sixth, held between
    // 50 and 90: 360 gives 60, 200 gives 33 and so 50, 720 gives 120 and so 90.
    const int w = width > 0 ? width : kPhoneWidthDp;
    // The network's anchored banners are about a sixth of the width high, 50 to 90 pixels.
    return {w, std::max(50, std::min(90, w / 6))};
}

void MobileAds::Initialize(std::function<void(const std::map<std::string, AdapterState>&)> done) {
    Network().Record("initialize", "");
    Later([done = std::move(done)] {
        // The answer is fixed and mixed: one adapter is NotReady, so a caller that waits for all
        // of them to be ready would not get that from here.
        const std::map<std::string, AdapterState> states{{"GADMobileAds", AdapterState::Ready},
                                                         {"FacebookMediationAdapter", AdapterState::Ready},
                                                         {"UnityMediationAdapter", AdapterState::NotReady}};
        Network().Answer([&] {
            if (done) done(states);
        });
    });
}

std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size, AdPosition position) {
    // The view has to be owned by a shared_ptr from the start, because LoadAd uses weak_from_this;
    // without such an owner the load's answer would find nothing.
    auto view = std::shared_ptr<BannerView>(new BannerView());
    view->mUnit = std::move(unitId);
    view->mSize = size;
    view->mPosition = position;
    Network().Record("create", view->mUnit,
                     {{"kind", "banner"}, {"top", position == AdPosition::Top}, {"width", size.width}});
    return view;
}

void BannerView::LoadAd(const AdRequest& request) {
    if (mDestroyed) return;
    Network().Record("load", mUnit, RequestArgs(request));
    std::weak_ptr<BannerView> weak = weak_from_this();
    Network().AnswerLoad(mUnit, [weak](bool filled, const std::string& error) {
        IfAlive(weak, [&](BannerView& v) {
            if (v.mDestroyed) return;
            // Unlike a full-screen ad, a banner keeps its loaded flag while a new load is pending,
            // so it can still be shown meanwhile. A failed reload clears it.
            v.mLoaded = filled;
            if (filled && v.OnBannerAdLoaded) v.OnBannerAdLoaded();
            if (!filled && v.OnBannerAdLoadFailed) v.OnBannerAdLoadFailed(error);
        });
    });
}

void BannerView::Show() {
    if (mDestroyed) return;
    Network().Record("show", mUnit, {{"kind", "banner"}});
    // The request is recorded even when nothing is drawn. A second Show keeps the present strip,
    // and a load that finishes later does not put one up by itself, so Show must be called again
    // then.
    if (mStrip || !mLoaded) return;
    // Scales the height as if the width were 1440 units: a 360 by 60 banner becomes 60 * 1440 /
    // 360 = 240. The width must not be zero.
    const float units = static_cast<float>(mSize.height) * 1440.0f / static_cast<float>(mSize.width);
    mStrip = adkit::ShowBanner(Network(), mUnit, mPosition == AdPosition::Top, units);
}

void BannerView::Hide() {
    if (mDestroyed) return;
    Network().Record("hide", mUnit, {{"kind", "banner"}});
    // Takes the handle and leaves 0 in one step, so the strip is not hidden twice and the next
    // Show can make a new one. The loaded flag stays, so no new load is needed for that.
    adkit::HideBanner(std::exchange(mStrip, 0));
}

void BannerView::Destroy() {
    if (mDestroyed) return;
    Network().Record("destroy", mUnit, {{"kind", "banner"}});
    // Hidden before the flag is set, because Hide does nothing on a destroyed view and the strip
    // would stay up.
    adkit::HideBanner(std::exchange(mStrip, 0));
    mDestroyed = true;
}

FullScreenAd::FullScreenAd(std::string unitId, adkit::Kind kind, const char* what)
    : mUnit(std::move(unitId)), mKind(kind), mWhat(what) {
    Network().Record("create", mUnit, {{"kind", mWhat}});
}

void FullScreenAd::LoadAd(const AdRequest& request) {
    if (mDestroyed) return;
    CallArgs args = RequestArgs(request);
    args["kind"] = mWhat;
    Network().Record("load", mUnit, std::move(args));
    // Cleared until the answer comes, so an earlier fill no longer counts as loaded during a
    // reload.
    mLoaded = false;
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    Network().AnswerLoad(mUnit, [weak](bool filled, const std::string& error) {
        IfAlive(weak, [&](FullScreenAd& ad) {
            if (ad.mDestroyed) return;
            ad.mLoaded = filled;
            if (filled && ad.OnAdLoaded) ad.OnAdLoaded();
            if (!filled && ad.OnAdFailedToLoad) ad.OnAdFailedToLoad(error);
        });
    });
}

void FullScreenAd::Show() {
    // An ad that is not loaded returns without a record and without a callback.
    if (!IsLoaded()) return;
    Network().Record("show", mUnit, {{"kind", mWhat}});
    mLoaded = false;  // an ad object plays once
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    // Builds hooks from a pointer to the member, so the callback is looked up when the event
    // happens: one assigned after Show is still called, and an empty one is skipped.
    auto call = [weak](std::function<void()> FullScreenAd::*member) {
        return [weak, member] {
            IfAlive(weak, [&](FullScreenAd& ad) {
                if (!ad.mDestroyed && ad.*member) (ad.*member)();
            });
        };
    };
    adkit::ShowHooks hooks;
    hooks.opened = call(&FullScreenAd::OnAdOpening);
    hooks.rewarded = call(&FullScreenAd::mRewarded);
    hooks.closed = call(&FullScreenAd::OnAdClosed);
    // Failing to show is reported as a close, the way the adapter hears of it.
    hooks.failed = [closed = hooks.closed](const std::string&) { closed(); };
    adkit::Network& net = Network();
    net.Present(mKind, mUnit, std::move(hooks));
}

void FullScreenAd::Destroy() {
    if (mDestroyed) return;
    Network().Record("destroy", mUnit, {{"kind", mWhat}});
    // Does not stop an ad that is already showing, but its later callbacks are ignored.
    mDestroyed = true;
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string unitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId)));
}

RewardedAd::RewardedAd(std::string unitId) : FullScreenAd(std::move(unitId), adkit::Kind::video, "rewarded") {
    // Capturing this is sound because the function is a member of the same object and Show's hook
    // holds a lock on the ad while calling it. OnUserEarnedReward is read at that moment, so it
    // may be assigned after creation.
    mRewarded = [this] {
        if (OnUserEarnedReward) OnUserEarnedReward();
    };
}

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string unitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(unitId)));
}

}  // namespace platform::google
