/*
 * Starts the ad adapters and decides which of them may show a banner, an interstitial or a
 * rewarded video. InitAds creates the settings object and runs WaitForSettings, which retries the
 * settings, handles the redirect and announces the providers one per frame; adapters join adList
 * through SetAdList. A full-screen request passes the gate, the switches and the limits, then Pick
 * draws a loaded adapter by priority, and mFullScreen and mVideoShow remember it. The adapter
 * reports back through OnAdEvent, which updates that record at once and broadcasts the event a
 * frame later.
 */
#include "sdk/core/AdSdk.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "platform/AndroidBridge.h"
#include "platform/Hosts.h"
#include "platform/Identity.h"
#include "platform/UrlAllowList.h"
#include "platform/UrlOpener.h"
#include "sdk/core/AdConfig.h"
#include "sdk/core/GameSaveData.h"
#include "sdk/core/KelvaraUtils.h"
#include "sdk/core/PubSub.h"
#include "sdk/core/RateController.h"
#include "sdk/dialogs/UIQuitWindow.h"
#include "sdk/gate/WatchDog.h"
#include "sdk/xpromo/AdRewardBoard.h"
#include "sdk/xpromo/SelfAdDialogs.h"
#include "sdk/xpromo/SelfAdWrapper.h"

namespace KelvaraSDK {

namespace {
constexpr const char* kTag = "KelvaraSDK.AdSdk";

const char* Flag(bool b) {
    return b ? "True" : "False";
}

int64_t Now() {
    return engine::WallClock::NowUnixSeconds();
}

// Decodes "%XX" and "+" in one pass: "a%20b+c" gives "a b c". A "%" without two hex digits after
// it is copied as it stands, so stoi never gets text it would throw on. Decoded text is not
// scanned again: "%2541" gives "%41".
std::string UrlUnescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// The show of a full-screen ad ends with any of these from the adapter that shows it.
bool EndsShow(AdBase::AdEvent e) {
    return e == AdBase::ad_closed || e == AdBase::interstitial_closed || e == AdBase::rewardvideo_closed ||
           e == AdBase::interstitial_failed || e == AdBase::rewardvideo_failed;
}
}  // namespace

// ------------------------------------------------------------------ build configuration

void Config::Init() {
    KelvaraUtils::Log(std::string("KelvaraSDK Version:") + VERSION);
    ConfigObject object;
    auto asset = engine::Resources::Load<engine::TextAsset>("KelvaraSDKConfig/config");
    // With exceptions switched off a malformed text parses to a discarded value, which fails
    // is_object just as a missing asset does, and ConfigObject's own defaults stay.
    const nlohmann::json json =
        asset ? nlohmann::json::parse(asset->text(), nullptr, false) : nlohmann::json(nullptr);
    if (json.is_object()) {
        object.BannerPosition = json.value("BannerPosition", 0);
        object.AdOrientation = json.value("AdOrientation", 0);
    } else {
        KelvaraUtils::Log(
            "KelvaraSDKConfig/config is missing or not a JSON object; banners at the foot, portrait");
    }
    KelvaraUtils::Log("KelvaraSDK configObject:" + std::to_string(object.BannerPosition) + "..." +
                      std::to_string(object.AdOrientation));
    BANNER_POSITION = object.BannerPosition;
    AD_ORIENTATION = object.AdOrientation;
}

// ------------------------------------------------------------------ "lastDT"

std::string FormatLocalDateTime(int64_t unixSeconds) {
    const engine::LocalDateTime t = engine::WallClock::ToLocal(unixSeconds);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buffer;
}

std::optional<int64_t> ParseLocalDateTime(const std::string& text) {
    engine::LocalDateTime t;
    char end = 0;
    // The text must have the 19 characters that FormatLocalDateTime writes for a four-digit year.
    // The six fields must also use it up: "%c" matches only if a character is left over, which
    // makes the count 7 and rejects the text.
    if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day,
                                         &t.hour, &t.minute, &t.second, &end) != 6)
        return std::nullopt;
    // sscanf takes whatever digits fit the width, so the fields are held to their ranges: hour 24
    // and second 60 are refused. The day is checked against 31 whatever the month.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
        t.second > 59 || t.hour < 0 || t.minute < 0 || t.second < 0)
        return std::nullopt;
    return engine::WallClock::FromLocal(t);
}

