/*
 * Gives the dialogs over a deal their shared parts: the test that a deal may be acted on, the
 * opening with its widened dim, and button binding that tolerates null.
 */
#include "screens/game/GamePopupWnd.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "solitaire/GamePlayControl.h"

bool GamePopupWnd::DealOnTable() {
    auto* ctrl = SolitaireReefholm::GamePlayControl::instance;
    return ctrl && ctrl->IsSettled() && !ctrl->isWin;
}

// Stretches the first child only when it is named TouchMask, and skips the clip when the animator
// lacks it.
void GamePopupWnd::PlayOpen() {
    // The dim behind the dialog covers a wide window's sides too.
    if (engine::GameObject* mask = gameObject()->childCount() ? gameObject()->child(0) : nullptr)
        if (auto* rt = mask->GetComponent<engine::RectTransform>(); rt && mask->name() == "TouchMask")
            rt->setFillsWindow(true);
    if (AnimatorHasState(OPEN_ANIM_NAME)) AnimatorPlay(OPEN_ANIM_NAME);
}

void GamePopupWnd::Bind(engine::Button* button, std::function<void()> press) {
    if (button) button->onClick.AddListener(std::move(press));
}
