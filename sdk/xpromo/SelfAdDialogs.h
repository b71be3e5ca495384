#pragma once
// The two promo dialogs of cross-promotion: the full-screen promo window that the own ad
// adapter shows as an interstitial, and the quit dialog with a promo. Each shows only once its
// picture step is done; a picture that does not load leaves the template's image.
#include <optional>

#include "engine/Object.h"
#include "sdk/dialogs/UIDialog.h"
#include "sdk/xpromo/SelfAd.h"

namespace engine {
class Button;
class Image;
class RawImage;
}  // namespace engine

namespace KelvaraSDK {

class SelfAdInterstitial : public UIDialog {
public:
    static constexpr const char* EVENT_ICON_CLICK = "selfAdIconClick";
    static constexpr const char* kTemplate = "UIAdsWindow";

    void SetAd(std::optional<SelfAdUnit> unit);
    // Hides the picture, the tag and the close button, then loads the picture and shows.
    void ShowAdInterstitial();
    void OnSetTextureFinish();
    // Opens the promo's store link; the window stays open.
    void OnAdClick();

    engine::Handle<engine::RawImage> uiAdImage;
    engine::Handle<engine::Image> uiAdTag;
    engine::Handle<engine::Button> uiCloseBtn;
    std::optional<SelfAdUnit> adUnit;

protected:
    void Awake() override;
    void BeforeShow() override {}
    // Raises "SELFAD_CLOSED" and destroys the window.
    void AfterClose() override;
};

// The game's own subclass, carried by the template.
class AdOwn : public SelfAdInterstitial {};

class SelfAdQuitDialog : public UIDialog {
public:
    static constexpr const char* kTemplate = "UIAdQuit";

    void SetAd(std::optional<SelfAdUnit> unit);
    // Hides the content, then loads the picture and shows.
    void ShowQuitDialog();
    void OnSetTextureFinish();
    void onCancelBtn() { Close(); }
    // Closes, then sends the app to the back.
    void OnExitBtn();
    void OnAdClick();

    engine::Handle<engine::RawImage> uiAdImage;
    engine::Handle<engine::Button> uiCloseBtn;
    engine::Handle<engine::Button> uiMoreBtn;
    engine::Handle<engine::Button> uiExitBtn;
    engine::Handle<engine::GameObject> uiChild;
    std::optional<SelfAdUnit> adUnit;

protected:
    void Awake() override;
};

}  // namespace KelvaraSDK
