#include "platform/Network.h"

#include <fstream>
#include <sstream>

#include "engine/Paths.h"
#include "platform/Hosts.h"

namespace platform {

namespace {
// The shipped file as the answer; a missing one leaves the 404.
bool AnswerWithAsset(const std::string& relative, engine::WebResponse& r) {
    std::ifstream in(engine::Paths::ResolveAsset(relative), std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    r.status = 200;
    r.body = bytes.str();
    return true;
}

// Cross-promotion's files: the shipped catalogue, and its icons and pictures by plain file name.
std::string PromoAsset(const std::string& path) {
    if (path == Network::kCatalogue) return Network::kShippedCatalogue;
    for (const auto& [prefix, folder] :
         {std::pair{"/remote_config/icon/", "icon/"}, std::pair{"/remote_config/pic/", "pic/"}}) {
        // For example "/remote_config/icon/a.png" becomes "KelvaraSDK/selfad/icon/a.png". A name
        // that is empty, holds a slash or backslash, or contains ".." gives no file, so the
        // request ends as a 404.
        const std::string start = prefix;
        if (path.compare(0, start.size(), start) != 0) continue;
        const std::string name = path.substr(start.size());
        if (!name.empty() && name.find_first_of("/\\") == std::string::npos &&
            name.find("..") == std::string::npos)
            return std::string(Network::kShippedPromoFolder) + folder + name;
    }
    return {};
}
}  // namespace

engine::WebResponse Network::StandInAnswer(const std::string& pathAndQuery) {
    engine::WebResponse r;
    // Without a "?" find gives npos, and substr then takes the whole text.
    const std::string path = pathAndQuery.substr(0, pathAndQuery.find('?'));
    if (path == "/watch/cat.php") {
        r.status = 200;
        r.body = R"({"is_hit":0,"is_teu":0})";
        return r;
    }
    if (path == "/kelvara/unity_remote_config/" + Hosts::BundleId() + ".csv" &&
        AnswerWithAsset(kShippedSettings, r))
        return r;
    if (const std::string file = PromoAsset(path); !file.empty() && AnswerWithAsset(file, r)) return r;
    r.status = 404;
    return r;
}

engine::Task<engine::WebResponse> Network::Fetch(std::string url, engine::WebRequestOptions options) {
    const std::string host = Hosts::kLocalStandIn;
    // The host must end the address or be followed by "/", so a longer host name that merely
    // begins with the same text goes out to the network.
    if (url.compare(0, host.size(), host) == 0 && (url.size() == host.size() || url[host.size()] == '/')) {
        engine::WebResponse r = StandInAnswer(url.substr(host.size()));
        // An answer of exactly maxBytes passes; a longer one is replaced whole by an error, with
        // no partial body.
        if (r.body.size() > options.maxBytes) {
            r = {};
            r.error = "the answer is longer than " + std::to_string(options.maxBytes) + " bytes";
        }
        co_await engine::NextFrame();
        co_return r;
    }
    co_return co_await engine::WebRequest::Fetch(std::move(url), std::move(options));
}

}  // namespace platform
