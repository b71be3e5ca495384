#pragma once
// The SDK's dialog base: the engine's show/close machine (engine/ui/DialogMachine.h) with four
// states and no animation. A show and a close complete within the call; the object is switched
// on after the before-show hooks. A closed dialog is switched off, not destroyed.
#include <string>
#include <typeinfo>

#include "engine/ui/DialogMachine.h"

namespace KelvaraSDK {

class UIDialog : public engine::DialogMachine {
public:
    enum ReadyState : int { IDLE = 0, READY = 1, WILL_CLOSE = 2, HIDDEN = 3 };

    UIDialog() : DialogMachine({.switchOnBeforeShowHooks = false, .clipPhases = false}) {}

    // A copy of "Prefabs/" + name (T's simple name when empty) under parent, and its T; null
    // when the template is missing or carries no T.
    template <class T>
    static T* Create(engine::Transform* parent, const std::string& name = "") {
        RegisterTypes();
        return DialogMachine::Create<T>(parent, name.empty() ? SimpleTypeName(typeid(T)) : name);
    }
    // The SDK's dialog classes under the names their templates give ("KelvaraSDK.UIQuitWindow").
    static void RegisterTypes();

    void Show() { ChangeReadyState(READY, true); }
    void Close() { ChangeReadyState(WILL_CLOSE, true); }
    void ChangeReadyState(ReadyState st, bool isUpdate) { ChangePhase(ToPhase(st), isUpdate); }

    // Written without a step, it is carried out on the next frame while the object is active.
    ReadyState state = IDLE;

protected:
    Phase phase() const override { return ToPhase(state); }
    void setPhase(Phase p) override;

private:
    static Phase ToPhase(ReadyState st);
};

}  // namespace KelvaraSDK
