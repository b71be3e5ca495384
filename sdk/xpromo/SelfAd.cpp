/*
 * Reads the cross-promotion catalogue, brings its pictures into the cache and picks icons and ads
 * by weighted chance. Init settles three addresses and downloads the catalogue; FetchConfig checks
 * it whole into local lists, and ReadCatalogue then publishes these one entry per frame while
 * starting the downloads. A finished download marks its entry loaded, and the random picks draw
 * from loaded entries, so the choice grows as files arrive. inited follows the catalogue's show
 * value and is set after the last entry.
 */
#include "sdk/xpromo/SelfAd.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/TimedTasks.h"
#include "platform/Hosts.h"
#include "platform/UrlAllowList.h"
#include "sdk/core/AdSdk.h"
#include "sdk/core/AssetDownloader.h"
#include "sdk/core/KelvaraUtils.h"
#include "sdk/core/PubSub.h"
#include "sdk/xpromo/AdRewardBoard.h"

namespace KelvaraSDK {

namespace {
constexpr const char* kTag = "KelvaraSDK.SelfAd";

const char* Flag(bool b) {
    return b ? "True" : "False";
}

// One entry string of the catalogue: "file[,priority[,bundle id]]".
struct Entry {
    std::string file;
    // An entry that gives no priority can still be drawn; one with a written 0 cannot.
    int priority = 1;
    std::string id;
};

// Gives at least one part, which lets ReadEntry take parts[0] unchecked; "a,,b" gives "a", an
// empty part and "b". For the last part comma is npos, and substr cuts the huge length down to the
// end of the text.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// A file name joined to a base address: no path, query or blank that could point elsewhere.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c <= ' ' || c == 0x7f || c == '/' || c == '\\' || c == '?' || c == '#' || c == '%') return false;
    return true;
}

// Thrown by the checks below and caught once in FetchConfig, so a single bad entry refuses the
// whole catalogue.
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Entry ReadEntry(const nlohmann::json& value, const std::string& where) {
    if (!value.is_string()) throw CatalogueError(where + " is not a text");
    const std::vector<std::string> parts = SplitCommas(value.get<std::string>());
    Entry entry;
    entry.file = parts[0];
    if (!IsPlainFileName(entry.file)) throw CatalogueError(where + " names no plain file");
    if (parts.size() > 1) {
        // Handing in INT_MIN rather than a usable number lets the check below refuse it along with
        // the negative priorities.
        entry.priority = KelvaraUtils::ParserInt(parts[1], INT_MIN);
        if (entry.priority < 0) throw CatalogueError(where + " has no priority of zero or more");
    }
    if (parts.size() > 2) entry.id = parts[2];
    return entry;
}

// A missing or null list reads as no entries. The result is a reference, either into object, which
// must outlive it, or to the static empty array, which is static for that reason.
const nlohmann::json& ArrayOf(const nlohmann::json& object, const char* key, const std::string& where) {
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return empty;
    if (!it->is_array()) throw CatalogueError(where + key + " is not a list");
    return *it;
}

std::string TextOf(const nlohmann::json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) throw CatalogueError(where + key + " is not a text");
    return it->get<std::string>();
}

// A missing or null value gives 0 without being held to minimum. The comparison is made in 64
// bits, so 3000000000 is refused instead of being cut down to an int.
int IntOf(const nlohmann::json& object, const char* key, const std::string& where, int minimum) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return 0;
    if (!it->is_number_integer() || it->get<int64_t>() < minimum || it->get<int64_t>() > INT_MAX)
        throw CatalogueError(where + key + " is not a whole number of " + std::to_string(minimum) +
                             " or more");
    return static_cast<int>(it->get<int64_t>());
}

// Hands the url back so the check can wrap an assignment.
std::string Allowed(const std::string& url, const std::string& where) {
    if (!platform::UrlAllowList::IsAllowed(url))
        throw CatalogueError(where + " \"" + url + "\" is not allowed");
    return url;
}

