#pragma once
// Application notices (pause, quitting, quit, low memory) and what the game may
// learn of the device. The backend and the developer keys raise the notices.
#include <cstdint>

#include "engine/Event.h"

namespace engine {

// What the device tier and the low-memory log lines read. Memory sizes in megabytes.
struct DeviceInfo {
    int processorCount = 1;
    int64_t systemMemoryMB = 0;
    int graphicsVendorId = 0;
    int64_t graphicsMemoryMB = 0;
};

class Application {
public:
    // Listeners run in order; the preference store flushes after the others (order kFlushOrder).
    static Event<bool>& pauseNotice();  // true: the app goes to the background; false: back
    static Event<>& quittingNotice();   // the app is about to quit (raised once)
    static Event<>& quitNotice();       // the app quits now (raised once, after quitting)
    static Event<>& lowMemoryNotice();
    static constexpr int kFlushOrder = 1000;

    // Pause: every component hears OnApplicationPause, then the listeners.
    static void RaisePause(bool paused);
    // Quitting then quit; each runs its listeners once per run, later calls do nothing.
    // The engine's shutdown raises both if nothing raised them before.
    static void RaiseQuit();
    static void RaiseLowMemory();
    static bool isPaused() { return sPaused; }
    static bool isQuitting() { return sQuitting; }

    // Makes sure the engine's shutdown raises the quit notices; safe to call often.
    static void InstallShutdownHook();

    // Processor count and system memory from the system; graphics values from the backend
    // (SetGraphicsDevice), else from the game's PREFIX_GPU_VENDOR and PREFIX_GPU_MEMORY_MB
    // environment variables (GameIdentity), else 0.
    static const DeviceInfo& Device();
    static void SetGraphicsDevice(int vendorId, int64_t memoryMB);
    // Replaces every device value; tests use it for the device tier.
    static void SetDeviceForTest(const DeviceInfo& info);
    static void ResetDevice();
    // Resident memory of this process in bytes (0 when the system does not say).
    static int64_t ProcessMemoryBytes();

    // Back to a fresh run: no pause, not quitting, listeners kept. Tests call it.
    static void ResetStateForTest();

private:
    static inline bool sPaused = false;
    static inline bool sQuitting = false;
    static inline bool sQuit = false;
};

}  // namespace engine
