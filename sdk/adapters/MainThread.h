#pragma once
// The ad networks call back on threads of their own; the facade hears its adapters only on the
// main thread. OnMainThread runs an answer at once when it comes on the main thread, else at
// the start of the next frame there (and wakes a resting loop).
#include <functional>

namespace KelvaraSDK {

// Notes the calling thread as the main one; the adapters call it as they start.
void BindMainThread();
void OnMainThread(std::function<void()> fn);

}  // namespace KelvaraSDK
