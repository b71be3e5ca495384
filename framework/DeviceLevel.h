#pragma once
// The device performance tier, and the component that sets the engine's frame rate.
#include "engine/Component.h"

enum class eDeviceLevel : int { Low = 0, Mid = 1, High = 2 };

class DeviceLevel {
public:
    // Mid until start-up measures the device.
    static inline eDeviceLevel level = eDeviceLevel::Mid;
    // Measures the device and keeps the answer in level.
    static eDeviceLevel GetDeviceLevel();
    static eDeviceLevel GetDevicePerformanceLevel();
};

class UpdateFrame : public engine::Component {
public:
    int targetFrameRate = 60;

protected:
    void Start() override;
};
