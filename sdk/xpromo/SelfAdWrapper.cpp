/*
 * Lets the promos act as an ad network: Init passes the config's addresses to the SelfAd
 * catalogue, IsInterstitalLoaded asks it whether there is something to show, and ShowInterstitial
 * picks a promo and hands it to a SelfAdInterstitial window. The end of a show comes back by
 * message: the window broadcasts SELFAD_CLOSED and the listener set up in Init reports ad_closed.
 * canvasGo is the parent for a window that still has to be created.
 */
#include "sdk/xpromo/SelfAdWrapper.h"

#include "engine/Log.h"
#include "sdk/core/AdConfig.h"
#include "sdk/core/AdSdk.h"
#include "sdk/core/KelvaraUtils.h"
#include "sdk/core/PubSub.h"
#include "sdk/xpromo/SelfAdDialogs.h"

namespace KelvaraSDK {

SelfAdWrapper::~SelfAdWrapper() {
    if (mClosedListener) PubSub::RemoveListener(Messages::SELFAD_CLOSED, mClosedListener);
}

void SelfAdWrapper::Init(engine::GameObject* go, std::shared_ptr<AdConfig> conf, bool gdprState,
                         EventCallback callback) {
    // The weak pointer keeps the listener from holding the adapter alive; a message after the
    // adapter's end does nothing.
    std::weak_ptr<AdBase> weak = weak_from_this();
    mClosedListener = PubSub::AddListener<>(Messages::SELFAD_CLOSED, [weak] {
        if (auto self = weak.lock()) static_cast<SelfAdWrapper&>(*self).SafeCallback(ad_closed);
    });
    std::string confUrl, iconUrl, picUrl;
    // Without a config AdBase::Init is skipped and the three addresses stay empty, yet the
    // catalogue is still started with them.
    if (conf) {
        AdBase::Init(go, conf, gdprState, std::move(callback));
        for (const auto& [key, value] : conf->GetOwnOpts()) {
            if (key == "conf") confUrl = value;
            if (key == "icon_url") iconUrl = value;
            if (key == "pic_url") picUrl = value;
        }
    }
    canvasGo = engine::Handle<engine::GameObject>(go);
    KelvaraUtils::Log("AdSdk selfad wrapper Init confUrl: " + confUrl);
    KelvaraUtils::Log("AdSdk selfad wrapper Init iconUrl: " + iconUrl);
    KelvaraUtils::Log("AdSdk selfad wrapper Init picUrl: " + picUrl);
    if (SelfAd* selfAd = SelfAd::Instance()) selfAd->Init(confUrl, iconUrl, picUrl);
}

void SelfAdWrapper::ChangeParent(engine::GameObject* go) {
    canvasGo = engine::Handle<engine::GameObject>(go);
    AdBase::ChangeParent(go);
}

void SelfAdWrapper::ShowInterstitial() {
    KelvaraUtils::Log("SelfAdWrapper ShowInterstitial");
    std::optional<SelfAdUnit> unit;
    if (SelfAd* selfAd = SelfAd::Instance()) unit = selfAd->GetAvaiableAd(std::string("interstitial"), true);
    if (!unit) {
        // The promo went between the pick and the show: the show is over before it began.
        KelvaraUtils::Log("SelfAdWrapper no promo to show; closed at once");
        SafeCallback(ad_closed);
        return;
    }
    ShowInterstitial(std::move(unit));
}

void SelfAdWrapper::ShowInterstitial(std::optional<SelfAdUnit> unit) {
    if (!uiInterstitial) {
        engine::GameObject* canvas = canvasGo.get();
        SelfAdInterstitial* window = UIDialog::Create<SelfAdInterstitial>(
            canvas ? canvas->transform() : nullptr, SelfAdInterstitial::kTemplate);
        if (!window) {
            engine::Log::Error(std::string("SelfAdWrapper the template \"") + SelfAdInterstitial::kTemplate +
                               "\" is missing; no promo window");
            // With a promo in hand a show was asked for, and no window will exist to report its
            // end, so ad_closed is sent here.
            if (unit) SafeCallback(ad_closed);
            return;
        }
        uiInterstitial = engine::Handle<SelfAdInterstitial>(window);
    }
    // A call without a promo only prepares the window for a later show.
    if (!unit) return;
    uiInterstitial->SetAd(std::move(unit));
    SafeCallback(ad_will_open);
    uiInterstitial->ShowAdInterstitial();
}

bool SelfAdWrapper::IsInterstitalLoaded() {
    SelfAd* selfAd = SelfAd::Peek();
    return selfAd && selfAd->IsShowAd();
}

}  // namespace KelvaraSDK
