/*
 * Sorts the device into a tier by graphics vendor, processor count and memory, in that order, and
 * sets the engine's frame rate when the component starts.
 */
#include "framework/DeviceLevel.h"

#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"

eDeviceLevel DeviceLevel::GetDeviceLevel() {
    level = GetDevicePerformanceLevel();
    return level;
}

eDeviceLevel DeviceLevel::GetDevicePerformanceLevel() {
    const engine::DeviceInfo& device = engine::Application::Device();
    if (device.graphicsVendorId == 0x8086) return eDeviceLevel::Low;  // integrated graphics
    engine::Log::Info("CPU核心数:" + std::to_string(device.processorCount));
    // Ends before memory is looked at or logged.
    if (device.processorCount <= 4) return eDeviceLevel::Low;
    engine::Log::Info("显存:" + std::to_string(device.graphicsMemoryMB));
    engine::Log::Info("内存:" + std::to_string(device.systemMemoryMB));
    if (device.graphicsMemoryMB >= 6000) {
        if (device.systemMemoryMB >= 8000) return eDeviceLevel::High;
        if (device.systemMemoryMB >= 4000) return eDeviceLevel::Mid;
        return eDeviceLevel::Low;
    }
    // Below 6000 MB of graphics memory Mid is the best tier: 4096 MB with 16384 MB of system
    // memory gives Mid, with 2048 MB Low.
    if (device.graphicsMemoryMB >= 2000 && device.systemMemoryMB >= 4000) return eDeviceLevel::Mid;
    return eDeviceLevel::Low;
}

void UpdateFrame::Start() {
    engine::Time::setTargetFrameRate(targetFrameRate);
}
