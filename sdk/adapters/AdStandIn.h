#pragma once
// A stand-in ad network: what a real network adapter does, with outcomes set by a script
// instead of a network. It records every call the facade makes, answers its requests as the
// script says (loaded, failed, or no answer), plays a show as the script says (finished,
// skipped, failed, or never ending), and raises any event in any order on demand. The desktop
// game runs one per announced provider; the tests drive it by hand.
#include <string>
#include <vector>

#include "sdk/adapters/AdBase.h"

namespace KelvaraSDK {

class AdStandIn : public AdBase {
public:
    enum class Load { loads, fails, silent };
    enum class Play { finishes, skipped, fails, hangs };
    struct Script {
        Load banner = Load::loads;
        Load interstitial = Load::loads;
        Load video = Load::loads;
        Play show = Play::finishes;
        // Seconds of game time a full-screen show lasts; 0 ends it inside the show call.
        double showSeconds = 0;
        // Load the next one when a full-screen ad has closed, as a network does.
        bool reloadAfterClose = true;
    };
    // One call of the facade or the builder, with the consent the adapter held then.
    struct Call {
        std::string name;
        bool personalised = false;
    };

    AdStandIn(std::string providerName, Script script);
    explicit AdStandIn(std::string providerName) : AdStandIn(std::move(providerName), Script()) {}

    std::string ToString() const override { return mName; }
    void RequestBanner() override;
    void RequestInterstitial() override;
    void RequestVideo() override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    void ShowRewardedVideo() override;
    bool IsBannerLoaded() override { return bannerLoaded; }
    bool IsInterstitalLoaded() override { return interstitialLoaded; }
    bool IsVideoLoaded() override { return mVideoLoaded; }
    void SetMute() override;
    void LoadBannerAgain() override;

    // Reports an event as the network would; the loaded flags follow the event.
    void Raise(AdEvent e);
    // Loaded now or not, without an event (a network whose ad expired).
    void SetLoaded(bool banner, bool interstitial, bool video);
    // Ends the full-screen show under way, as a player would: the reward when earned, then
    // the close. Nothing when none is under way.
    void Complete(bool earned);
    bool Showing() const { return mShowing != Shown::none; }

    Script script;
    const std::vector<Call>& Calls() const { return mCalls; }
    // How many calls of that name were made.
    int Count(const std::string& name) const;
    bool BannerShown() const { return mBannerShown; }
    // "appKey|banner|interstitial|video": the unit ids read from the settings.
    std::string Ids() const { return appKey + "|" + idBanner + "|" + idInterstitail + "|" + idVideo; }

private:
    void Record(const std::string& name);
    void Answer(Load outcome, AdEvent loaded, AdEvent failed);
    void PlayShow(bool video);
    void EndShow(bool earned);
    enum class Shown { none, interstitial, video };
    Shown mShowing = Shown::none;

    std::string mName;
    std::vector<Call> mCalls;
    bool mVideoLoaded = false;
    bool mBannerShown = false;
};

}  // namespace KelvaraSDK
