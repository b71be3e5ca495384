#pragma once
// The social network's ad network, stood in locally (AdNetworkKit.h): a 50-pixel banner view,
// interstitial and rewarded video objects with register, load, show, dispose and a validity
// test, their events, and the test devices of its ad settings. A rewarded video logs its
// impression when it starts playing, then completes, then closes; an interstitial reports no
// opening. Its calls are recorded under the service "social_ads"; its events come in a later
// frame, on a worker thread when the network's answerOnWorker is on.
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "platform/AdNetworkKit.h"

namespace platform::social {

adkit::Network& Network();

class AdSettings {
public:
    static void AddTestDevice(const std::string& deviceIdHash);
};

enum class AdSize { BANNER_HEIGHT_50 };
enum class AdPosition { TOP, BOTTOM };

// What the three ad objects share: a placement, the object that receives the callbacks, a
// validity that ends with Dispose.
class AdObject {
public:
    virtual ~AdObject() = default;
    // The callbacks are delivered to this object's owner while it lives.
    void Register(engine::GameObject* receiver);
    bool IsValid() const { return !mDisposed; }
    virtual void Dispose();
    const std::string& placementId() const { return mPlacement; }
    // Registered, its receiver alive and not disposed.
    bool Deliverable() const;

protected:
    AdObject(std::string placementId, const char* what);
    // Loads as the network's script says and tells the object's own two callbacks.
    template <class T>
    static void Load(T& ad, std::function<void()> T::*loaded,
                     std::function<void(const std::string&)> T::*failed);
    bool mLoaded = false;
    std::string mPlacement;
    const char* mWhat;
    bool mDisposed = false;
    bool mRegistered = false;
    engine::Handle<engine::GameObject> mReceiver;
};

class AdView : public AdObject, public std::enable_shared_from_this<AdView> {
public:
    static std::shared_ptr<AdView> Create(std::string placementId, AdSize size);
    void LoadAd();
    // Shows the loaded banner at that edge of the phone column.
    bool Show(AdPosition position);
    std::function<void()> AdViewDidLoad;
    std::function<void(const std::string& error)> AdViewDidFailWithError;
    bool IsShown() const { return mStrip != 0; }
    void Dispose() override;
    ~AdView() override;

private:
    using AdObject::AdObject;
    int mStrip = 0;
};

class InterstitialAd : public AdObject, public std::enable_shared_from_this<InterstitialAd> {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string placementId);
    void LoadAd();
    bool IsValidLoaded() const { return mLoaded && IsValid(); }
    bool Show();
    std::function<void()> InterstitialAdDidLoad;
    std::function<void(const std::string& error)> InterstitialAdDidFailWithError;
    std::function<void()> InterstitialAdDidClick;
    std::function<void()> InterstitialAdDidClose;

private:
    using AdObject::AdObject;
};

class RewardedVideoAd : public AdObject, public std::enable_shared_from_this<RewardedVideoAd> {
public:
    static std::shared_ptr<RewardedVideoAd> Create(std::string placementId);
    void LoadAd();
    bool Show();
    std::function<void()> RewardedVideoAdDidLoad;
    std::function<void(const std::string& error)> RewardedVideoAdDidFailWithError;
    std::function<void()> RewardedVideoAdWillLogImpression;
    std::function<void()> RewardedVideoAdDidClick;
    std::function<void()> RewardedVideoAdComplete;
    std::function<void()> RewardedVideoAdDidClose;

private:
    using AdObject::AdObject;
};

}  // namespace platform::social
