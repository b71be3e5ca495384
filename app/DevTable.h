#pragma once
// The developer table: the card table on its own in a window (--dev --table LEVEL), until
// the game window exists to hold it.
#include "app/Options.h"

namespace app {

// Builds the developer table's scene when the options ask for it; false otherwise.
bool OpenDevTable(const Options& options);

}  // namespace app