// Unlike Allowed, this does not throw: a refused address is logged and replaced by the asset
// host's path, and an empty one is replaced without a log line.
std::string Defaulted(const std::string& given, const char* path, const char* what) {
    const std::string fallback = platform::Hosts::AssetHost() + path;
    if (given.empty()) return fallback;
    if (platform::UrlAllowList::IsAllowed(given)) return given;
    KelvaraUtils::Log(std::string("SelfAd the ") + what + " \"" + given + "\" is not allowed; using " +
                      fallback);
    return fallback;
}

// The downloader's cache for one remote address: at once when the file is there, else a
// download; done gets the local path.
void BringIntoCache(const std::string& url, float delay, std::function<void(const std::string&)> done) {
    // For a cached file done runs before this returns, otherwise when the download delivers. With
    // no downloader done is dropped, and the entry stays unloaded.
    if (AssetDownloader::IsAssetCached(url)) return done(AssetDownloader::GetCachedAssetFilePath(url));
    if (AssetDownloader* downloader = AssetDownloader::Instance())
        downloader->DownloadFile(url, delay, SelfAd::kFileRetry, std::move(done));
}
}  // namespace

// Picks the first index whose running total exceeds r. Priorities 2, 0, 3 give totals 2, 2, 5: r
// of 0 or 1 picks index 0, r of 2 to 4 picks index 2, and index 1 is never picked.
int PickWeightedIndex(const std::vector<int>& priorities, int r) {
    int total = 0;
    std::vector<std::pair<int, int>> totals;
    for (size_t i = 0; i < priorities.size(); ++i) {
        total += std::max(0, priorities[i]);
        totals.emplace_back(total, static_cast<int>(i));
    }
    // Walking from the back, the last index stored is the lowest one whose total is above r. With
    // r at 0 or more, -1 remains for an empty list, for priorities that are all zero and for an r
    // not below the sum.
    int chosen = -1;
    for (auto it = totals.rbegin(); it != totals.rend() && r < it->first; ++it) chosen = it->second;
    return chosen;
}

namespace {
// Negative priorities count as 0 here as in PickWeightedIndex, so both work with the same sum.
// When no candidate has any weight, r is 0 and the result is null even though candidates exist.
template <class T>
std::shared_ptr<T> PickByPriority(const std::vector<std::shared_ptr<T>>& candidates) {
    std::vector<int> priorities;
    int total = 0;
    for (const auto& c : candidates) {
        priorities.push_back(c->priority);
        total += std::max(0, c->priority);
    }
    const int r = total > 0 ? engine::Random::Range(0, total) : 0;
    const int i = PickWeightedIndex(priorities, r);
    return i < 0 ? nullptr : candidates[static_cast<size_t>(i)];
}
}  // namespace

// ------------------------------------------------------------------ entries

std::string SelfAdIconData::ToString() const {
    return "SelfAdIconData id: " + id + ", iconUrl: " + iconUrl + ", isLoaded: " + Flag(isLoaded) +
           ", priority: " + std::to_string(priority);
}

// iconUrl changes its meaning here, from the remote address to the local path, and isLoaded tells
// which it holds. A cached icon is switched at once without a broadcast; a later download
// announces itself, so AdRewardBoard can update its saved entry.
void SelfAdIconData::FetchPicture(const std::shared_ptr<SelfAdIconData>& icon) {
    if (AssetDownloader::IsAssetCached(icon->iconUrl)) {
        icon->iconUrl = AssetDownloader::GetCachedAssetFilePath(icon->iconUrl);
        icon->isLoaded = true;
        return;
    }
    // The weak pointer keeps a pending download from holding on to a dropped icon. The remote
    // address is copied because iconUrl is overwritten before the log line.
    std::weak_ptr<SelfAdIconData> weak = icon;
    const std::string remote = icon->iconUrl;
    BringIntoCache(remote, SelfAd::kIconDelay, [weak, remote](const std::string& path) {
        auto live = weak.lock();
        if (!live) return;
        live->iconUrl = path;
        live->isLoaded = true;
        KelvaraUtils::Log("FetchPicture _picture = " + remote + ", localSavePath = " + path);
        // Sent last, since listeners read iconUrl and need the local path.
        PubSub::Broadcast(SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED, live);
    });
}

