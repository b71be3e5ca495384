/*
 * Brings up the remote-configuration service and applies its values to the music switch, the
 * level-order group, the greeting and the video-offer schedule. Control runs through a chain of
 * callbacks: dependency check, defaults, fetch and activate, a second fetch, then
 * RemoteConfigABTest. Each step that needs the manager holds a handle and stops if the manager is
 * gone. The level-order group is kept in PlayerPrefs, and once stored it outranks whatever the
 * service says.
 */
#include "services/RemoteConfigManager.h"

#include <cmath>

#include "aquarium/GameController.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/TwAdData.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "services/TAEvent.h"
#include "services/ads/AdInit.h"

namespace {
using platform::RemoteConfig;

// Saves at once, so the choice does not wait for some later save; the readers test for the key's
// presence, so a stored 0 counts as a choice too.
void KeepLevelOrderGroup(int group) {
    engine::PlayerPrefs::SetInt(RemoteConfigManager::kLevelOrderGroupKey, group);
    engine::PlayerPrefs::Save();
}

// A value's whole part, as the service's double turned to int; out-of-range values saturate.
int Truncate(double value) {
    // NaN passes through clamp unchanged, and casting it to int is undefined, so it is caught
    // first. Otherwise 1.9 gives 1, -1.9 gives -1 and 3e9 gives 2147483647.
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

std::string Millis(int64_t ms) {
    return std::to_string(ms);
}
}  // namespace

engine::Task<bool> RemoteConfigManager::Init() {
    InitializeServiceAndStart();
    co_return true;
}

void RemoteConfigManager::InitializeServiceAndStart() {
    engine::Handle<RemoteConfigManager> self(this);
    RemoteConfig::CheckAndFixDependenciesAsync([self](platform::DependencyStatus status) {
        RemoteConfigManager* m = self.get();
        if (!m) return;
        if (status == platform::DependencyStatus::Available) {
            // Set only when the dependencies are available; ConfigServiceEvent drops its events
            // until then.
            KelvaraGame::AdInit::configServiceReady = true;
            m->InitializeServiceComponents();
            RemoteConfig::SetLogLevelDebug();
            return;
        }
        const std::string name = platform::Name(status);
        engine::Log::Error("Could not resolve all remote config dependencies: " + name);
        KelvaraGame::TAEvent::SendEvent("firebase_fail", {{"firebase_fail", name}});
    });
}

void RemoteConfigManager::InitializeServiceComponents() {
    engine::Handle<RemoteConfigManager> self(this);
    // These hold until fetched values are activated: music off, group 0, greeting 1. The ad
    // schedule has no default here, and RemoteConfigABTest checks it for being empty.
    const std::map<std::string, nlohmann::json> defaults = {{RemoteConfigDefine::ABTestMusicSwitch, 0},
                                                            {RemoteConfigDefine::ABTestLevelOrder, 0},
                                                            {RemoteConfigDefine::RemoteConfigGreeting, 1}};
    RemoteConfig::SetDefaultsAsync(defaults, [self] {
        RemoteConfig::FetchAndActivateAsync([self](bool) {
            // Runs on the main thread, so the readers never race the flag.
            RemoteConfigManager* m = self.get();
            if (!m) return;
            // Set whether or not the fetch succeeded, because the defaults are in place by now and
            // a read has something to return.
            m->configInitialized = true;
            m->FetchDataAsync();
        });
    });
}

void RemoteConfigManager::FetchDataAsync() {
    engine::Log::Info("Fetching data...");
    engine::Handle<RemoteConfigManager> self(this);
    RemoteConfig::FetchAsync(0, [self](platform::TaskResult task) {
        if (RemoteConfigManager* m = self.get()) m->FetchComplete(task);
    });
}

void RemoteConfigManager::FetchComplete(platform::TaskResult task) {
    if (task.cancelled)
        engine::Log::Info("Fetch canceled.");
    else if (task.faulted)
        engine::Log::Info("Fetch encountered an error.");
    else
        engine::Log::Info("Fetch completed successfully!");
    // The task's outcome above only picks a log line. The service's own last fetch status decides
    // what follows.
    const platform::ConfigInfo info = RemoteConfig::Info();
    switch (info.lastFetchStatus) {
        case platform::LastFetchStatus::Success:
            RemoteConfig::ActivateAsync([](bool) {
                engine::Log::Info("Remote data loaded and ready (last fetch time " +
                                  Millis(RemoteConfig::Info().fetchTimeMillis) + ").");
            });
            break;
        case platform::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == platform::FetchFailureReason::Throttled)
                engine::Log::Info("Fetch throttled until " + Millis(info.throttledEndTimeMillis));
            else if (info.lastFetchFailureReason == platform::FetchFailureReason::Error)
                engine::Log::Info("Fetch failed for unknown reason");
            break;
        case platform::LastFetchStatus::Pending:
            engine::Log::Info("Latest Fetch call still pending.");
            break;
    }
    // Called on every outcome, since a new player needs a music setting and a level group even
    // without the service; failed and pending both count as no success.
    RemoteConfigABTest(info.lastFetchStatus == platform::LastFetchStatus::Success);
}

