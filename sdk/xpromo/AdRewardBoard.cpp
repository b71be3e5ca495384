/*
 * Keeps a saved list of promoted apps and merges the catalogue into it. Awake loads the list and
 * subscribes to finished icon downloads; SelfAd calls InitAds at the end of its catalogue read,
 * and Build then works through the apps over several frames. Until Build has finished once,
 * GetAdRewardList stays empty, though state changes and icon updates already reach a loaded list.
 */
#include "sdk/xpromo/AdRewardBoard.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/TimedTasks.h"
#include "platform/Hosts.h"
#include "platform/UrlOpener.h"
#include "sdk/core/GameSaveData.h"
#include "sdk/core/KelvaraUtils.h"
#include "sdk/core/PubSub.h"
#include "sdk/xpromo/SelfAd.h"

namespace KelvaraSDK {

namespace {
constexpr const char* kTag = "KelvaraSDK.AdRewardBoard";
}

// The link is extended with "&", so app.url has to hold a query already.
AdRewardSave::AdRewardSave(const SelfAdUnitData& app, const SelfAdIconData* picked)
    : appId(app.id),
      state(app.packageInstalled ? APP_STATE_INSTALLED : APP_STATE_NOT_INTALL),
      title(app.title),
      desc(app.desc),
      url(app.url + "&utm_source=" + platform::Hosts::BundleId() + "&utm_campaign=more"),
      icon(picked ? picked->iconUrl : std::string()),
      reward(app.reward) {}

void AdRewardBoard::Awake() {
    // A damaged list was logged and kept aside by the store; it is built anew from the catalogue.
    adRewardSave = GameSaveData::Load<std::vector<AdRewardSave>>(kSaveKey);
    // With nothing loaded the optional stays empty, which Build takes as the sign of a first
    // build.
    if (adRewardSave) {
        PromoteInstalled();
        Save();
    }
    engine::Handle<AdRewardBoard> self(this);
    mIconListener = PubSub::AddListener<std::shared_ptr<SelfAdIconData>>(
        SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED, [self](std::shared_ptr<SelfAdIconData> icon) {
            if (AdRewardBoard* board = self.get()) board->OnAdIconDownload(icon);
        });
}

void AdRewardBoard::OnDestroy() {
    PubSub::RemoveListener(SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED, mIconListener);
    Singleton<AdRewardBoard>::OnDestroy();
}

// Dereferences the list unchecked, so callers test adRewardSave first. Only state 1 is moved, so a
// rewarded entry stays at 3 although its app is installed.
bool AdRewardBoard::PromoteInstalled() {
    bool moved = false;
    for (AdRewardSave& entry : *adRewardSave)
        if (entry.state == AdRewardSave::APP_STATE_NOT_INTALL &&
            KelvaraUtils::IsPackageInstalled(entry.appId)) {
            entry.state = AdRewardSave::APP_STATE_INSTALLED;
            moved = true;
        }
    return moved;
}

void AdRewardBoard::Save() {
    if (adRewardSave) GameSaveData::Save(kSaveKey, *adRewardSave);
}

void AdRewardBoard::InitAds() {
    SelfAd* selfAd = SelfAd::Peek();
    if (!selfAd || !selfAd->inited) return;
    engine::TimedTasks::Run(Build(), kTag, this);
}

engine::Task<> AdRewardBoard::Build() {
    // Read before emplace(), after which the optional is set either way. A new list keeps the
    // catalogue's order, while an old one gets unknown apps at the front: saved A with catalogue
    // B, C ends as C, B, A.
    const bool isNew = !adRewardSave;
    if (isNew) adRewardSave.emplace();
    SelfAd* selfAd = SelfAd::Peek();
    if (!selfAd) co_return;
    const auto apps = selfAd->GetAvailableInstallAds();
    engine::Log::Info("InitAds allAds: " + std::to_string(apps.size()));
    for (const auto& app : apps) {
        std::shared_ptr<SelfAdIconData> icon;
        // SelfAd may go away during the frames waited, so it is looked up for each app. Passing
        // false also lets through the icon of an app without a loaded ad unit.
        if (SelfAd* live = SelfAd::Peek()) icon = live->GetRandomIcon(app->id, false);
        co_await engine::NextFrame();
        // Fetched anew after the wait, because the list can change while the task is suspended.
        auto& list = *adRewardSave;
        auto found =
            std::find_if(list.begin(), list.end(), [&](const AdRewardSave& e) { return e.appId == app->id; });
        if (isNew)
            list.emplace_back(*app, icon.get());
        else if (found != list.end())
            found->icon = icon ? icon->iconUrl : std::string();
        else
            list.insert(list.begin(), AdRewardSave(*app, icon.get()));
        co_await engine::NextFrame();
    }
    Save();
    inited = true;
}

// iconUrl is the local cache path by now, since FetchPicture swaps it in before it broadcasts.
void AdRewardBoard::OnAdIconDownload(const std::shared_ptr<SelfAdIconData>& adIcon) {
    if (!adRewardSave || !adIcon) return;
    for (AdRewardSave& entry : *adRewardSave)
        if (entry.appId == adIcon->id) {
            entry.icon = adIcon->iconUrl;
            Save();
            return;
        }
}

std::vector<AdRewardSave> AdRewardBoard::GetAdRewardList() const {
    std::vector<AdRewardSave> out;
    const SelfAd* selfAd = SelfAd::Peek();
    if (!inited || !adRewardSave || !selfAd || !selfAd->inited) return out;
    for (const AdRewardSave& entry : *adRewardSave)
        if (entry.state == AdRewardSave::APP_STATE_NOT_INTALL ||
            entry.state == AdRewardSave::APP_STATE_INSTALLED)
            out.push_back(entry);
    return out;
}

void AdRewardBoard::RefreshAllState() {
    KelvaraUtils::GetAllPackages();
    if (!adRewardSave) return;
    PromoteInstalled();
    Save();
}

void AdRewardBoard::SetRewardGot(const std::string& appId) {
    if (!adRewardSave) return;
    for (AdRewardSave& entry : *adRewardSave)
        if (entry.appId == appId) {
            entry.state = AdRewardSave::APP_STATE_REWARED;
            break;
        }
    Save();
}

void AdRewardBoard::OpenMarket(const std::string& /*appId*/, const std::string& url) {
    platform::OpenURL(url);
}

}  // namespace KelvaraSDK