void AdSdk::SaveLastDT() const {
    GameSaveData::Save(kLastDTKey, FormatLocalDateTime(lastDT));
}

// ------------------------------------------------------------------ start-up

void AdSdk::InitWidgets(engine::GameObject* go) {
    canvasGo = engine::Handle<engine::GameObject>(go);
    KelvaraUtils::GetAllPackages();
}

void AdSdk::InitAds(engine::GameObject* go, bool consent) {
    canvasGo = engine::Handle<engine::GameObject>(go);
    if (isAdInited) {
        engine::Log::Info("AdSdk Already init ads!");
        for (auto& ad : adList) ad->ChangeParent(go);
        return;
    }
    isAdInited = true;
    gdprConsent = consent;
    // Both times start now, so the first "video_menu" interval is counted from the start-up until
    // a saved time replaces lastDT.
    pauseDT = lastDT = Now();
    // Off a phone adConfig stays null, and the settings readers then answer their defaults, so
    // banners, interstitials and videos are refused.
    if (!platform::Identity::IsPhone()) return;
    adConfig = std::make_shared<AdConfig>();
    engine::TimedTasks::Run(WaitForSettings(), kTag, this);
}

engine::Task<> AdSdk::WaitForSettings() {
    // The loop has no limit: it waits 0.1 s before each attempt and ends only when one finds a
    // provider setting. The waits use unscaled time, so a game time scale of 0 does not hold them
    // up.
    while (!adConfig->isInit()) {
        co_await engine::WaitUnscaledSeconds(0.1);
        adConfig->Init();
    }
    if (IsForceRedirect()) {
        const std::string url = GetRedirectUrl();
        // Remote text opens only what the allow-list lets through.
        const std::string address = UrlUnescape(url);
        // The address is checked in its decoded form because that is the text OpenURL gets;
        // checking the raw one would judge a different string.
        if (!url.empty() && platform::UrlAllowList::Check(address, "forced redirect"))
            platform::OpenURL(address);
    }
    // When the running version is to be skipped no provider is announced here; the switches at the
    // end are read all the same.
    if (!IsSkipAd()) {
        if (AdConfig::hasAdmobBidding) {
            // Gives the bidding set-up about five seconds to report through OnAdmobBiddingReady,
            // then goes on without it.
            double waited = 0;
            while (!AdConfig::admobBiddingReady && waited < 5.0) {
                co_await engine::WaitUnscaledSeconds(0.1);
                waited += 0.1;
            }
        }
        engine::TimedTasks::Run(AnnounceProviders(), kTag, this);
    }
    AdConfigReaders::ReadAppSwitches(adConfig.get(), switchMenu, adAfterRate, email);
}

engine::Task<> AdSdk::AnnounceProviders() {
    // The event callback holds this handle rather than a plain pointer, so a report that arrives
    // after the AdSdk is gone is dropped.
    engine::Handle<AdSdk> self(this);
    // A copy, since the loop is suspended between providers and must not depend on the config's
    // own list staying unchanged.
    const std::vector<std::string> providers = adConfig->providers;
    for (const std::string& name : providers) {
        engine::Log::Info("AdSdk InitAds ad = " + name);
        AdInitObject init;
        init.adName = name;
        init.canvasGo = canvasGo.get();
        init.adConfig = adConfig;
        init.gdprConsent = gdprConsent;
        init.OnAdEvent = [self](AdBase& ad, AdBase::AdEvent e) {
            if (AdSdk* sdk = self.get()) sdk->OnAdEvent(ad, e);
        };
        if (name == "own") {
            // The own adapter is the SDK's: the game builds only the networks.
            auto own = std::make_shared<SelfAdWrapper>();
            own->Init(init.canvasGo, init.adConfig, init.gdprConsent, init.OnAdEvent);
            SetAdList(own);
            showSelfAd = true;
        } else {
            PubSub::Broadcast(Messages::MESSAGE_ADSDK_INIT, init);
        }
        co_await engine::NextFrame();
    }
}

void AdSdk::SetAdList(std::shared_ptr<AdBase> ad) {
    if (ad) adList.push_back(std::move(ad));
}

