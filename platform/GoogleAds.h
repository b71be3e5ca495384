#pragma once
// The Google ad network, stood in locally (AdNetworkKit.h): a start with the readiness of each
// mediation adapter, a banner view (the anchored adaptive size at the full width, top or
// bottom), interstitial and rewarded ad objects with load, show, hide and destroy and their
// events, and the request with its extras and test devices. Its calls are recorded under the
// service "google_ads"; its events come in a later frame, on a worker thread when the
// network's answerOnWorker is on.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AdNetworkKit.h"

namespace platform::google {

adkit::Network& Network();

struct AdRequest {
    std::map<std::string, std::string> extras;
    std::vector<std::string> testDevices;
    class Builder;
};

class AdRequest::Builder {
public:
    Builder& AddExtra(std::string key, std::string value) {
        mRequest.extras[std::move(key)] = std::move(value);
        return *this;
    }
    Builder& AddTestDevice(std::string id) {
        mRequest.testDevices.push_back(std::move(id));
        return *this;
    }
    AdRequest Build() const { return mRequest; }

private:
    AdRequest mRequest;
};

enum class AdPosition { Top, Bottom };
struct AdSize {
    int width = 0;   // device-independent pixels
    int height = 0;  // the adaptive height for that width
    // The anchored adaptive banner for the current orientation at that width.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);
    static constexpr int FullWidth = -1;
};

// The start: each mediation adapter's readiness, answered in a later frame.
enum class AdapterState { NotReady, Ready };
class MobileAds {
public:
    static void Initialize(std::function<void(const std::map<std::string, AdapterState>&)> done);
};

// Calls made on a destroyed object do nothing; a destroyed object reports nothing more.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position);
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool IsShown() const { return mStrip != 0; }
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const std::string& message)> OnBannerAdLoadFailed;

private:
    std::string mUnit;
    AdPosition mPosition = AdPosition::Bottom;
    AdSize mSize;
    bool mLoaded = false;
    bool mDestroyed = false;
    int mStrip = 0;
};

// One interstitial or one rewarded ad: what both objects share.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return mLoaded && !mDestroyed; }
    void Show();
    void Destroy();
    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;

protected:
    FullScreenAd(std::string unitId, adkit::Kind kind, const char* what);
    std::function<void()> mRewarded;  // only rewarded ads earn

private:
    std::string mUnit;
    adkit::Kind mKind;
    const char* mWhat;
    bool mLoaded = false;
    bool mDestroyed = false;
};

class InterstitialAd : public FullScreenAd {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string unitId);

private:
    explicit InterstitialAd(std::string unitId)
        : FullScreenAd(std::move(unitId), adkit::Kind::interstitial, "interstitial") {}
};

class RewardedAd : public FullScreenAd {
public:
    static std::shared_ptr<RewardedAd> Create(std::string unitId);
    std::function<void()> OnUserEarnedReward;

private:
    explicit RewardedAd(std::string unitId);
};

}  // namespace platform::google