// Gives a new player the test values and passes a fetched ad schedule on for every player. Without
// a successful fetch the music switch is drawn locally and the group falls to 0, unless one was
// stored before.
void RemoteConfigManager::RemoteConfigABTest(bool isSuc) {
    auto* client = ClientManager::Instance();
    if (client && client->UserData().isNewPlayer == 1) {
        double music = 0, group = 0;
        if (isSuc) {
            music = RemoteConfig::GetValue(RemoteConfigDefine::ABTestMusicSwitch).DoubleValue();
            group = RemoteConfig::GetValue(RemoteConfigDefine::ABTestLevelOrder).DoubleValue();
        } else {
            music = engine::Random::Range(0, 2);
        }
        const int on = Truncate(music);
        client->SettingData().music = on;
        // The truncated value decides: 1.9 becomes 1 and turns the music on, 0.9 becomes 0 and
        // turns it off.
        engine::Audio::SetMusicEnabled(on == 1);
        // Asks for the track of the screen the player is on, in a game or at home, now that the
        // setting may have changed.
        if (auto* gc = GameController::Peek()) {
            if (gc->IsGame)
                gc->PlayGameBgm(false);
            else
                gc->PlayHomeBgm(false);
        }
        KelvaraGame::TAEvent::SendUserProps(KelvaraGame::TAEventType::SET, "remoteConfig_music", music, "");
        // A group chosen before (the catalogue deals from it already) stays the player's.
        if (engine::PlayerPrefs::HasKey(kLevelOrderGroupKey))
            group = engine::PlayerPrefs::GetInt(kLevelOrderGroupKey, 0);
        else
            KeepLevelOrderGroup(Truncate(group));
        KelvaraGame::TAEvent::SendUserProps(KelvaraGame::TAEventType::ONCE, "user_level_group", group, "");
        // Read even after a failed fetch, as the default of 1 was registered before fetching.
        remoteConfigGreeting =
            Truncate(RemoteConfig::GetValue(RemoteConfigDefine::RemoteConfigGreeting).DoubleValue());
    }
    // Outside the new-player branch, so returning players get schedule changes too.
    if (isSuc) {
        const std::string schedule =
            RemoteConfig::GetValue(RemoteConfigDefine::RemoteConfigAdMethods).StringValue();
        if (schedule.empty())
            engine::Log::Info("RemoteConfig: no \"tw_video_method\"; the video-offer schedule stays");
        else if (auto* data = DataManager::Instance())
            data->SetAdsMethodsDataFromRemote(schedule);
    }
}

// A stored group comes first, then 0 while the service is not initialized, then the service's
// current value. It stores nothing itself, so without a stored group the answer can change between
// calls.
int RemoteConfigManager::remoteConfigLevelOrderIndex() const {
    const bool kept = engine::PlayerPrefs::HasKey(kLevelOrderGroupKey);
    if (!kept && !configInitialized) return 0;
    const int index =
        kept ? engine::PlayerPrefs::GetInt(kLevelOrderGroupKey, 0)
             : Truncate(RemoteConfig::GetValue(RemoteConfigDefine::ABTestLevelOrder).DoubleValue());
    engine::Log::Info("ABTestLevelOrder: " + std::to_string(index));
    return index;
}

// Fixes the group on first use. If the service is not ready yet, 0 is stored, and a 2 arriving
// later no longer moves the player, so the level order does not change midway.
int RemoteConfigManager::ChooseLevelOrderGroup() {
    const int group = remoteConfigLevelOrderIndex();
    if (!engine::PlayerPrefs::HasKey(kLevelOrderGroupKey)) KeepLevelOrderGroup(group);
    return group;
}
