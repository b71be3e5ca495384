/*
 * Looks up parts by path and acts on them. Binding and text setting both go through the FindPart
 * template, so they quietly do nothing when the object or its component is missing; only a missing
 * object is logged here.
 */
#include "screens/game/WndChildren.h"

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/WndBase.h"

namespace GameScreens {

engine::GameObject* FindPart(engine::GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    engine::GameObject* go = root->FindChild(path);
    if (!go) engine::Log::Error("UI: " + root->name() + " has no part \"" + std::string(path) + "\"");
    return go;
}

engine::Button* BindButton(engine::GameObject* root, std::string_view path, std::function<void()> press) {
    auto* button = FindPart<engine::Button>(root, path);
    if (button) button->onClick.AddListener(std::move(press));
    return button;
}

void SetPartText(engine::GameObject* root, std::string_view path, const std::string& text) {
    if (auto* t = FindPart<engine::Text>(root, path)) t->setText(text);
}

void PlayOpenClip(WndBase& wnd) {
    // The state is checked before playing, so a window without an animator or without this clip is
    // left as it is.
    if (engine::Animator* a = wnd.animator.get(); a && a->HasState(WndBase::OPEN_ANIM_NAME))
        a->Play(WndBase::OPEN_ANIM_NAME);
}

}  // namespace GameScreens
