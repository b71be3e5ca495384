#pragma once
// The consent question a first start puts over the game, answered as a player answers it:
// a press on one of its buttons through the pointer.
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "sdk/dialogs/UIGDPRConfirmDialog.h"

namespace consent {

// The consent question on screen now; null when none is open.
inline KelvaraSDK::UIGDPRConfirmDialog* Open() {
    auto* dialog = engine::Scene::Current().FindComponent<KelvaraSDK::UIGDPRConfirmDialog>();
    return dialog && dialog->GetDialogActiveSelf() ? dialog : nullptr;
}

// Presses agree or disagree on the open question and steps the frames its answer takes; false
// when no question was open or the press did not close it.
inline bool Answer(bool agree = true) {
    KelvaraSDK::UIGDPRConfirmDialog* dialog = Open();
    if (!dialog) return false;
    engine::GameObject* button =
        dialog->gameObject()->FindChild(agree ? "Panel/Items/btnAgree" : "Panel/Items/btnDisagree");
    auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !button->activeInHierarchy()) return false;
    engine::Vec3 c[4];
    rect->GetWorldCorners(c);
    engine::Input::ClickAtCanvas({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    engine::Engine::Get().StepFrames(2);
    return Open() == nullptr;
}

}  // namespace consent
