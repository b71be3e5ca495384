#include "platform/Hosts.h"

#include "platform/UrlOpener.h"

#ifndef TIDEMOOR_GATE_HOST
#define TIDEMOOR_GATE_HOST ""
#endif
#ifndef TIDEMOOR_ASSET_HOST
#define TIDEMOOR_ASSET_HOST ""
#endif

namespace platform {

namespace {
std::string gGateOverride, gAssetOverride;

std::string OrStandIn(const std::string& host) {
    return host.empty() ? std::string(Hosts::kLocalStandIn) : host;
}
}  // namespace

std::string Hosts::BundleId() {
    return kPackageId;
}

std::string Hosts::GateHost() {
    // Worked out anew on every call, so an override counts from the next lookup.
    return OrStandIn(gGateOverride.empty() ? TIDEMOOR_GATE_HOST : gGateOverride);
}

std::string Hosts::AssetHost() {
    return OrStandIn(gAssetOverride.empty() ? TIDEMOOR_ASSET_HOST : gAssetOverride);
}

void Hosts::SetGateHostForTest(std::string host) {
    gGateOverride = std::move(host);
}

void Hosts::SetAssetHostForTest(std::string host) {
    gAssetOverride = std::move(host);
}

}  // namespace platform
