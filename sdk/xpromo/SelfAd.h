#pragma once
// Cross-promotion: the catalogue of the studio's other apps, their icons and pictures in the
// download cache, and the weighted picks the own ad units and the reward board ask for.
//
// A catalogue is checked whole before any entry is used: it must be a JSON object of the
// expected members and types, every entry string "file[,priority[,bundle id]]" with a plain
// file name and a priority of zero or more, and every address built from it (the bases, the
// icons, the pictures and the store links) must pass the platform's allow-list. A catalogue that
// fails is logged and leaves cross-promotion off for the run; nothing of it is fetched.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "sdk/core/Singleton.h"

namespace KelvaraSDK {

struct SelfAdIconData {
    static constexpr const char* AD_ICON_DOWNLOAD_COMPLETED = "AD_ICON_DOWNLOAD_COMPLETED";

    std::string icon;
    // Remote address; the local file path once the file is in the cache.
    std::string iconUrl;
    int priority = 1;
    // The app the icon stands for; empty for none in particular.
    std::string id;
    bool isLoaded = false;

    bool IsLoaded() const { return isLoaded; }
    std::string ToString() const;
    // Brings the file into the cache; raises AD_ICON_DOWNLOAD_COMPLETED when it had to fetch it.
    static void FetchPicture(const std::shared_ptr<SelfAdIconData>& icon);
};

struct SelfAdUnitAsset {
    std::string assetName;
    std::string assetUrl;
    int priority = 1;
    bool isLoaded = false;

    static void FetchPicture(const std::shared_ptr<SelfAdUnitAsset>& asset);
};

// A chosen promo: the picture and the store link with its referrer.
struct SelfAdUnit {
    std::string assetName;
    std::string url;
    std::string texture;
};

struct SelfAdUnitData {
    std::vector<std::shared_ptr<SelfAdUnitAsset>> assetsPortrait;
    std::string url;
    int priority = 1;
    std::string id;
    std::string title;
    std::string desc;
    int reward = 0;
    bool packageInstalled = false;

    // Not installed, and at least one picture in the cache.
    bool IsLoaded() const;
    // A weighted pick among the ready pictures, as a promo for the place fromAd.
    std::optional<SelfAdUnit> GetAdAsset(const std::string& fromAd) const;
};

class SelfAd : public Singleton<SelfAd> {
public:
    static constexpr const char* SELFAD_ICON_SHOW = "selfAdIconShow";
    static constexpr const char* kConfPath = "/remote_config/conf/normal.conf";
    static constexpr const char* kIconPath = "/remote_config/icon/";
    static constexpr const char* kPicPath = "/remote_config/pic/";
    // Seconds and retries of the downloads: the catalogue, then its icons and pictures.
    static constexpr int kConfRetry = 3;
    static constexpr float kIconDelay = 0.2f, kPicDelay = 2.5f;
    static constexpr int kFileRetry = 1;

    // Empty or refused addresses take the asset server's defaults; queues the catalogue.
    void Init(const std::string& confUrl, const std::string& iconUrl, const std::string& picUrl);
    // Reads a catalogue text: checked whole, then its entries one a frame, their files fetched.
    void FetchConfig(const std::string& content);

    bool IsShowAd() const;
    std::shared_ptr<SelfAdIconData> GetRandomIcon(const std::string& appId, bool needAdUnit);
    std::shared_ptr<SelfAdUnitData> GetRandomAdUnit(const std::vector<std::shared_ptr<SelfAdUnitData>>& list);
    std::shared_ptr<SelfAdUnitData> GetAdUnitByBundleId(
        const std::string& bundleId, const std::vector<std::shared_ptr<SelfAdUnitData>>& list) const;
    std::optional<SelfAdUnit> GetAvaiableAd(const SelfAdIconData& iconData, bool portrait);
    std::optional<SelfAdUnit> GetAvaiableAd(const std::string& adType, bool portrait);
    std::vector<std::shared_ptr<SelfAdUnitData>> GetAvailableInstallAds() const { return selfAdUnitList; }

    // The store link of a promo: the app's link, "&referrer=" and the percent-encoded
    // "utm_source=<this app>&utm_campaign=<picture>,<place>".
    static std::string PromoLink(const std::string& appUrl, const std::string& assetName,
                                 const std::string& fromAd);
    // RFC 3986: every byte but the unreserved characters as %XX.
    static std::string EscapeDataString(const std::string& text);

    std::vector<std::shared_ptr<SelfAdIconData>> selfAdIconList;
    std::vector<std::shared_ptr<SelfAdUnitData>> selfAdUnitList;
    bool inited = false;
    std::string mConfUrl, mIconUrl, mPicUrl;

private:
    engine::Task<> ReadCatalogue(std::vector<std::shared_ptr<SelfAdIconData>> icons,
                                 std::vector<std::shared_ptr<SelfAdUnitData>> apps, bool show);
};

// The weighted pick of the catalogue: the candidate with the smallest running total of the
// priorities greater than r; none when no total is greater. Exposed for the tests.
int PickWeightedIndex(const std::vector<int>& priorities, int r);

}  // namespace KelvaraSDK
