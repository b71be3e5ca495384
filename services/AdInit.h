#pragma once
// The ad start-up object of the first scene: it starts the game analytics, the event analytics,
// attribution and the reminder, and as the app goes to and comes back from the background it
// schedules and cancels the reminder.
#include "engine/Component.h"

namespace KelvaraGame {

class AdInit : public engine::Component {
public:
    const char* TypeName() const override { return "AdInit"; }
    // Set by the remote configuration once its service is ready.
    static inline bool configServiceReady = false;
    // The attribution service's developer key; a setting.
    static inline const char* attributionDevKey = "";

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool pauseStatus) override;
};

}  // namespace KelvaraGame
