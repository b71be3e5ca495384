#pragma once
// Store purchases. Until the store subsystem is built, only the boot's preparation step.
#include "framework/Singleton.h"

namespace KelvaraGame {

class IAPManager : public Singleton<IAPManager> {
public:
    // The store starts with the manager itself; the boot's call has nothing left to do.
    engine::Task<bool> Init() override { co_return true; }
};

}  // namespace KelvaraGame
