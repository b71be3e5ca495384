/*
 * Keeps the typed text and focus of an entry field and mirrors both into a Text and a placeholder.
 * A click or selection sets focus, Update then edits a copy of the text and passes it to setText,
 * and Return or deselection ends the edit.
 */
#include "engine/ui/InputField.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Drops the last UTF-8 character.
void PopCharacter(std::string& s) {
    // Pops continuation bytes (10xxxxxx) until a lead or ASCII byte has gone: for C3 A9 both bytes
    // go. Empty text is left alone.
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

void InputField::setText(std::string t) {
    // Update calls this on each focused frame, so unchanged text must not raise the event.
    if (t == mText) return;
    mText = std::move(t);
    Refresh();
    onValueChanged.Raise(mText);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    EventSystem::SetSelected(gameObject());
    mFocused = true;
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!mFocused) return;
    // Cleared before the selection changes, so a nested OnDeselect returns at once and onEndEdit
    // is raised once.
    mFocused = false;
    if (EventSystem::currentSelected() == gameObject()) EventSystem::SetSelected(nullptr);
    Refresh();
    onEndEdit.Raise(mText);
}

bool InputField::AnyFocused() {
    GameObject* selected = EventSystem::currentSelected();
    auto* field = selected ? selected->GetComponent<InputField>() : nullptr;
    return field && field->mFocused && selected->activeInHierarchy();
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}
void InputField::OnSelect() {
    mFocused = true;
    Refresh();
}
void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::Update() {
    if (!mFocused) return;
    std::string edited = mText;
    for (char c : Input::inputString()) {
        if (c == '\n' || c == '\r') continue;
        if (characterLimit > 0 && CharacterCount(edited) >= static_cast<size_t>(characterLimit) &&
            (static_cast<unsigned char>(c) & 0xC0) != 0x80)
            continue;
        edited.push_back(c);
    }
    if (Input::GetKeyDown(Key::Backspace)) PopCharacter(edited);
    setText(edited);
    // Comes after setText so that onEndEdit carries this frame's typing.
    if (Input::GetKeyDown(Key::Return)) DeactivateInputField();
}

void InputField::Refresh() {
    // The caret exists only in the displayed string, never in mText.
    if (Text* t = mTextComponent.get()) t->setText(mText + (mFocused ? "|" : ""));
    if (Graphic* p = mPlaceholder.get()) p->setEnabled(mText.empty() && !mFocused);
}

}  // namespace engine
