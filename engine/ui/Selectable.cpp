/*
 * Pointer events and setters change a few flags, and ApplyLook turns these into one look number (0
 * normal, 1 pressed, 2 disabled) that it shows through the chosen transition. Button and Toggle
 * act on the click, not on the press, and test again there whether the control may be used. A
 * toggle in a group passes its changes through Set, which asks the group to switch the others off;
 * the group does so by calling Set on them in turn.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A target set beforehand is kept; otherwise a Graphic on the same object is used, and with none
// the target stays null.
void Selectable::Awake() {
    if (!mTarget.get())
        if (auto* g = gameObject()->GetComponent<Graphic>()) mTarget = Handle<Graphic>(g);
}

void Selectable::setInteractable(bool on) {
    mInteractable = on;
    // Drops a press in progress, so that switching the control on again shows normal, not pressed.
    if (!on) mPressed = false;
    ApplyLook();
}

bool Selectable::IsInteractable() const {
    return mInteractable && GroupsAllowInteraction(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable() || !GatesTakePresses(gameObject())) return;
    mPressed = true;
    ApplyLook();
}

// No check for interactable here: a control disabled while held must still lose its pressed state
// on release.
void Selectable::OnPointerUp(PointerEventData&) {
    mPressed = false;
    ApplyLook();
}

void Selectable::OnDisable() {
    mPressed = false;
    // -1 means no look shown yet, so the Animation case sees a change at the next ApplyLook and
    // sets its trigger again.
    mLastLook = -1;
}

void Selectable::ApplyLook() {
    // Disabled wins over pressed: a held control whose canvas group turns interaction off gets 2,
    // not 1.
    const int look = !IsInteractable() ? 2 : mPressed ? 1 : 0;
    Graphic* g = mTarget.get();
    switch (transition) {
        case Transition::ColorTint:
            if (g) g->setTint(look == 2 ? disabledColor : look == 1 ? pressedColor : normalColor);
            break;
        case Transition::SpriteSwap:
            if (auto* img = dynamic_cast<Image*>(g)) {
                // Going from pressed (1) to disabled (2) saves nothing, since the image may then
                // carry pressedSprite, which must not become the normal one.
                if (mLastLook <= 0 && look != 0) mNormalSprite = img->sprite();
                const auto& want = look == 2 ? disabledSprite : look == 1 ? pressedSprite : mNormalSprite;
                if (look == 0) {
                    if (mLastLook > 0) img->setSprite(mNormalSprite);
                } else if (want) {
                    img->setSprite(want);
                }
            }
            break;
        case Transition::Animation:
            if (look != mLastLook)
                if (auto* anim = gameObject()->GetComponent<Animator>(); anim && anim->hasController()) {
                    // Clears all three first, so that only the trigger of the newest look is left
                    // set.
                    anim->ResetTrigger(normalTrigger);
                    anim->ResetTrigger(pressedTrigger);
                    anim->ResetTrigger(disabledTrigger);
                    anim->SetTrigger(look == 2   ? disabledTrigger
                                     : look == 1 ? pressedTrigger
                                                 : normalTrigger);
                }
            break;
        case Transition::None:
            break;
    }
    // Stored last, because the cases above compare the new look with the previous one.
    mLastLook = look;
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable() || !GatesTakePresses(gameObject())) return;
    onClick.Raise();
}

void Toggle::setGraphic(Graphic* g) {
    mGraphic = Handle<Graphic>(g);
    ShowGraphic();
}

// Leaves the old group before joining the new one, so the toggle is listed in one group at a time.
// Joining while on switches off the others there; null just leaves.
void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = mGroup.get()) old->Unregister(this);
    mGroup = Handle<ToggleGroup>(group);
    if (group) {
        group->Register(this);
        if (mIsOn) group->NotifyOn(this, true);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = mGroup.get()) g->Unregister(this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable() || !GatesTakePresses(gameObject())) return;
    setIsOn(!mIsOn);
}

// Setting the same value again does nothing and raises no event. The new state is stored before
// anyone is told: when B goes on while A is on, B is already on as A raises false, and B raises
// true after that.
void Toggle::Set(bool on, bool notify) {
    if (on == mIsOn) return;
    ToggleGroup* g = mGroup.get();
    // The last toggle on in a group that must keep one stays on.
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        const auto active = g->ActiveToggles();
        if (active.size() == 1 && active.front() == this) return;
    }
    mIsOn = on;
    ShowGraphic();
    if (on && g) g->NotifyOn(this, notify);
    if (notify) onValueChanged.Raise(mIsOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = mGraphic.get()) g->gameObject()->SetActive(mIsOn);
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

// Returns a separate list, so callers can loop over it while Set runs listeners. Handles whose
// toggle is gone are skipped.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& h : mToggles)
        if (Toggle* t = h.get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool keep = allowSwitchOff;
    // Without this the last toggle still on would refuse to go off in Set. The group's own setting
    // is put back after the loop.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* t) {
    for (const auto& h : mToggles)
        if (h.get() == t) return;
    mToggles.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Also sweeps out handles whose toggle no longer exists.
    std::erase_if(mToggles, [t](const Handle<Toggle>& h) { return !h.get() || h.get() == t; });
}

// Cannot loop back into itself through Set, which calls NotifyOn only when a toggle goes on, while
// here they go off.
void ToggleGroup::NotifyOn(Toggle* on, bool notify) {
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles())
        if (t != on) t->Set(false, notify);
    allowSwitchOff = keep;
}

}  // namespace engine
