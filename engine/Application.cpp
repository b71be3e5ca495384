/*
 * Passes pause, quit and low-memory events on to listeners and answers questions about the device.
 * The pause and quit flags are set before their notice goes out, so a listener that asks sees the
 * new state. Device values are measured on the first request and kept in one slot, which the
 * backend or a test can then overwrite. The shutdown hook goes through the same RaiseQuit, which
 * skips a notice already raised.
 */
#include "engine/Application.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/GameIdentity.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

namespace {

// The whole text must be a number: "0x1F" gives 31, while "12MB" stops at the M, logs a warning
// and counts as unset. A bare "0x" is too short for the hex branch and is rejected as decimal.
std::optional<int64_t> EnvNumber(std::string_view name) {
    const auto variable = GameIdentity::Current().Environment(name);
    if (!variable) return std::nullopt;
    const std::string& text = *variable;
    std::string_view s(text);
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    int64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (ec != std::errc() || end != s.data() + s.size()) {
        Log::Warning("device: " + GameIdentity::Current().envPrefix + "_" + std::string(name) +
                     " is not a number: " + text);
        return std::nullopt;
    }
    return value;
}

// The MemTotal figure is in kilobytes, so 16384000 becomes 16000. Without it the page count times
// the page size is used, and 0 means neither source answered.
int64_t SystemMemoryMB() {
    std::ifstream in("/proc/meminfo");
    std::string label;
    int64_t kb = 0;
    while (in >> label) {
        if (label == "MemTotal:" && (in >> kb)) return kb / 1024;
        in.ignore(1 << 12, '\n');
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) return static_cast<int64_t>(pages) * pageSize / (1024 * 1024);
    return 0;
}

DeviceInfo MeasureDevice() {
    DeviceInfo info;
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of one.
    info.processorCount = online > 0 ? static_cast<int>(online)
                                     : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    info.systemMemoryMB = SystemMemoryMB();
    info.graphicsVendorId = static_cast<int>(EnvNumber("GPU_VENDOR").value_or(0));
    info.graphicsMemoryMB = EnvNumber("GPU_MEMORY_MB").value_or(0);
    return info;
}

// Empty means not measured yet; after a reset the next Device() call measures again.
std::optional<DeviceInfo>& DeviceSlot() {
    static std::optional<DeviceInfo> device;
    return device;
}

bool gShutdownHookInstalled = false;

}  // namespace

Event<bool>& Application::pauseNotice() {
    static Event<bool> notice;
    return notice;
}
Event<>& Application::quittingNotice() {
    static Event<> notice;
    return notice;
}
Event<>& Application::quitNotice() {
    static Event<> notice;
    return notice;
}
Event<>& Application::lowMemoryNotice() {
    static Event<> notice;
    return notice;
}

void Application::RaisePause(bool paused) {
    sPaused = paused;
    Scene::Current().BroadcastApplicationPause(paused);
    pauseNotice().Raise(paused);
}

// Each flag is set before its notice is raised, so a listener that calls back in here cannot raise
// the same notice twice.
void Application::RaiseQuit() {
    if (!sQuitting) {
        sQuitting = true;
        quittingNotice().Raise();
    }
    if (!sQuit) {
        sQuit = true;
        quitNotice().Raise();
    }
}

void Application::RaiseLowMemory() {
    lowMemoryNotice().Raise();
}

void Application::InstallShutdownHook() {
    if (gShutdownHookInstalled) return;
    gShutdownHookInstalled = true;
    // The engine drops its shutdown hooks once they ran, so the next run installs again.
    Engine::Get().AddShutdownHook([] {
        gShutdownHookInstalled = false;
        RaiseQuit();
    });
}

const DeviceInfo& Application::Device() {
    auto& slot = DeviceSlot();
    if (!slot) slot = MeasureDevice();
    return *slot;
}

void Application::SetGraphicsDevice(int vendorId, int64_t memoryMB) {
    // Fills the slot first, so that it can be dereferenced below and keeps the measured processor
    // count and system memory.
    Device();
    DeviceSlot()->graphicsVendorId = vendorId;
    DeviceSlot()->graphicsMemoryMB = memoryMB;
}

void Application::SetDeviceForTest(const DeviceInfo& info) {
    DeviceSlot() = info;
}

void Application::ResetDevice() {
    DeviceSlot().reset();
}

// The first two fields of statm are total and resident size in pages: 2560 resident pages of 4096
// bytes give 10485760.
int64_t Application::ProcessMemoryBytes() {
    std::ifstream in("/proc/self/statm");
    int64_t size = 0, resident = 0;
    if (!(in >> size >> resident)) return 0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pageSize > 0 ? resident * pageSize : 0;
}

void Application::ResetStateForTest() {
    sPaused = false;
    sQuitting = false;
    sQuit = false;
}

}  // namespace engine
