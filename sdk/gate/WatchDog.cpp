/*
 * Asks the gate for its answer and turns that into the flags callers read. After a readable reply
 * CheckDog answers from memory; before one, each call queues its own request. A refused body
 * leaves mIsInit false and runs no callback.
 */
#include "sdk/gate/WatchDog.h"

#include <nlohmann/json.hpp>

#include "engine/Object.h"
#include "platform/Hosts.h"
#include "sdk/core/AssetDownloader.h"
#include "sdk/core/KelvaraUtils.h"

namespace KelvaraSDK {

std::string WatchDog::GateEndpoint() {
    return platform::Hosts::GateHost() + "/watch/cat.php";
}

std::string WatchDog::RequestUrl(const std::string& base) {
    // A given base must have no query of its own, since "?req=" is appended as it stands.
    return (base.empty() ? GateEndpoint() : base) + "?req=" + platform::Hosts::BundleId() +
           "&t=" + std::to_string(KelvaraUtils::GetTimeStamp(true));
}

void WatchDog::CheckDog(const std::string& url, std::function<void()> callback) {
    if (mIsInit) {
        if (callback) callback();
        return;
    }
    AssetDownloader* downloader = AssetDownloader::Instance();
    if (!downloader) return;
    // The reply comes later, so a handle is held and the reply is dropped if the gate is gone.
    engine::Handle<WatchDog> self(this);
    downloader->DownloadContent(RequestUrl(url), 0, 3, [self, callback](const std::string& body) {
        if (WatchDog* gate = self.get()) gate->OnAnswer(body, callback);
    });
}

void WatchDog::OnAnswer(const std::string& body, const std::function<void()>& callback) {
    // Read whole first: a half-readable answer changes nothing.
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    auto readInt = [&](const char* key) -> std::optional<int64_t> {
        if (!answer.is_object()) return std::nullopt;
        auto it = answer.find(key);
        if (it == answer.end() || !it->is_number_integer()) return std::nullopt;
        return it->get<int64_t>();
    };
    // A body that does not parse is no object, so both reads come back empty.
    const auto hit = readInt("is_hit");
    const auto teu = readInt("is_teu");
    if (!hit || !teu) {
        KelvaraUtils::Log("WatchDog the gate's answer is not readable; ads stay blocked");
        return;
    }
    // Only 1 sets a flag: 0 or 2 clears it.
    mIsDog = *hit == 1;
    mIsTeu = *teu == 1;
    mIsInit = true;
    if (callback) callback();
}

}  // namespace KelvaraSDK
