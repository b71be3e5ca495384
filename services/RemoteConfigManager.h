#pragma once
// Remote configuration. Until the service is built, the defaults stand: the greeting
// switch on and the first level order.
#include "framework/Singleton.h"

class RemoteConfigManager : public Singleton<RemoteConfigManager> {
public:
    // Starts the service and returns at once; the boot does not wait for it.
    engine::Task<bool> Init() override { co_return true; }

    int remoteConfigGreeting = 1;
    int remoteConfigLevelOrderIndex = 0;
};
