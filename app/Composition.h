#pragma once
// The composition root: builds the first scene and tells the lower layers what the
// higher ones provide.
#include "app/Options.h"

namespace app {

// Builds the first scene: the canvas "UICanvas" and the boot object.
void BuildFirstScene(const Options& options);

}  // namespace app