// The same switch to the local path, but nothing is broadcast: IsLoaded and GetAdAsset look at
// isLoaded when they are asked.
void SelfAdUnitAsset::FetchPicture(const std::shared_ptr<SelfAdUnitAsset>& asset) {
    std::weak_ptr<SelfAdUnitAsset> weak = asset;
    BringIntoCache(asset->assetUrl, SelfAd::kPicDelay, [weak](const std::string& path) {
        if (auto live = weak.lock()) {
            live->assetUrl = path;
            live->isLoaded = true;
        }
    });
}

// An app already on the device never counts as loaded, which keeps it out of the ad picks.
// Otherwise one finished picture is enough.
bool SelfAdUnitData::IsLoaded() const {
    if (packageInstalled) return false;
    for (const auto& asset : assetsPortrait)
        if (asset->isLoaded) return true;
    return false;
}

// Gives nothing when no picture has loaded, or when the loaded ones all have priority 0.
// packageInstalled is not tested here; the pickers have done that through IsLoaded.
std::optional<SelfAdUnit> SelfAdUnitData::GetAdAsset(const std::string& fromAd) const {
    std::vector<std::shared_ptr<SelfAdUnitAsset>> ready;
    for (const auto& asset : assetsPortrait)
        if (asset->isLoaded) ready.push_back(asset);
    auto picked = PickByPriority(ready);
    if (!picked) return std::nullopt;
    return SelfAdUnit{picked->assetName, SelfAd::PromoLink(url, picked->assetName, fromAd), picked->assetUrl};
}

// ------------------------------------------------------------------ the catalogue

void SelfAd::Init(const std::string& confUrl, const std::string& iconUrl, const std::string& picUrl) {
    // Settled before the download starts, because FetchConfig needs the icon and picture bases. It
    // joins them to file names by plain concatenation, so a given base must end with its own
    // separator.
    mConfUrl = Defaulted(confUrl, kConfPath, "catalogue address");
    mIconUrl = Defaulted(iconUrl, kIconPath, "icon address");
    mPicUrl = Defaulted(picUrl, kPicPath, "picture address");
    KelvaraUtils::Log("SelfAd Init, this.mConfUrl: " + mConfUrl);
    KelvaraUtils::Log("SelfAd Init, this.mIconUrl: " + mIconUrl);
    KelvaraUtils::Log("SelfAd Init, this.mPicUrl: " + mPicUrl);
    engine::Handle<SelfAd> self(this);
    if (AssetDownloader* downloader = AssetDownloader::Instance())
        downloader->DownloadContent(mConfUrl, 0, kConfRetry, [self](const std::string& body) {
            KelvaraUtils::Log("AdSdk selfad DownloadContent content: " + body);
            if (SelfAd* selfAd = self.get()) selfAd->FetchConfig(body);
        });
}

