#pragma once
// The game's own adapter variants: a network's adapter under a second provider name, so that
// it reads its own priorities and unit ids from the remote settings.
#include <memory>
#include <string>

#include "sdk/adapters/AdAdmob.h"
#include "sdk/adapters/AdFacebook.h"

namespace KelvaraGame {

class AdAdmob2 : public KelvaraSDK::AdAdmob {
public:
    std::string ToString() const override { return "admob2"; }
};

class AdAdmobBid : public KelvaraSDK::AdAdmob {
public:
    std::string ToString() const override { return "admobbid"; }
};

class AdFacebook2 : public KelvaraSDK::AdFacebook {
public:
    std::string ToString() const override { return "fb2"; }
};

// The adapter of a provider name the game builds; null for any other name.
std::shared_ptr<KelvaraSDK::AdBase> MakeAdapter(const std::string& provider);

}  // namespace KelvaraGame
