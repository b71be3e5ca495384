#pragma once
// Remote configuration: defaults, a fetch and an activation at start, and three experiments on
// new players (the music switch, the level order group, the greeting) plus the video-offer
// schedule from "tw_video_method".
#include <string>

#include "framework/Singleton.h"
#include "platform/RemoteConfig.h"

class RemoteConfigManager : public Singleton<RemoteConfigManager> {
public:
    // Starts the service and returns at once; the boot does not wait for it.
    engine::Task<bool> Init() override;

    bool configInitialized = false;
    int remoteConfigGreeting = 1;
    // The player's kept level-order group; before one is kept, 0 until the service is
    // initialised and then the live "tw_level_order_index", truncated.
    int remoteConfigLevelOrderIndex() const;
    // The group the level catalogue deals from: the kept one, else the current answer, which
    // is kept from now on. A player's progress never moves between the two level orders.
    int ChooseLevelOrderGroup();
    // Where the chosen group is kept, in the player's store.
    static constexpr const char* kLevelOrderGroupKey = "level_order_group";

    void FetchComplete(platform::TaskResult task);
    void RemoteConfigABTest(bool isSuc);

private:
    void InitializeServiceAndStart();
    void InitializeServiceComponents();
    void FetchDataAsync();
};
