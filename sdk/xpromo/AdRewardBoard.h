#pragma once
// The install-reward board: a saved list of the promoted apps, each followed from not
// installed through installed to rewarded. Built from the cross-promotion catalogue once it
// has been read; the game offers no way to it yet, so nothing shows it or pays its rewards.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "sdk/core/Singleton.h"

namespace KelvaraSDK {

struct SelfAdIconData;
struct SelfAdUnitData;

struct AdRewardSave {
    static constexpr int APP_STATE_NOT_INTALL = 1;
    static constexpr int APP_STATE_INSTALLED = 2;
    static constexpr int APP_STATE_REWARED = 3;

    std::string appId;
    int state = APP_STATE_NOT_INTALL;
    std::string version = "1.0";
    std::string title;
    std::string desc;
    std::string url;
    std::string icon;
    int reward = 0;

    AdRewardSave() = default;
    // A new entry for a catalogue app and the icon picked for it (none: no icon).
    AdRewardSave(const SelfAdUnitData& app, const SelfAdIconData* icon);
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AdRewardSave, appId, state, version, title, desc, url, icon,
                                                reward)
};

class AdRewardBoard : public Singleton<AdRewardBoard> {
public:
    static constexpr const char* kSaveKey = "AdRewardSave";

    void Save();
    // Builds the list when the catalogue is ready; otherwise nothing.
    void InitAds();
    void OnAdIconDownload(const std::shared_ptr<SelfAdIconData>& adIcon);
    // The entries not yet rewarded; empty until both the board and the catalogue are ready.
    std::vector<AdRewardSave> GetAdRewardList() const;
    void RefreshAllState();
    void SetRewardGot(const std::string& appId);
    void OpenMarket(const std::string& appId, const std::string& url);

    std::optional<std::vector<AdRewardSave>> adRewardSave;
    bool inited = false;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task<> Build();
    // Entries in state 1 whose app is on the device move to state 2; answers whether any did.
    bool PromoteInstalled();
    uint64_t mIconListener = 0;
};

}  // namespace KelvaraSDK