void AdSdk::DebugFunction() {
    for (auto& ad : adList)
        KelvaraUtils::Log("AdSdk ad = " + ad->ToString() + ", IsInterstitalLoaded = " +
                          Flag(ad->IsInterstitalLoaded()) + ", IsVideoLoaded = " + Flag(ad->IsVideoLoaded()) +
                          ", IsBannerLoaded = " + Flag(ad->IsBannerLoaded()));
}

void AdSdk::OnAdEvent(AdBase& ad, AdBase::AdEvent e) {
    // Needs an adapter owned by a shared_ptr, or shared_from_this throws. The shared copy keeps
    // the adapter alive until the relay has run in the next frame.
    std::shared_ptr<AdBase> adapter = ad.shared_from_this();
    std::function<void()> reward;
    // Only the show that was asked for pays, once, and only while it is open: a second
    // report, another adapter's report or a report after the close pays nothing.
    if (e == AdBase::rewardvideo_finished && adapter == mVideoShow && rewardedVideoFinishCallback) {
        // The callback moves into the relay, so a show started before the next frame can store its
        // own without overwriting this one. Clearing mVideoShow makes a second finished report
        // miss the test above.
        reward = std::move(rewardedVideoFinishCallback);
        rewardedVideoFinishCallback = nullptr;
        mVideoShow = nullptr;
    }
    if (adapter == mFullScreen && EndsShow(e)) {
        mFullScreen = nullptr;
        if (adapter == mVideoShow) {
            // Closed without its reward: nothing may pay it later.
            mVideoShow = nullptr;
            rewardedVideoFinishCallback = nullptr;
        }
    }
    engine::TimedTasks::Run(Relay(std::move(adapter), e, std::move(reward)), kTag, this);
}

engine::Task<> AdSdk::Relay(std::shared_ptr<AdBase> ad, AdBase::AdEvent e, std::function<void()> reward) {
    // Listeners and the reward run a frame after the report, outside the adapter's own call, and
    // the event goes out before the reward. A finished video without a callback, such as the one
    // from ShowSwitchMenuVideo, is announced by MESSAGE_REWARDED_VIDEO_COMPLETE instead.
    co_await engine::NextFrame();
    PubSub::Broadcast(Messages::MESSAGE_ADSDK_EVENT, ad, e);
    if (e != AdBase::rewardvideo_finished) co_return;
    if (reward)
        reward();
    else
        PubSub::Broadcast(Messages::MESSAGE_REWARDED_VIDEO_COMPLETE);
}

// ------------------------------------------------------------------ settings readers

bool AdSdk::IsAdConfInited() const {
    return AdConfigReaders::IsAdConfInited(adConfig.get());
}

bool AdSdk::IsShowProvider(const std::string& provider) const {
    return AdConfigReaders::IsShowProvider(adConfig.get(), provider);
}

std::string AdSdk::GetOnlineParam(const std::string& key) const {
    return AdConfigReaders::GetOnlineParam(adConfig.get(), key);
}

AdSdk::Pairs AdSdk::GetRemoteConfig(const std::string& key) const {
    return AdConfigReaders::GetRemoteConfig(adConfig.get(), key);
}

int AdSdk::GetRatePopTimes() const {
    return AdConfigReaders::GetRatePopTimes(adConfig.get());
}

bool AdSdk::IsForceRedirect() {
    const auto read = AdConfigReaders::ReadRedirectType(adConfig.get());
    // An absent option answers false but leaves redirectType as it was, and GetRedirectType then
    // returns that value. "force_redirect=2" sets 2 and answers true; 0, or a text that is no
    // number, sets 0 and answers false.
    if (!read) return false;
    redirectType = *read;
    return redirectType > 0;
}

int AdSdk::GetRedirectType() {
    IsForceRedirect();
    return redirectType;
}

std::string AdSdk::GetRedirectUrl() const {
    return AdConfigReaders::GetRedirectUrl(adConfig.get());
}

bool AdSdk::IsSkipAd() const {
    return AdConfigReaders::IsSkipAd(adConfig.get(), AppVersion());
}

float AdSdk::GetAdLoadingDuration() const {
    return AdConfigReaders::GetAdLoadingDuration(adConfig.get());
}

// ------------------------------------------------------------------ gate and rating rule

