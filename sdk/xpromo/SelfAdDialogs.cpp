/*
 * Runs both promo dialogs along the same path: SetAd stores the promo, the Show... method hides
 * what must not be seen yet and starts PromoPicture::Step, and the completion callback
 * OnSetTextureFinish reveals the content and calls Show. SetAd has to come first, since the
 * picture is read from adUnit when that step starts. Without a promo the step is skipped and the
 * dialog shows at once. A tap opens the store link; the promo window also broadcasts its taps and
 * its close.
 */
#include "sdk/xpromo/SelfAdDialogs.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "platform/Identity.h"
#include "platform/UrlOpener.h"
#include "sdk/core/AdSdk.h"
#include "sdk/core/KelvaraUtils.h"
#include "sdk/core/PubSub.h"
#include "sdk/xpromo/PromoPicture.h"

namespace KelvaraSDK {

namespace {
// The picture answers a tap when the template made it a button.
void BindPictureClick(engine::RawImage* image, std::function<void()> click) {
    if (!image) return;
    // A picture without a Button component stays a plain image: the click is dropped and no tap is
    // reported.
    if (auto* button = image->gameObject()->GetComponent<engine::Button>())
        button->onClick.AddListener(std::move(click));
}
}  // namespace

// ------------------------------------------------------------------ the promo window

void SelfAdInterstitial::Awake() {
    // The back key closes the window on Android; elsewhere it only stays out of the game.
    takesBackKey = true;
    if (uiCloseBtn) {
        uiCloseBtn->onClick.AddListener([this] { Close(); });
        if (platform::Identity::IsAndroid()) SetBackButton(uiCloseBtn.get());
    }
    BindPictureClick(uiAdImage.get(), [this] { OnAdClick(); });
}

void SelfAdInterstitial::SetAd(std::optional<SelfAdUnit> unit) {
    KelvaraUtils::Log("SetAd adUnit = " + (unit ? unit->assetName : std::string()));
    adUnit = std::move(unit);
}

void SelfAdInterstitial::ShowAdInterstitial() {
    if (uiAdImage) uiAdImage->gameObject()->SetActive(false);
    if (uiAdTag) uiAdTag->gameObject()->SetActive(false);
    if (uiCloseBtn) uiCloseBtn->gameObject()->SetActive(false);
    if (!adUnit) return OnSetTextureFinish();
    PromoPicture::Step(adUnit->texture, uiAdImage.get(), false, [this] {
        OnSetTextureFinish();
    }).BindTo(this);
}

void SelfAdInterstitial::OnSetTextureFinish() {
    if (uiAdImage) uiAdImage->gameObject()->SetActive(true);
    if (uiCloseBtn) uiCloseBtn->gameObject()->SetActive(true);
    Show();
}

void SelfAdInterstitial::OnAdClick() {
    KelvaraUtils::Log("Adsdk adUnitUrl" + (adUnit ? adUnit->url : std::string()));
    // The message below dereferences adUnit, so this check has to stay ahead of it; listeners hear
    // of the tap before the store opens.
    if (!adUnit) return;
    PubSub::Broadcast(EVENT_ICON_CLICK, *adUnit);
    KelvaraUtils::Log("adUnit not is null");
    platform::OpenURL(adUnit->url);
}

// SelfAdWrapper turns this message into ad_closed, and it goes out before the window is destroyed;
// a later show needs a new window.
void SelfAdInterstitial::AfterClose() {
    PubSub::Broadcast(Messages::SELFAD_CLOSED);
    engine::GameObject::Destroy(gameObject());
}

// ------------------------------------------------------------------ the quit dialog

void SelfAdQuitDialog::Awake() {
    takesBackKey = true;
    if (uiCloseBtn) {
        uiCloseBtn->onClick.AddListener([this] { onCancelBtn(); });
        // Set on every platform, unlike in the promo window, so the back key does the same as
        // cancel.
        SetBackButton(uiCloseBtn.get());
    }
    if (uiMoreBtn) uiMoreBtn->onClick.AddListener([this] { onCancelBtn(); });
    if (uiExitBtn) uiExitBtn->onClick.AddListener([this] { OnExitBtn(); });
    BindPictureClick(uiAdImage.get(), [this] { OnAdClick(); });
}

void SelfAdQuitDialog::SetAd(std::optional<SelfAdUnit> unit) {
    engine::Log::Info("SetAd adUnit = " + (unit ? unit->assetName : std::string()));
    adUnit = std::move(unit);
}

void SelfAdQuitDialog::ShowQuitDialog() {
    if (uiChild) uiChild->SetActive(false);
    if (!adUnit) return OnSetTextureFinish();
    PromoPicture::Step(adUnit->texture, uiAdImage.get(), true, [this] { OnSetTextureFinish(); }).BindTo(this);
}

void SelfAdQuitDialog::OnSetTextureFinish() {
    if (uiChild) uiChild->SetActive(true);
    Show();
}

void SelfAdQuitDialog::OnExitBtn() {
    Close();
    AdSdk::SentToBack();
}

void SelfAdQuitDialog::OnAdClick() {
    if (adUnit) platform::OpenURL(adUnit->url);
}

}  // namespace KelvaraSDK