void SelfAd::FetchConfig(const std::string& content) {
    if (content.empty()) return;
    // With exceptions off, a body that does not parse becomes a discarded value, which the object
    // check below refuses.
    const nlohmann::json json = nlohmann::json::parse(content, nullptr, false);
    // Everything is gathered in locals; the member lists are left to ReadCatalogue, so a refused
    // catalogue does not disturb them.
    std::vector<std::shared_ptr<SelfAdIconData>> icons;
    std::vector<std::shared_ptr<SelfAdUnitData>> apps;
    bool show = false;
    try {
        if (!json.is_object()) throw CatalogueError("it is not a JSON object");
        // Only the text "true" switches promotion on. A JSON boolean here is not a text and
        // refuses the catalogue.
        show = TextOf(json, "show", "") == "true";
        const nlohmann::json& iconList = ArrayOf(json, "icon", "");
        for (size_t i = 0; i < iconList.size(); ++i) {
            const std::string where = "icon " + std::to_string(i + 1);
            const Entry entry = ReadEntry(iconList[i], where);
            auto icon = std::make_shared<SelfAdIconData>();
            icon->icon = entry.file;
            icon->iconUrl = Allowed(mIconUrl + entry.file, where);
            icon->priority = entry.priority;
            icon->id = entry.id;
            icons.push_back(std::move(icon));
        }
        // The key's spelling must match the one in the loop below, or no picture would be kept.
        // With AD_ORIENTATION at 1, assetsPortrait holds the landscape list.
        const char* pictures = Config::AD_ORIENTATION == 1 ? "lanscape_pic" : "portrait_pic";
        const nlohmann::json& appList = ArrayOf(json, "app", "");
        for (size_t i = 0; i < appList.size(); ++i) {
            // The closing blank is needed, since the helpers append the key directly: "app 2 url".
            const std::string where = "app " + std::to_string(i + 1) + " ";
            const nlohmann::json& object = appList[i];
            if (!object.is_object()) throw CatalogueError(where + "is not an object");
            auto app = std::make_shared<SelfAdUnitData>();
            app->url = Allowed(TextOf(object, "url", where), where + "url");
            app->priority = IntOf(object, "priority", where, 0);
            app->id = TextOf(object, "id", where);
            app->title = TextOf(object, "title", where);
            app->desc = TextOf(object, "desc", where);
            app->reward = IntOf(object, "reward", where, 0);
            // Stored while the catalogue is read; IsLoaded uses this answer and does not ask the
            // device again.
            app->packageInstalled = KelvaraUtils::IsPackageInstalled(app->id);
            // Both picture lists are checked, whichever this build shows.
            for (const char* key : {"portrait_pic", "lanscape_pic"}) {
                const nlohmann::json& list = ArrayOf(object, key, where);
                for (size_t j = 0; j < list.size(); ++j) {
                    const std::string at = where + key + " " + std::to_string(j + 1);
                    const Entry entry = ReadEntry(list[j], at);
                    auto asset = std::make_shared<SelfAdUnitAsset>();
                    asset->assetName = entry.file;
                    asset->assetUrl = Allowed(mPicUrl + entry.file, at);
                    asset->priority = entry.priority;
                    // Built as a std::string so that == compares the text and not two pointers.
                    if (std::string(key) == pictures) app->assetsPortrait.push_back(std::move(asset));
                }
            }
            apps.push_back(std::move(app));
        }
    } catch (const CatalogueError& e) {
        engine::Log::Error(std::string("SelfAd the catalogue is refused: ") + e.what() +
                           "; no cross-promotion in this run");
        return;
    }
    // The lists are moved into the task, which goes on after this function has returned.
    engine::TimedTasks::Run(ReadCatalogue(std::move(icons), std::move(apps), show), kTag, this);
}

engine::Task<> SelfAd::ReadCatalogue(std::vector<std::shared_ptr<SelfAdIconData>> icons,
                                     std::vector<std::shared_ptr<SelfAdUnitData>> apps, bool show) {
    selfAdIconList.clear();
    selfAdUnitList.clear();
    // Fetching before adding means a cached icon enters the list with its local path already in
    // place. The wait spreads the work over frames, so the member lists are only partly filled
    // meanwhile.
    for (auto& icon : icons) {
        SelfAdIconData::FetchPicture(icon);
        selfAdIconList.push_back(icon);
        co_await engine::NextFrame();
    }
    for (auto& app : apps) {
        for (auto& asset : app->assetsPortrait) SelfAdUnitAsset::FetchPicture(asset);
        selfAdUnitList.push_back(app);
        co_await engine::NextFrame();
    }
    // Must come before InitAds, which returns at once unless inited is true. A catalogue with show
    // off therefore fills the lists but builds no board.
    inited = show;
    if (AdRewardBoard* board = AdRewardBoard::Instance()) board->InitAds();
}

// Needs one loaded icon and one loaded app, but the two need not belong together: an icon for app
// A and a ready app B give true, although GetAvaiableAd finds nothing for that icon.
bool SelfAd::IsShowAd() const {
    if (!inited) return false;
    bool iconReady = false, adReady = false;
    for (const auto& icon : selfAdIconList) iconReady = iconReady || icon->IsLoaded();
    for (const auto& app : selfAdUnitList) adReady = adReady || app->IsLoaded();
    KelvaraUtils::Log(std::string("selfAd IsShowAd iconReady = ") + Flag(iconReady) +
                      ", adReady = " + Flag(adReady));
    return iconReady && adReady;
}