bool AdSdk::GateBlocks(bool interstitialLine) const {
    WatchDog* gate = WatchDog::Instance();
    // No gate object counts as blocked; only a gate that exists and whose isDog() is false lets
    // ads through.
    if (gate && !gate->isDog()) return false;
    if (interstitialLine) KelvaraUtils::Log("AdSdk WatchDog is bad");
    KelvaraUtils::Log(std::string("WatchDog is bad state: ") + Flag(true));
    return true;
}

bool AdSdk::RatingBlocks() const {
    return adAfterRate == 1 && !RateController::IsRated();
}

void AdSdk::Cancel() const {
    PubSub::Broadcast(Messages::MESSAGE_ADSDK_CANCEL_EVENT);
}

// ------------------------------------------------------------------ banners and the opening ad

void AdSdk::HideCurrentBanner() {
    if (!currentBanner) return;
    currentBanner->HideBanner();
    currentBanner = nullptr;
}

void AdSdk::ShowBanner() {
    // showBanner records the wish and outlives a refusal or a pause: OnResume calls ChooseBanner
    // again, which honours it.
    showBanner = true;
    ChooseBanner();
}

void AdSdk::HideBanner() {
    showBanner = false;
    HideCurrentBanner();
}

std::optional<platform::adkit::BannerPlace> AdSdk::ShownBanner() {
    // Every network's banner view draws its strip through the stand-ins' kit.
    return platform::adkit::ShownBanner();
}

// Picks the loaded banner with the highest priority; a tie keeps the earlier adapter, so
// priorities 2, 5, 5 choose the second. Adapters with nothing loaded are told to load again on the
// way, for the benefit of a later call. A refusal, or no loaded banner, leaves currentBanner as it
// is.
void AdSdk::ChooseBanner() {
    if (GateBlocks(false)) return;
    if (!IsAdConfInited() || !adConfig->showBanner() || RatingBlocks() || !showBanner) return;
    std::shared_ptr<AdBase> candidate;
    for (auto& ad : adList) {
        if (ad->IsBannerLoaded()) {
            if (!candidate || ad->priorityBanner > candidate->priorityBanner) candidate = ad;
            KelvaraUtils::Log("AdSdk ad = " + ad->ToString() +
                              ", IsBannerLoaded = True, priority = " + std::to_string(ad->priorityBanner));
        } else {
            KelvaraUtils::Log("AdSdk ad = " + ad->ToString() + ", IsBannerLoaded = False, LoadBannerAgain!");
            ad->LoadBannerAgain();
        }
    }
    if (!candidate) return;
    KelvaraUtils::Log("AdSdk Refresh banner!");
    if (!currentBanner || currentBanner->ToString() != candidate->ToString()) {
        KelvaraUtils::Log("AdSdk Hide Current banner!");
        HideCurrentBanner();
    }
    currentBanner = candidate;
    currentBanner->ShowBanner();
}

void AdSdk::OnPause() {
    pauseDT = Now();
    // The app leaves for a full-screen ad's own activity: coming back is no return to the app.
    mPauseFromFullScreen = IsFullScreenShowing();
    HideCurrentBanner();
}

void AdSdk::OnResume() {
    ChooseBanner();
    // The ad may close before the app resumes and clear the full-screen record, so the state kept
    // at the pause counts too. The flag is reset before the early return, or the next real return
    // would be taken for one from an ad.
    const bool fromAd = mPauseFromFullScreen || IsFullScreenShowing();
    mPauseFromFullScreen = false;
    if (!adConfig || fromAd) return;
    // Fractions count: with an interval of 10, a pause of 9 minutes 30 seconds gives 9.5 and stops
    // here, while exactly 10 goes on. A clock set back gives a negative number, which stops here
    // too, as the interval is never below 0.
    const double minutes = static_cast<double>(Now() - pauseDT) / 60.0;
    if (minutes < adConfig->menuVideoInterval()) return;
    KelvaraUtils::Log("AdSdk OnResume ts.TotalMinutes: " + std::to_string(minutes) +
                      ", ready to play video!");
    const int kind = adConfig->resumeVideo();
    // Kind 1 with a video ready also restarts the interval that ShowSwitchMenuVideo measures. The
    // show itself is left to the listeners of the broadcast.
    if (kind == 1 && IsVideoReady()) {
        lastDT = Now();
        SaveLastDT();
    }
    PubSub::Broadcast(Messages::MESSAGE_ADSDK_OPEN_ADS_LOADED, kind);
}

