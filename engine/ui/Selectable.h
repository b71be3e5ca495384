#pragma once
// Controls the pointer presses: buttons (click listeners) and toggles (on/off, alone or
// in a group). A control shows its normal, pressed and disabled look by tinting its
// graphic, swapping its sprite, or setting its animator's triggers.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap, Animation };

    bool interactable() const { return mInteractable; }
    void setInteractable(bool on);
    // Interactable and no canvas group above turns interaction off.
    bool IsInteractable() const;
    bool isPressed() const { return mPressed; }

    Graphic* targetGraphic() const { return mTarget.get(); }
    void setTargetGraphic(Graphic* g) {
        mTarget = Handle<Graphic>(g);
        ApplyLook();
    }

    Transition transition = Transition::ColorTint;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> disabledSprite;
    std::string normalTrigger = "Normal";
    std::string pressedTrigger = "Pressed";
    std::string disabledTrigger = "Disabled";

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override { ApplyLook(); }
    void OnDisable() override;
    void ApplyLook();

private:
    bool mInteractable = true;
    bool mPressed = false;
    Handle<Graphic> mTarget;
    std::shared_ptr<Sprite> mNormalSprite;
    int mLastLook = -1;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    const char* TypeName() const override { return "Button"; }
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // Clicks from code (developer tools); does nothing when not interactable.
    void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    const char* TypeName() const override { return "Toggle"; }
    bool isOn() const { return mIsOn; }
    void setIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    // The checkmark: shown while on.
    Graphic* graphic() const { return mGraphic.get(); }
    void setGraphic(Graphic* g);
    ToggleGroup* group() const { return mGroup.get(); }
    void setGroup(ToggleGroup* group);
    Event<bool> onValueChanged;
    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool mIsOn = false;
    Handle<Graphic> mGraphic;
    Handle<ToggleGroup> mGroup;
};

// At most one toggle of the group is on; with allowSwitchOff off, exactly one stays on.
class ToggleGroup : public Component {
public:
    const char* TypeName() const override { return "ToggleGroup"; }
    bool allowSwitchOff = false;
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyOn(Toggle* t, bool notify);
    std::vector<Handle<Toggle>> mToggles;
};

}  // namespace engine
