/*
 * Steps a dialog through showing, closing and hiding by switching on the phase that its subclass
 * stores, calling hooks and callbacks on the way. Update runs a step per frame until the phase is
 * IDLE. A step either chains into the next one through ChangePhase or leaves it to a later frame.
 * The code also copies dialog templates and gives the back key to the active dialog whose show
 * finished last.
 */
#include "engine/ui/DialogMachine.h"

#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Singleton.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

GameObject* DialogMachine::CreateFromTemplate(Transform* parent, const std::string& name) {
    GameObject* copy = Template::Instantiate("Prefabs/" + name, parent ? parent->gameObject() : nullptr);
    if (!copy) return nullptr;
    copy->transform()->setLocalPosition({});
    copy->transform()->setLocalScale(Vec3::One());
    if (auto* rect = copy->GetComponent<RectTransform>()) rect->setSizeDelta({0, 0});
    return copy;
}

// Without a dot, rfind gives npos and npos + 1 wraps to 0, so the whole name comes back.
std::string DialogMachine::SimpleTypeName(const std::type_info& type) {
    const std::string dotted = DottedTypeName(type);
    return dotted.substr(dotted.rfind('.') + 1);
}

// The phase is stored before the step because UpdateState switches on it. With isUpdate the steps
// nest: a clip kit whose open clip doesn't play goes from READY through OPEN_ANIM_START and
// OPEN_ANIM_COMPLETE to IDLE within one call.
void DialogMachine::ChangePhase(Phase p, bool isUpdate) {
    OnPhaseAsked(p);
    if (p == phase()) return;
    setPhase(p);
    if (isUpdate) UpdateState();
}

namespace {
// Shared by all dialogs, so a larger number means a later show; 0 is left for one that has not
// finished a show.
uint64_t sShows = 0;
}

// IDLE is set before the hooks, so a hook that starts another phase does not have it overwritten
// here.
void DialogMachine::FinishShow() {
    mShownAt = ++sShows;
    ChangePhase(IDLE, false);
    AfterShow();
    if (afterShowCallback) afterShowCallback();
}

void DialogMachine::FinishClose() {
    ChangePhase(HIDDEN, true);  // switched off, and idle
    AfterClose();
    if (afterCloseCallback) afterCloseCallback();
}

void DialogMachine::UpdateState() {
    switch (phase()) {
        case READY:
            if (mKit.switchOnBeforeShowHooks) gameObject()->SetActive(true);
            if (beforeShowCallback) beforeShowCallback();
            BeforeShow();
            if (!mKit.switchOnBeforeShowHooks) gameObject()->SetActive(true);
            if (mKit.clipPhases)
                ChangePhase(OPEN_ANIM_START, true);
            else
                FinishShow();
            break;
        case OPEN_ANIM_START:
            if (PlayOpenClip())
                ChangePhase(OPEN_ANIM_PLAYING, false);
            else
                ChangePhase(OPEN_ANIM_COMPLETE, true);
            break;
        // The start step enters this phase without stepping it, so Update polls the clip, once per
        // frame, until it stops.
        case OPEN_ANIM_PLAYING:
            if (!OpenClipPlaying()) ChangePhase(OPEN_ANIM_COMPLETE, true);
            break;
        case OPEN_ANIM_COMPLETE:
            FinishShow();
            break;
        case WILL_CLOSE:
            if (beforeCloseCallback) beforeCloseCallback();
            BeforeClose();
            if (mKit.clipPhases)
                ChangePhase(CLOSE_ANIM_START, false);  // its step runs in the next frame
            else
                FinishClose();
            break;
        case CLOSE_ANIM_START:
            if (PlayCloseClip())
                ChangePhase(CLOSE_ANIM_PLAYING, false);
            else
                ChangePhase(CLOSE_ANIM_COMPLETE, true);
            break;
        case CLOSE_ANIM_PLAYING:
            if (!CloseClipPlaying()) ChangePhase(CLOSE_ANIM_COMPLETE, true);
            break;
        case CLOSE_ANIM_COMPLETE:
            FinishClose();
            break;
        case HIDDEN:
            gameObject()->SetActive(false);
            ChangePhase(IDLE, false);
            break;
        case IDLE:
            break;
    }
}

void DialogMachine::Update() {
    if (phase() != IDLE) UpdateState();
}

bool DialogMachine::GetDialogActiveSelf() const {
    return gameObject()->activeSelf();
}

void DialogMachine::SetBackButton(Button* button) {
    mBackButton = button;
}

// Only the latest show counts: of two active takers numbered 3 and 5, the one with 5 gets the key.
// If it is between phases, the key is used up without a press, so it can't reach a dialog below.
bool DialogMachine::Back() {
    DialogMachine* top = nullptr;
    for (DialogMachine* d : Scene::Current().FindComponents<DialogMachine>())
        if (d->takesBackKey && d->isActiveAndEnabled() && (!top || d->mShownAt > top->mShownAt)) top = d;
    if (!top) return false;
    if (top->phase() != IDLE) return true;
    if (Button* button = top->mBackButton.get()) button->Press();
    return true;
}

}  // namespace engine
