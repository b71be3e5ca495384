/*
 * Lets the game load and show ads without a real network: each ad records its calls with the
 * shared Network, asks it to answer loads and presentations, and passes the answers to the
 * callbacks the game has set. The order is create, register a receiver, load, then show once the
 * load is answered. Pending answers hold weak pointers and check Deliverable first, so an ad that
 * is gone, disposed or without a living receiver hears nothing.
 */
#include "platform/SocialAds.h"

#include <utility>

#include "platform/StandInState.h"

namespace platform::social {

namespace {

// Four units to a pixel (1440 / 360), so the banner takes 200 units.
constexpr float kBannerUnits = 50.0f * 1440.0f / 360.0f;  // 50 pixels of a 360-wide phone

struct State {
    adkit::Network network{"social_ads", "Social network ads"};
};

// Calls a member callback of a live, deliverable object.
template <class T>
std::function<void()> Call(const std::weak_ptr<T>& weak, std::function<void()> T::*member) {
    // The member is read when the event arrives, not when it is bound, so a callback set after
    // Show still runs and an empty one is skipped.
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

// Registering null turns delivery off again, because Deliverable needs the flag as well as a
// living receiver.
void AdObject::Register(engine::GameObject* receiver) {
    mReceiver = engine::Handle<engine::GameObject>(receiver);
    mRegistered = receiver != nullptr;
}

bool AdObject::Deliverable() const {
    return !mDisposed && mRegistered && mReceiver.get();
}

template <class T>
void AdObject::Load(T& ad, std::function<void()> T::*loaded,
                    std::function<void(const std::string&)> T::*failed) {
    if (ad.mDisposed) return;
    Network().Record("load", ad.mPlacement, {{"kind", ad.mWhat}});
    ad.mLoaded = false;
    std::weak_ptr<T> weak = ad.weak_from_this();
    Network().AnswerLoad(ad.mPlacement, [weak, loaded, failed](bool filled, const std::string& error) {
        auto self = weak.lock();
        // This return comes before mLoaded is set: a fill that arrives while no receiver is
        // registered leaves the ad unloaded, and Show then returns false.
        if (!self || !self->Deliverable()) return;
        self->mLoaded = filled;
        if (filled && (*self).*loaded) ((*self).*loaded)();
        if (!filled && (*self).*failed) ((*self).*failed)(error);
    });
}

void AdObject::Dispose() {
    if (mDisposed) return;
    Network().Record("dispose", mPlacement, {{"kind", mWhat}});
    mDisposed = true;
}

// The object must be owned by a shared_ptr, or weak_from_this in Load would be empty and no answer
// would arrive. The inherited constructor is protected, so make_shared cannot reach it.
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
    Load(*this, &AdView::AdViewDidLoad, &AdView::AdViewDidFailWithError);
}

bool AdView::Show(AdPosition position) {
    if (mDisposed || !mLoaded) return false;
    Network().Record("show", mPlacement, {{"kind", mWhat}, {"top", position == AdPosition::TOP}});
    // mLoaded stays true for a banner, so it can be shown again, for example to move it from top
    // to bottom; the old strip goes first so that only one is held.
    adkit::HideBanner(std::exchange(mStrip, 0));
    mStrip = adkit::ShowBanner(Network(), mPlacement, position == AdPosition::TOP, kBannerUnits);
    return true;
}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string placementId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(placementId), "interstitial"));
}

void InterstitialAd::LoadAd() {
    Load(*this, &InterstitialAd::InterstitialAdDidLoad, &InterstitialAd::InterstitialAdDidFailWithError);
}

bool InterstitialAd::Show() {
    if (!IsValidLoaded()) return false;
    Network().Record("show", mPlacement, {{"kind", mWhat}});
    // One load pays for one showing: a second Show returns false until another load is filled.
    mLoaded = false;
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    adkit::ShowHooks hooks;
    hooks.closed = Call(weak, &InterstitialAd::InterstitialAdDidClose);
    // A showing that fails is reported as closed, so a game waiting for the close still goes on.
    // The hook is copied here, so hooks.closed must be set before this line.
    hooks.failed = [closed = hooks.closed](const std::string&) { closed(); };
    Network().Present(adkit::Kind::interstitial, mPlacement, std::move(hooks));
    return true;
}

std::shared_ptr<RewardedVideoAd> RewardedVideoAd::Create(std::string placementId) {
    return std::shared_ptr<RewardedVideoAd>(new RewardedVideoAd(std::move(placementId), "rewarded"));
}

void RewardedVideoAd::LoadAd() {
    Load(*this, &RewardedVideoAd::RewardedVideoAdDidLoad, &RewardedVideoAd::RewardedVideoAdDidFailWithError);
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
    // A failed showing reaches the same callback as a failed load, and closed is not called from
    // here.
    hooks.failed = [weak](const std::string& error) {
        auto self = weak.lock();
        if (self && self->Deliverable() && self->RewardedVideoAdDidFailWithError)
            self->RewardedVideoAdDidFailWithError(error);
    };
    Network().Present(adkit::Kind::video, mPlacement, std::move(hooks));
    return true;
}

}  // namespace platform::social
