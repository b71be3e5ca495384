/*
 * Wires the quit window's two buttons when it wakes. The template may lack either one: a missing
 * button simply gets no listener, and without the close button no back button is set. Exit closes
 * the window before it calls the SDK.
 */
#include "sdk/dialogs/UIQuitWindow.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "sdk/core/AdSdk.h"

namespace KelvaraSDK {

namespace {
engine::Button* ButtonAt(engine::GameObject* root, const char* path) {
    engine::GameObject* go = root->FindChild(path);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}
}  // namespace

void UIQuitWindow::Awake() {
    takesBackKey = true;
    if (engine::Button* exit = ButtonAt(gameObject(), "Panel/Items/btnExit"))
        exit->onClick.AddListener([this] { Exit(); });
    if (engine::Button* close = ButtonAt(gameObject(), "Panel/Items/btnClose")) {
        close->onClick.AddListener([this] { Close(); });
        SetBackButton(close);
    }
}

void UIQuitWindow::Exit() {
    Close();
    AdSdk::SentToBack();
}

}  // namespace KelvaraSDK
