#pragma once
// The own ad adapter, provider "own": the studio's promos take part in interstitial
// mediation like a network. It has no banner and no rewarded video. An interstitial shows the
// promo window; the window's close reports ad_closed. A show that finds no promo reports
// ad_closed at once, so whoever waits for the interstitial to end does not wait for nothing.
#include <optional>

#include "sdk/adapters/AdBase.h"
#include "sdk/xpromo/SelfAd.h"

namespace KelvaraSDK {

class SelfAdInterstitial;

class SelfAdWrapper : public AdBase {
public:
    ~SelfAdWrapper() override;

    std::string ToString() const override { return "own"; }
    void ChangeParent(engine::GameObject* go) override;
    void Init(engine::GameObject* go, std::shared_ptr<AdConfig> conf, bool gdprState,
              EventCallback callback) override;
    // The own adapter asks for nothing: the catalogue brings its promos.
    void OnInit() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial() override;
    // The promo window for this promo; with none, nothing shows.
    void ShowInterstitial(std::optional<SelfAdUnit> unit);
    bool IsBannerLoaded() override { return false; }
    bool IsInterstitalLoaded() override;

    engine::Handle<engine::GameObject> canvasGo;
    engine::Handle<SelfAdInterstitial> uiInterstitial;

private:
    uint64_t mClosedListener = 0;
};

}  // namespace KelvaraSDK