void AdSdk::ShowSwitchMenuVideo() {
    if (GateBlocks(false)) return;
    if (!IsAdConfInited() || !adConfig->showRewardedVideo() || RatingBlocks()) return;
    // The saved time replaces the one set at start-up, so the interval goes on across restarts. A
    // text that does not parse leaves lastDT as it was.
    if (GameSaveData::Exist(kLastDTKey)) {
        const auto text = GameSaveData::Load<std::string>(kLastDTKey);
        const auto parsed = text ? ParseLocalDateTime(*text) : std::nullopt;
        if (parsed)
            lastDT = *parsed;
        else
            KelvaraUtils::Log("AdSdk lastDT \"" + text.value_or("") + "\" is no date and time; kept " +
                              FormatLocalDateTime(lastDT));
    }
    const double minutes = static_cast<double>(Now() - lastDT) / 60.0;
    // Strictly more than the interval, unlike OnResume: at exactly 10 minutes of 10 nothing plays
    // yet.
    if (minutes > adConfig->menuVideoInterval() && IsVideoReady()) {
        lastDT = Now();
        SaveLastDT();
        ShowRewardedVideo(nullptr);
    }
}

// ------------------------------------------------------------------ interstitials and videos

bool AdSdk::CanShowInterstitial(int times) {
    if (GateBlocks(true)) {
        Cancel();
        return false;
    }
    if (!IsAdConfInited() || !adConfig->showInterstitial()) {
        KelvaraUtils::Log("AdSdk IsAdConfInited false");
        Cancel();
        return false;
    }
    const int interval = adConfig->showInterval();
    // The test for an interval below 1 comes first, as a remainder by 0 is undefined; 0 is what an
    // absent "times" leaves. With an interval of 3 the counts 0, 3 and 6 pass and 4 does not.
    if (interval < 1 || times % interval != 0) {
        KelvaraUtils::Log("AdSdk times not match");
        return false;
    }
    if (RatingBlocks()) {
        KelvaraUtils::Log("AdSdk RateController false");
        Cancel();
        return false;
    }
    if (adList.empty()) {
        KelvaraUtils::Log("AdSdk adList.Count is zero");
        Cancel();
        return false;
    }
    return true;
}

void AdSdk::ShowSmartInterstitial(int times) {
    KelvaraUtils::Log("AdSdk ShowSmartInterstitial");
    if (!CanShowInterstitial(times)) {
        Cancel();
        return;
    }
    KelvaraUtils::Log("AdSdk CanShowInterstitial");
    ShowInterstitial();
}

// Finds the loaded adapter whose share of the running total holds r. Priorities 3, 0 and 5 give
// totals 3, 3 and 8: r from 0 to 2 falls to the first adapter, 3 to 7 to the third. Walking from
// the back until a total is no longer above r leaves the earliest match in chosen, so priority 0
// is never drawn. With r at or above the last total, or nothing loaded, the result is null.
std::shared_ptr<AdBase> PickWeighted(const std::vector<std::shared_ptr<AdBase>>& ads, bool video, int r) {
    std::vector<std::pair<int, std::shared_ptr<AdBase>>> totals;
    int total = 0;
    for (auto& ad : ads) {
        if (!(video ? ad->IsVideoLoaded() : ad->IsInterstitalLoaded())) continue;
        // Negative priorities count as 0, which keeps the totals from falling; the backward walk
        // relies on that order.
        total += std::max(0, video ? ad->priorityVideo : ad->priorityInterstitial);
        totals.emplace_back(total, ad);
    }
    std::shared_ptr<AdBase> chosen;
    for (auto it = totals.rbegin(); it != totals.rend() && r < it->first; ++it) chosen = it->second;
    return chosen;
}

