#pragma once
// The show/close machine every dialog kit stands on (the game's UIDialog in framework/, the ad
// SDK's in sdk/dialogs/), and the factory that makes a dialog from "Prefabs/" plus its name.
// A kit keeps its own numbering of the states and says how it runs a show: whether the object
// is switched on before or after the before-show hooks, and whether a show and a close pass
// through clip phases (waiting for an open or close clip, and a close starting its clip one
// frame later) or complete within the call.
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {

class Button;
class Transform;

class DialogMachine : public Component {
public:
    // The machine's steps; a kit maps its own state numbers onto these.
    enum Phase : int {
        IDLE = 0,
        READY = 1,
        OPEN_ANIM_START = 2,
        OPEN_ANIM_PLAYING = 3,
        OPEN_ANIM_COMPLETE = 4,
        WILL_CLOSE = 5,
        CLOSE_ANIM_START = 6,
        CLOSE_ANIM_PLAYING = 7,
        CLOSE_ANIM_COMPLETE = 8,
        HIDDEN = 9,
    };
    struct Kit {
        bool switchOnBeforeShowHooks = true;
        bool clipPhases = true;
    };
    using Callback = std::function<void()>;

    // A copy of the template "Prefabs/" + name under parent (top level when null), at the
    // parent's origin, unscaled, with a size delta of zero, and its T; null when the template
    // is missing or carries no T. The machine stays idle: showing is the caller's next step.
    template <class T>
    static T* Create(Transform* parent, const std::string& name) {
        GameObject* copy = CreateFromTemplate(parent, name);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    static GameObject* CreateFromTemplate(Transform* parent, const std::string& name);
    // "UIQuitWindow" for KelvaraSDK::UIQuitWindow: the default template name of a dialog type.
    static std::string SimpleTypeName(const std::type_info& type);

    // One step of the machine.
    void UpdateState();
    // The dialog's own switch, whatever its parents say.
    bool GetDialogActiveSelf() const;

    // The back key (Escape), once per press, before the game's windows see it: the open dialog
    // shown last among those that take it presses its back button, the very one a player would,
    // or swallows the key without one; a dialog still closing keeps it. Answers whether one took it.
    static bool Back();
    // Whether this dialog holds the back key while it is open (a kit's choice).
    bool takesBackKey = false;
    void SetBackButton(Button* button);

    Callback beforeShowCallback, afterShowCallback, beforeCloseCallback, afterCloseCallback;

protected:
    explicit DialogMachine(Kit kit) : mKit(kit) {}

    virtual Phase phase() const = 0;
    virtual void setPhase(Phase p) = 0;
    // Asked for p (the kit may log it); no effect when already there, else set and, with
    // isUpdate, stepped at once.
    void ChangePhase(Phase p, bool isUpdate);
    virtual void OnPhaseAsked(Phase /*p*/) {}

    virtual void BeforeShow() {}
    virtual void AfterShow() {}
    virtual void BeforeClose() {}
    virtual void AfterClose() {}
    // A kit with clip phases starts its clips here; false when none plays (the step goes on).
    virtual bool PlayOpenClip() { return false; }
    virtual bool PlayCloseClip() { return false; }
    virtual bool OpenClipPlaying() const { return false; }
    virtual bool CloseClipPlaying() const { return false; }

    // Steps the machine once per frame while the object is active and a step is pending.
    void Update() override;

private:
    void FinishShow();
    void FinishClose();

    Kit mKit;
    Handle<Button> mBackButton;
    uint64_t mShownAt = 0;  // the order of the last show, for the back key
};

}  // namespace engine
