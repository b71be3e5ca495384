#pragma once
// The composition root: builds the first scene and tells the lower layers what the
// higher ones provide.
#include "app/Options.h"

namespace app {

// Reads the level catalogue once for the run (later calls answer at once); false, after a
// log line naming the file, when it cannot be read or holds no level.
bool LoadLevelCatalogue();

// Builds the first scene: the canvas "UICanvas" and the boot object.
void BuildFirstScene(const Options& options);
// On the desktop a purchase asks the player first, in the stand-in store's confirmation window.
void InstallStoreConfirm();

}  // namespace app