// Adds up the same loaded priorities as PickWeighted to get the range for the draw. If the loaded
// adapters all have priority 0, the total and r are 0 and nothing is chosen, so the caller
// cancels.
std::shared_ptr<AdBase> AdSdk::Pick(bool video) {
    int total = 0;
    for (auto& ad : adList) {
        const bool loaded = video ? ad->IsVideoLoaded() : ad->IsInterstitalLoaded();
        const int priority = std::max(0, video ? ad->priorityVideo : ad->priorityInterstitial);
        if (loaded) total += priority;
        const std::string line = "AdSdk ad = " + ad->ToString() +
                                 (video ? ", IsVideoLoaded = " : ", IsInterstitalLoaded = ") + Flag(loaded) +
                                 (video ? ", priority = " : ", InterstitalPriority = ") +
                                 std::to_string(priority) + ", total = " + std::to_string(total);
        if (video)
            engine::Log::Info(line);
        else
            KelvaraUtils::Log(line);
    }
    return PickWeighted(adList, video, total > 0 ? mRandom.Range(0, total) : 0);
}

void AdSdk::ShowInterstitial() {
    // "times" plays no part here: the pacing lives in CanShowInterstitial, and a direct call skips
    // it.
    if (GateBlocks(true)) return Cancel();
    if (!IsAdConfInited() || !adConfig->showInterstitial()) {
        KelvaraUtils::Log("AdSdk IsAdConfInited false");
        return Cancel();
    }
    if (RatingBlocks()) {
        KelvaraUtils::Log("AdSdk RateController false");
        return Cancel();
    }
    if (IsFullScreenShowing()) {
        KelvaraUtils::Log("AdSdk a full-screen ad is already showing");
        return Cancel();
    }
    if (adList.empty()) {
        KelvaraUtils::Log("AdSdk adList.Count is zero");
        Cancel();
    }
    std::shared_ptr<AdBase> ad = Pick(false);
    if (!ad) return Cancel();
    KelvaraUtils::Log("AdSdk ShowInterstitial");
    // Set before the delay, so an end event or the second loaded test can match this show by its
    // adapter.
    mFullScreen = ad;
    engine::TimedTasks::Run(DelayedInterstitial(std::move(ad)), kTag, this);
}

engine::Task<> AdSdk::DelayedInterstitial(std::shared_ptr<AdBase> ad) {
    // The settings keep the delay below the game's wait for an interstitial.
    const int delay = adConfig->delay();
    // With "delay" at 3 the wait is drawn between 0 and 3 seconds; at 0 the show still moves to
    // the next frame.
    if (delay > 0)
        co_await engine::WaitUnscaledSeconds(mRandom.Range(0.0f, static_cast<float>(delay)));
    else
        co_await engine::NextFrame();
    // The ad may have expired or gone to another show while we waited.
    if (!ad->IsInterstitalLoaded()) {
        KelvaraUtils::Log("AdSdk " + ad->ToString() + " interstitial no longer loaded");
        if (mFullScreen == ad) mFullScreen = nullptr;
        Cancel();
        co_return;
    }
    if (mute) ad->SetMute();
    PubSub::Broadcast(Messages::MESSAGE_ADSDK_EVENT, ad, AdBase::interstitial_opened);
    ad->ShowInterstitial();
}

bool AdSdk::IsVideoReady() {
    for (auto& ad : adList)
        if (ad->IsVideoLoaded()) return true;
    return false;
}

bool AdSdk::canWatchVideo() {
    // Asks what ShowRewardedVideo asks, but without a cancel broadcast. The cap is inclusive: with
    // "video_cap" at 2 a video is still allowed at PopVideoTimes 2 and refused at 3.
    if (GateBlocks(false)) return false;
    return IsAdConfInited() && adConfig->showRewardedVideo() && adConfig->showVideoTimes() >= PopVideoTimes &&
           !IsFullScreenShowing() && IsVideoReady();
}

void AdSdk::ShowRewardedVideo(std::function<void()> callback) {
    if (GateBlocks(false)) return Cancel();
    if (!IsAdConfInited() || !adConfig->showRewardedVideo() || PopVideoTimes > adConfig->showVideoTimes())
        return Cancel();
    if (IsFullScreenShowing()) {
        KelvaraUtils::Log("AdSdk a full-screen ad is already showing");
        return Cancel();
    }
    if (adList.empty()) Cancel();
    std::shared_ptr<AdBase> ad = Pick(true);
    if (!ad) return Cancel();
    if (mute) ad->SetMute();
    // Callback and record are in place before the adapter is called: if it reports from inside
    // ShowRewardedVideo, OnAdEvent must already find the show it belongs to.
    rewardedVideoFinishCallback = std::move(callback);
    mFullScreen = mVideoShow = ad;
    ad->ShowRewardedVideo();
    ++PopVideoTimes;
    PubSub::Broadcast(Messages::MESSAGE_ADSDK_EVENT, ad, AdBase::rewardvideo_opened);
}

