#pragma once
// The SDK's manager base: the engine's find-or-create rule (engine/Singleton.h) under the
// SDK's own name, so the SDK needs nothing of the game's framework.
#include "engine/Singleton.h"

namespace KelvaraSDK {

template <class T>
class Singleton : public engine::SingletonComponent<T> {};

}  // namespace KelvaraSDK