// An empty appId admits icons whatever their id. With needAdUnit, an icon that names an app is
// kept only while that app has a loaded unit; an icon without an id passes, because GetAvaiableAd
// draws a random app for it.
std::shared_ptr<SelfAdIconData> SelfAd::GetRandomIcon(const std::string& appId, bool needAdUnit) {
    std::vector<std::shared_ptr<SelfAdIconData>> candidates;
    for (const auto& icon : selfAdIconList) {
        if (!icon->IsLoaded() || (!appId.empty() && icon->id != appId)) continue;
        if (icon->id.empty() || !needAdUnit || GetAdUnitByBundleId(icon->id, selfAdUnitList))
            candidates.push_back(icon);
    }
    auto picked = PickByPriority(candidates);
    // Goes out for each successful pick, including those AdRewardBoard::Build makes while filling
    // its list.
    if (picked) PubSub::Broadcast(SELFAD_ICON_SHOW, picked);
    return picked;
}

std::shared_ptr<SelfAdUnitData> SelfAd::GetRandomAdUnit(
    const std::vector<std::shared_ptr<SelfAdUnitData>>& list) {
    std::vector<std::shared_ptr<SelfAdUnitData>> ready;
    // This sum only feeds the log; PickByPriority adds up its own.
    int total = 0;
    for (const auto& app : list) {
        const bool loaded = app->IsLoaded();
        if (loaded) {
            ready.push_back(app);
            total += std::max(0, app->priority);
        }
        KelvaraUtils::Log(std::string("SelfAd GetRandomAdUnit SelfAdUnitData.IsLoaded() = ") + Flag(loaded) +
                          ", total = " + std::to_string(total));
    }
    return PickByPriority(ready);
}

std::shared_ptr<SelfAdUnitData> SelfAd::GetAdUnitByBundleId(
    const std::string& bundleId, const std::vector<std::shared_ptr<SelfAdUnitData>>& list) const {
    // The first loaded match wins, so a later duplicate of an id is reached only while the earlier
    // ones are not loaded.
    for (const auto& app : list)
        if (app->IsLoaded() && app->id == bundleId) return app;
    return nullptr;
}

std::optional<SelfAdUnit> SelfAd::GetAvaiableAd(const SelfAdIconData& iconData, bool /*portrait*/) {
    // An icon that names an app gets that app or nothing, with no fall-back to a random one.
    auto app = iconData.id.empty() ? GetRandomAdUnit(selfAdUnitList)
                                   : GetAdUnitByBundleId(iconData.id, selfAdUnitList);
    if (!app) return std::nullopt;
    return app->GetAdAsset(iconData.icon);
}

std::optional<SelfAdUnit> SelfAd::GetAvaiableAd(const std::string& adType, bool /*portrait*/) {
    auto app = GetRandomAdUnit(selfAdUnitList);
    if (!app) return std::nullopt;
    return app->GetAdAsset(adType);
}

// Works on bytes, so a UTF-8 character outside ASCII becomes several escapes. The unsigned type
// keeps c >> 4 within 0 to 15; a comma, 0x2C, becomes "%2C".
std::string SelfAd::EscapeDataString(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string SelfAd::PromoLink(const std::string& appUrl, const std::string& assetName,
                              const std::string& fromAd) {
    // Only the referrer's value is escaped, which keeps its own "&" and "=" inside that one
    // parameter: asset a.png and fromAd x end it with "%26utm_campaign%3Da.png%2Cx". appUrl must
    // already hold a query, since "&" follows it directly.
    return appUrl + "&referrer=" +
           EscapeDataString("utm_source=" + platform::Hosts::BundleId() + "&utm_campaign=" + assetName + "," +
                            fromAd);
}

}  // namespace KelvaraSDK
