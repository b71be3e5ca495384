/*
 * Turns a provider name into an adapter; each call makes a new object, so keeping to one per name
 * is the caller's task.
 */
#include "services/ads/AdVariants.h"

#include "sdk/adapters/AdEngineAds.h"

namespace KelvaraGame {

std::shared_ptr<KelvaraSDK::AdBase> MakeAdapter(const std::string& provider) {
    if (provider == "admob") return std::make_shared<KelvaraSDK::AdAdmob>();
    if (provider == "admob2") return std::make_shared<AdAdmob2>();
    if (provider == "admobbid") return std::make_shared<AdAdmobBid>();
    if (provider == "fb") return std::make_shared<KelvaraSDK::AdFacebook>();
    if (provider == "fb2") return std::make_shared<AdFacebook2>();
    if (provider == "u3d") return std::make_shared<KelvaraSDK::AdEngineAds>();
    // OnAdInit tests for this null and registers nothing.
    return nullptr;
}

}  // namespace KelvaraGame
