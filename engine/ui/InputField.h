#pragma once
// A one-line text entry (the developer panel's fields): a click gives it focus; typed
// text, Backspace and Return edit it; losing focus or Return ends the edit.
#include <string>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    const char* TypeName() const override { return "InputField"; }

    const std::string& text() const { return mText; }
    void setText(std::string t);
    Text* textComponent() const { return mTextComponent.get(); }
    void setTextComponent(Text* t) {
        mTextComponent = Handle<Text>(t);
        Refresh();
    }
    Graphic* placeholder() const { return mPlaceholder.get(); }
    void setPlaceholder(Graphic* g) {
        mPlaceholder = Handle<Graphic>(g);
        Refresh();
    }
    int characterLimit = 0;  // 0: none
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    bool isFocused() const { return mFocused; }
    // Whether a field takes the keys now: what is typed is text, not a shortcut.
    static bool AnyFocused();
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Start() override { Refresh(); }
    void Update() override;

private:
    void Refresh();
    std::string mText;
    Handle<Text> mTextComponent;
    Handle<Graphic> mPlaceholder;
    bool mFocused = false;
};

}  // namespace engine
