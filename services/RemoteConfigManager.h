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
    // 0 until the service is initialised; then the live "tw_level_order_index", truncated.
    int remoteConfigLevelOrderIndex() const;

    void FetchComplete(platform::TaskResult task);
    void RemoteConfigABTest(bool isSuc);

private:
    void InitializeServiceAndStart();
    void InitializeServiceComponents();
    void FetchDataAsync();
};
