#pragma once
// The boot loading screen under the UI canvas (not a window of the window manager).
// Until the start-up screens are built: no bar to draw, only the hand-over when loading ends.
#include "engine/Component.h"
#include "engine/Task.h"

class LoadingWnd : public engine::Component {
public:
    // Starts the first half of the loading bar.
    void Init() {}
    // Starts the finish and returns at once: the bar completes, the first window opens,
    // pending purchases are announced again, and the loading screen removes itself.
    void Load();
    bool loaded() const { return mLoaded; }

private:
    engine::Task<> Finish();
    bool mLoaded = false;
};
