#pragma once
// The developer tank: a tank on its own in a window (--dev --tank ID [--fish N]), to watch and
// tap the fish before the home screen exists; tank 0 shows every tank in turn.
#include "app/Options.h"

namespace app {

// Builds the developer tank's scene when the options ask for it; false otherwise.
bool OpenDevTank(const Options& options);
// Whether the developer keys answer: a developer build run with --dev.
bool DevKeysOn(const Options& options);

}  // namespace app