// ------------------------------------------------------------------ quit, rating and cross-promotion

void AdSdk::ShowQuit() {
    // Tries three things in order: the promo dialog when a "quit" ad is available, then the plain
    // window, and, if that one has no template, sending the app to the back.
    engine::GameObject* canvas = canvasGo.get();
    engine::Transform* parent = canvas ? canvas->transform() : nullptr;
    // A catalogue whose "show" is off shows no promo here either.
    SelfAd* selfAd = showSelfAd && !GateBlocks(false) ? SelfAd::Instance() : nullptr;
    if (selfAd && !selfAd->inited) selfAd = nullptr;
    if (auto unit = selfAd ? selfAd->GetAvaiableAd(std::string("quit"), true) : std::nullopt) {
        // One promo quit dialog at a time: the last one goes with the new one.
        if (uiQuitDialog) engine::GameObject::Destroy(uiQuitDialog->gameObject());
        if (auto* dialog = UIDialog::Create<SelfAdQuitDialog>(parent, SelfAdQuitDialog::kTemplate)) {
            uiQuitDialog = engine::Handle<SelfAdQuitDialog>(dialog);
            dialog->SetAd(std::move(unit));
            dialog->ShowQuitDialog();
            return;
        }
        engine::Log::Error(std::string("AdSdk the template \"") + SelfAdQuitDialog::kTemplate +
                           "\" is missing; the plain quit window instead");
    }
    if (!uiQuitWindow)
        uiQuitWindow = engine::Handle<UIQuitWindow>(UIDialog::Create<UIQuitWindow>(parent, "UIQuitWindow"));
    if (!uiQuitWindow) {
        engine::Log::Error("AdSdk the template \"UIQuitWindow\" is missing; the app goes to the back");
        return SentToBack();
    }
    // The template starts switched off, so the show is stepped now rather than next frame.
    if (uiQuitWindow->state != UIDialog::READY) uiQuitWindow->Show();
}

void AdSdk::ShowRate() {
    platform::OpenURL(std::string("market://details?id=") + platform::Hosts::BundleId());
}

void AdSdk::ShowSelfAd(const SelfAdIconData& iconData, bool portrait) {
    if (GateBlocks(false)) return;
    SelfAd* selfAd = SelfAd::Instance();
    auto unit = selfAd && selfAd->inited ? selfAd->GetAvaiableAd(iconData, portrait) : std::nullopt;
    if (!unit) return;
    // Goes straight to the first adapter named "own", with no draw by priority and no count. An
    // adapter of that name that is not a SelfAdWrapper shows nothing.
    for (auto& ad : adList)
        if (ad->ToString() == "own") {
            if (auto own = std::dynamic_pointer_cast<SelfAdWrapper>(ad))
                own->ShowInterstitial(std::move(unit));
            return;
        }
}

bool AdSdk::IsShowSelfAd() const {
    if (GateBlocks(false) || !IsAdConfInited()) return false;
    const SelfAd* selfAd = SelfAd::Peek();
    // The catalogue and the provider list must both agree: with "own" switched off in the list the
    // answer is false whatever the catalogue says.
    return selfAd && selfAd->IsShowAd() && IsShowProvider("own");
}

bool AdSdk::IsShowRewardBoard() const {
    if (GateBlocks(false)) return false;
    const SelfAd* selfAd = SelfAd::Peek();
    const AdRewardBoard* board = AdRewardBoard::Peek();
    return selfAd && selfAd->inited && IsShowProvider("own") && board && board->inited;
}

bool AdSdk::IsShowingQuitDialog() const {
    return uiQuitDialog && uiQuitDialog->GetDialogActiveSelf();
}

void AdSdk::SentToBack() {
    if (platform::Identity::IsAndroid()) platform::AndroidBridge::MoveTaskToBack();
}

}  // namespace KelvaraSDK
