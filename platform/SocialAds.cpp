#include "platform/SocialAds.h"

#include <utility>

#include "platform/StandInState.h"

namespace platform::social {

namespace {

constexpr float kBannerUnits = 50.0f * 1440.0f / 360.0f;  // 50 pixels of a 360-wide phone

struct State {
    adkit::Network network{"social_ads", "Social network ads"};
};

// Calls a member callback of a live, deliverable object.
template <class T>
std::function<void()> Call(const std::weak_ptr<T>& weak, std::function<void()> T::*member) {
    return [weak, member] {
        if (auto self = weak.lock())
            if (self->Deliverable() && (*self).*member) ((*self).*member)();
    };
}

}  // namespace

adkit::Network& Network() {
    return StandInState<State>().network;
}

void AdSettings::AddTestDevice(const std::string& deviceIdHash) {
    Network().Record("addTestDevice", "", {{"device", deviceIdHash}});
}

AdObject::AdObject(std::string placementId, const char* what)
    : mPlacement(std::move(placementId)), mWhat(what) {
    Network().Record("create", mPlacement, {{"kind", mWhat}});
}

void AdObject::Register(engine::GameObject* receiver) {
    mReceiver = engine::Handle<engine::GameObject>(receiver);
    mRegistered = receiver != nullptr;
}

bool AdObject::Deliverable() const {
    return !mDisposed && mRegistered && mReceiver.get();
}

void AdObject::Dispose() {
    if (mDisposed) return;
    Network().Record("dispose", mPlacement, {{"kind", mWhat}});
    mDisposed = true;
}

std::shared_ptr<AdView> AdView::Create(std::string placementId, AdSize /*size*/) {
    return std::shared_ptr<AdView>(new AdView(std::move(placementId), "banner"));
}

AdView::~AdView() {
    adkit::HideBanner(mStrip);
}

void AdView::Dispose() {
    adkit::HideBanner(std::exchange(mStrip, 0));
    AdObject::Dispose();
}

void AdView::LoadAd() {
    if (mDisposed) return;
    Network().Record("load", mPlacement, {{"kind", mWhat}});
    std::weak_ptr<AdView> weak = weak_from_this();
    Network().AnswerLoad(mPlacement, [weak](bool filled, const std::string& error) {
        auto self = weak.lock();
        if (!self || !self->Deliverable()) return;
        self->mLoaded = filled;
        if (filled && self->AdViewDidLoad) self->AdViewDidLoad();
        if (!filled && self->AdViewDidFailWithError) self->AdViewDidFailWithError(error);
    });
}

bool AdView::Show(AdPosition position) {
    if (mDisposed || !mLoaded) return false;
    Network().Record("show", mPlacement, {{"kind", mWhat}, {"top", position == AdPosition::TOP}});
    adkit::HideBanner(std::exchange(mStrip, 0));
    mStrip = adkit::ShowBanner(Network(), mPlacement, position == AdPosition::TOP, kBannerUnits);
    return true;
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string placementId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(placementId), "interstitial"));
}

void InterstitialAd::LoadAd() {
    if (mDisposed) return;
    Network().Record("load", mPlacement, {{"kind", mWhat}});
    mLoaded = false;
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    Network().AnswerLoad(mPlacement, [weak](bool filled, const std::string& error) {
        auto self = weak.lock();
        if (!self || !self->Deliverable()) return;
        self->mLoaded = filled;
        if (filled && self->InterstitialAdDidLoad) self->InterstitialAdDidLoad();
        if (!filled && self->InterstitialAdDidFailWithError) self->InterstitialAdDidFailWithError(error);
    });
}

bool InterstitialAd::Show() {
    if (!IsValidLoaded()) return false;
    Network().Record("show", mPlacement, {{"kind", mWhat}});
    mLoaded = false;
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    adkit::ShowHooks hooks;
    hooks.closed = Call(weak, &InterstitialAd::InterstitialAdDidClose);
    hooks.failed = [closed = hooks.closed](const std::string&) { closed(); };
    Network().Present(adkit::Kind::interstitial, mPlacement, std::move(hooks));
    return true;
}

std::shared_ptr<RewardedVideoAd> RewardedVideoAd::Create(std::string placementId) {
    return std::shared_ptr<RewardedVideoAd>(new RewardedVideoAd(std::move(placementId), "rewarded"));
}

void RewardedVideoAd::LoadAd() {
    if (mDisposed) return;
    Network().Record("load", mPlacement, {{"kind", mWhat}});
    std::weak_ptr<RewardedVideoAd> weak = weak_from_this();
    Network().AnswerLoad(mPlacement, [weak](bool filled, const std::string& error) {
        auto self = weak.lock();
        if (!self || !self->Deliverable()) return;
        self->mLoaded = filled;
        if (filled && self->RewardedVideoAdDidLoad) self->RewardedVideoAdDidLoad();
        if (!filled && self->RewardedVideoAdDidFailWithError) self->RewardedVideoAdDidFailWithError(error);
    });
}

bool RewardedVideoAd::Show() {
    if (mDisposed || !mLoaded) return false;
    Network().Record("show", mPlacement, {{"kind", mWhat}});
    mLoaded = false;
    std::weak_ptr<RewardedVideoAd> weak = weak_from_this();
    adkit::ShowHooks hooks;
    hooks.opened = Call(weak, &RewardedVideoAd::RewardedVideoAdWillLogImpression);
    hooks.rewarded = Call(weak, &RewardedVideoAd::RewardedVideoAdComplete);
    hooks.closed = Call(weak, &RewardedVideoAd::RewardedVideoAdDidClose);
    hooks.failed = [weak](const std::string& error) {
        auto self = weak.lock();
        if (self && self->Deliverable() && self->RewardedVideoAdDidFailWithError)
            self->RewardedVideoAdDidFailWithError(error);
    };
    Network().Present(adkit::Kind::video, mPlacement, std::move(hooks));
    return true;
}

}  // namespace platform::social
