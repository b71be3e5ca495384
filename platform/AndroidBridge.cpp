/*
 * Counts each request to go to the back, then logs it.
 */
#include "platform/AndroidBridge.h"

#include "engine/Log.h"

namespace platform {

void AndroidBridge::MoveTaskToBack() {
    ++Moves();
    engine::Log::Info("android: moveTaskToBack(true)");
}

}  // namespace platform
