#pragma once
// The plain quit window: leave the game (sent to the back) or stay. Its template names the
// two buttons "btnExit" and "btnClose"; the back key presses "btnClose".
#include "sdk/dialogs/UIDialog.h"

namespace KelvaraSDK {

class UIQuitWindow : public UIDialog {
public:
    // Closes the window, then sends the app to the back (nothing happens off Android).
    void Exit();

protected:
    void Awake() override;
};

}  // namespace KelvaraSDK
