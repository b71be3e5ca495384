/*
 * Turns remote option strings into typed ad settings and answers questions about them. Init is one
 * attempt: it resets the fields, builds a provider, reads the bidding flag, then the provider
 * list, then the switches and numbers, and broadcasts the result. An attempt succeeds once the
 * provider setting is not empty, so a caller can repeat Init until isInit holds. Readers that use
 * First take the first entry of a repeated key, while those that loop over the pairs let a later
 * entry replace an earlier one.
 */
#include "sdk/core/AdConfig.h"

#include <algorithm>
#include <charconv>

#include "sdk/core/KelvaraUtils.h"
#include "sdk/core/PubSub.h"

namespace KelvaraSDK {

namespace {

AdConfig::ProviderFactory gFactory = nullptr;

std::unique_ptr<RemoteConfigProvider> NewProvider() {
    if (gFactory) return gFactory();
    return std::make_unique<EngineRemoteConfig>();
}

// Keeps empty parts, so the result has at least one element: "a;;b" gives "a", "", "b", and an
// empty text gives one empty string. Callers drop or reject the empty ones themselves.
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(at, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::optional<std::string> First(const OptionList& pairs, const std::string& key) {
    for (const auto& [k, v] : pairs)
        if (k == key) return v;
    return std::nullopt;
}

}  // namespace

AdConfig::AdConfig() = default;
AdConfig::~AdConfig() = default;

void AdConfig::SetProviderFactory(ProviderFactory factory) {
    gFactory = factory;
}

std::string AdConfig::GetValue(const std::string& key) const {
    return mRemoteConfig ? mRemoteConfig->GetValue(key) : std::string();
}

OptionList AdConfig::ParserParams(const std::string& paramStr) {
    OptionList pairs;
    if (paramStr.empty()) return pairs;
    for (const std::string& item : Split(paramStr, ';')) {
        if (item.empty()) continue;
        auto parts = Split(item, '=');
        // Exactly two parts means a value can hold neither ";" nor "=": "a=b=c" splits into three
        // and is dropped, as is a bare "a". "a=" gives two parts and stays as a pair with an empty
        // value.
        if (parts.size() != 2) continue;
        KelvaraUtils::Log("ParserParams key " + parts[0] + ", val = " + parts[1]);
        pairs.emplace_back(std::move(parts[0]), std::move(parts[1]));
    }
    return pairs;
}

void AdConfig::SetDefaultValue() {
    mShowBanner = mShowInterstitial = mShowRewardedVideo = false;
    mShowInterval = mShowVideoTimes = mMenuVideoInterval = mResumeVideo = mDelay = 0;
    mIsInit = false;
}

void AdConfig::Init() {
    SetDefaultValue();
    // The former provider is destroyed here, so a pointer got from remoteConfig() is good only
    // until the next Init.
    mRemoteConfig = NewProvider();
    mRemoteConfig->Init();
    // Must run before ParseProvider, which picks its key by this flag. The flag is static: with no
    // "admob" entry it keeps its earlier value, and with several the last one decides.
    for (const auto& [key, value] : GetBiddingOpts())
        if (key == "admob") hasAdmobBidding = value == "1";
    ParseProvider();
    ParseAdOpts();
    PubSub::Broadcast<AdConfig*>(AD_CONFIG_INITED, this);
}

void AdConfig::ParseProvider() {
    const std::string value = GetValue(hasAdmobBidding ? "ad_provider_abid" : "ad_provider");
    // Leaving mIsInit false is what makes AdSdk::WaitForSettings try again. A text that is not
    // empty ends the waiting even when it enables no provider.
    if (value.empty()) return;
    for (const auto& [key, on] : ParserParams(value))
        if (on == "1") providers.push_back(key);
    mIsInit = true;
}

void AdConfig::ParseAdOpts() {
    // Read whole into a temporary, then applied: a half-read setting never shows.
    struct Values {
        bool banner, full, video;
        // The start values are the current members, which Init has just reset, so an absent key
        // leaves false or 0, while a key whose number cannot be read takes the fallback given to
        // ParserInt. With "times" absent the interval is 0 and AdSdk::CanShowInterstitial refuses;
        // with an unreadable "times" it is 3.
        int interval, videoCap, menu, delay, resume;
    } v{mShowBanner,   mShowInterstitial, mShowRewardedVideo,
        mShowInterval, mShowVideoTimes,   mMenuVideoInterval,
        mDelay,        mResumeVideo};
    for (const auto& [key, value] : GetOpts("ad_opts")) {
        if (key == "banner_on")
            v.banner = value == "1";
        else if (key == "full_on")
            v.full = value == "1";
        else if (key == "rewardedvideo_on")
            v.video = value == "1";
    }
    for (const auto& [key, value] : GetOpts("full_opts_extra")) {
        if (key == "times")
            v.interval = KelvaraUtils::ParserInt(value, 3);
        else if (key == "video_cap")
            v.videoCap = KelvaraUtils::ParserInt(value, 100);
        else if (key == "video_menu")
            v.menu = KelvaraUtils::ParserInt(value, 10);
        else if (key == "delay")
            v.delay = KelvaraUtils::ParserInt(value, 0);
        else if (key == "rewardedvideo")
            v.resume = KelvaraUtils::ParserInt(value, 0);
    }
    // Remote numbers within what the game can stand: no negative counts or minutes, the
    // pre-show wait inside the interstitial wait, an opening ad of a kind that exists.
    auto clamped = [](int value, int lo, int hi, const char* name) {
        // A "delay" of 9 becomes 4 and one of -2 becomes 0, both with a log line naming the key.
        const int c = std::clamp(value, lo, hi);
        if (c != value)
            KelvaraUtils::Log(std::string("AdConfig ") + name + " = " + std::to_string(value) +
                              " is out of range, " + std::to_string(c) + " is used");
        return c;
    };
    mShowBanner = v.banner;
    mShowInterstitial = v.full;
    mShowRewardedVideo = v.video;
    mShowInterval = clamped(v.interval, 0, 1'000'000, "times");
    mShowVideoTimes = clamped(v.videoCap, 0, 1'000'000, "video_cap");
    mMenuVideoInterval = clamped(v.menu, 0, 1'000'000, "video_menu");
    mDelay = clamped(v.delay, 0, kMaxDelaySeconds, "delay");
    mResumeVideo = clamped(v.resume, 0, 1, "rewardedvideo");
}

// --- the facade's readers ---

bool AdConfigReaders::IsShowProvider(const AdConfig* config, const std::string& provider) {
    return IsAdConfInited(config) &&
           std::find(config->providers.begin(), config->providers.end(), provider) != config->providers.end();
}

std::string AdConfigReaders::GetOnlineParam(const AdConfig* config, const std::string& key) {
    return IsAdConfInited(config) ? config->GetValue(key) : std::string();
}

OptionList AdConfigReaders::GetRemoteConfig(const AdConfig* config, const std::string& key) {
    return config ? AdConfig::ParserParams(GetOnlineParam(config, key)) : OptionList{};
}

// Reads through GetAppOpts without asking isInit, so it can answer from an attempt that found no
// provider list. Absent and unreadable values both give 0.
int AdConfigReaders::GetRatePopTimes(const AdConfig* config) {
    if (!config) return 0;
    const std::optional<std::string> v = First(config->GetAppOpts(), "rate_pop");
    return v ? KelvaraUtils::ParserInt(*v, 0) : 0;
}

std::optional<int> AdConfigReaders::ReadRedirectType(const AdConfig* config) {
    if (!config) return std::nullopt;
    const std::optional<std::string> v = First(config->GetAppOpts(), "force_redirect");
    if (!v) return std::nullopt;
    return KelvaraUtils::ParserInt(*v, 0);
}

std::string AdConfigReaders::GetRedirectUrl(const AdConfig* config) {
    if (!config) return {};
    const std::optional<std::string> v = First(config->GetAppOpts(), "redirect_url");
    return v ? *v : std::string();
}

bool AdConfigReaders::IsSkipAd(const AdConfig* config, const std::string& appVersion) {
    if (!config) return false;
    const std::optional<std::string> v = First(config->GetAppOpts(), "skip_ad");
    if (!v) return false;
    KelvaraUtils::Log("AdSdk Application.version = " + appVersion + ", skip_ad version = " + *v);
    // An exact text match: a setting that names only the leading part of the version skips
    // nothing.
    return *v == appVersion;
}

float AdConfigReaders::GetAdLoadingDuration(const AdConfig* config) {
    if (!config) return 1;
    const std::optional<std::string> v = First(config->GetAppOpts(), "ad_loading");
    if (!v) return 1;
    const float seconds = static_cast<float>(KelvaraUtils::ParserInt(*v, 1));
    KelvaraUtils::Log("AdSdk ad_loading duration = " + std::to_string(static_cast<int>(seconds)));
    return seconds;
}

void AdConfigReaders::ReadAppSwitches(const AdConfig* config, int& switchMenu, int& adAfterRate,
                                      std::string& email) {
    if (!config) return;
    for (const auto& [key, value] : config->GetAppOpts()) {
        if (key == "switch_menu")
            switchMenu = KelvaraUtils::ParserInt(value, switchMenu);
        else if (key == "ad_after_rate")
            adAfterRate = KelvaraUtils::ParserInt(value, adAfterRate);
        else if (key == "contact_email")
            email = value;
    }
}

std::string AdConfigReaders::GetFbShareUrl(const AdConfig* config) {
    std::string url = kDefaultFbShareUrl;
    if (!config) return url;
    for (const auto& [key, value] : config->GetFBShareOpts())
        if (key == "url") url = value;
    return url;
}

// The default list stands unless the setting enables its own and gives a full list of integers.
// The pairs are read in order, so "exe=1" must come before "timespan"; a "timespan" met earlier is
// passed over.
std::vector<int> AdConfigReaders::GetNotificationContent(const AdConfig* config) {
    std::vector<int> list{24, 72, 120, 360, 480, 600};
    if (!config) return list;
    bool enabled = false;
    for (const auto& [key, value] : config->GetNotification()) {
        if (key == "exe") {
            enabled = value == "1";
        } else if (key == "timespan" && enabled) {
            // An entry with an item that is not an integer is skipped whole.
            std::vector<int> read;
            bool whole = true;
            for (const std::string& item : Split(value, ',')) {
                int n = 0;
                // from_chars accepts no leading space or "+", and the end test rejects trailing
                // text: "24,72" gives two numbers, while "24, 72", "24,7x" and "24," each drop the
                // entry. A number too large for int fails as well.
                const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), n);
                if (error != std::errc() || end != item.data() + item.size()) {
                    whole = false;
                    break;
                }
                read.push_back(n);
            }
            if (whole) list = std::move(read);
        }
    }
    return list;
}

// Answers true when nothing is known, with a null config or no "exe" entry; an entry other than
// "1" gives false.
bool AdConfigReaders::IsFilterIp(const AdConfig* config) {
    if (!config) return true;
    const std::optional<std::string> v = First(config->GetIpFilterOpts(), "exe");
    return v ? *v == "1" : true;
}

std::string AdConfigReaders::GetCheckUrl(const AdConfig* config) {
    if (!config) return {};
    const std::optional<std::string> v = First(config->GetIpFilterOpts(), "check");
    return v ? *v : std::string();
}

}  // namespace KelvaraSDK
