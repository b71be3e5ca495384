#pragma once
// The ad start-up object of the first scene. It starts the reminder and, as the app goes to and
// comes back from the background, schedules and cancels it.
#include "engine/Component.h"

namespace KelvaraGame {

class AdInit : public engine::Component {
public:
    const char* TypeName() const override { return "AdInit"; }
    // Set by the remote configuration once its service is ready.
    static inline bool configServiceReady = false;

protected:
    void Start() override;
    void OnApplicationPause(bool pauseStatus) override;
};

}  // namespace KelvaraGame
