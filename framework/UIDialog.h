/*
 * Turns clicks and scene data into UI steps that run in order. UIActiveButton, UIStatusController
 * and UIActionQueue translate their own fields into UIAction objects and give them to the one
 * UIActionManager, which plays the front step and polls it in LateUpdate. A dialog step waits on
 * UIDialog::state, the phase that the shared dialog machine writes through setPhase. Targets are
 * held as handles, so a step whose object has been destroyed is passed over instead of blocking
 * the rest.
 */
#pragma once
// A small kit for scene-built UI: dialogs with their own open and close animations, a
// floating dialog that closes on the back key, and a queue of UI steps run one at a
// time (open, close, play, stop, switch a status, wait). Buttons, status switches,
// configured step lists and animation events fill the queue.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Task.h"
#include "engine/ui/DialogMachine.h"
#include "engine/ui/EventSystem.h"
#include "framework/Singleton.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace KelvaraGame {

// The game's dialogs: the shared show/close machine (engine/ui/DialogMachine.h) with open and
// close clips on the dialog's animator, switched on before the before-show hooks.
class UIDialog : public engine::DialogMachine {
public:
    using ReadyState = engine::DialogMachine::Phase;
    using Callback = engine::DialogMachine::Callback;
    // Used both to start a clip and to ask whether it is playing, so the animator's states must
    // carry exactly these names.
    static constexpr const char* OPEN_ANIM_NAME = "Open";
    static constexpr const char* CLOSE_ANIM_NAME = "Close";
    static const char* StateName(ReadyState st);

    UIDialog() : DialogMachine({.switchOnBeforeShowHooks = true, .clipPhases = true}) {}

    // A copy of "Prefabs/" + prefabName (T's name when empty) under parent, and its T.
    template <class T>
    static T* Create(engine::Transform* parent, const std::string& prefabName = "") {
        return DialogMachine::Create<T>(parent, prefabName.empty() ? SimpleTypeName(typeid(T)) : prefabName);
    }

    void Show(bool playAnim);
    void Close(bool playAnim);
    virtual void ShowWnd() { Show(true); }
    virtual void ShowWnd(const std::vector<std::any>& /*wndParams*/) { Show(true); }
    void ChangeReadyState(ReadyState st, bool isUpdate) { ChangePhase(st, isUpdate); }
    bool PlayOpenAnimation();
    bool PlayCloseAnimation();
    void PlayAnim(const std::string& st);
    void SetAnimTrigger(const std::string& tg);

    engine::Handle<engine::Animator> anim;
    // Stores the machine's phase, reached through phase() and setPhase(); UIAction::CheckComplete
    // reads it to learn when a dialog step is over.
    ReadyState state = IDLE;
    bool isPlayAnim = true;

protected:
    Phase phase() const override { return state; }
    void setPhase(Phase p) override { state = p; }
    void OnPhaseAsked(Phase p) override;
    bool PlayOpenClip() override { return PlayOpenAnimation(); }
    bool PlayCloseClip() override { return PlayCloseAnimation(); }
    bool OpenClipPlaying() const override { return Playing(OPEN_ANIM_NAME); }
    bool CloseClipPlaying() const override { return Playing(CLOSE_ANIM_NAME); }

private:
    // The animator's current state on layer 0 is name and has not played through once.
    bool Playing(const char* name) const;
};

// A dialog that closes on the back key and announces itself on the game's bus.
class UIFloatDialog : public UIDialog {
public:
    bool escape = true;
    // One-shot: false suppresses the next show or hide message, after which it is true again.
    bool dialogMsg = true;

protected:
    void BeforeShow() override;
    void AfterClose() override;
    void Update() override;
};

class UIStatusController;

// One step of the queue: type decides which target counts and how arg is read, and the other
// fields are ignored.
class UIAction {
public:
    enum ActionType : int {
        DIALOG_OPEN = 0,
        DIALOG_CLOSE = 1,
        ANIMATOR_PLAY = 2,
        ANIMATOR_STOP = 3,
        STATUS_CHANGE = 4,
        WAIT_FOR_SECONDS = 5,
    };
    // Informative: CheckComplete judges by the target or the clock, not by this value.
    enum ActionStatus : int { ACTION_IDLE = 0, ACTION_PLAYING = 1 };

    void Play(bool anim);
    bool CheckComplete();
    void ChangeStatus(ActionStatus st) { status = st; }
    void SetActionObject(UIDialog* d, ActionType t);
    void SetActionObject(engine::Animator* a, ActionType t, const std::string& stateName);
    void SetActionObject(UIStatusController* c, ActionType t, int st);
    void SetActionObject(ActionType t, float seconds);

    ActionType type = DIALOG_OPEN;
    ActionStatus status = ACTION_IDLE;
    engine::Handle<UIDialog> dialog;
    engine::Handle<engine::Animator> animator;
    engine::Handle<UIStatusController> stController;
    // State name for ANIMATOR_PLAY, status number for STATUS_CHANGE, seconds for WAIT_FOR_SECONDS;
    // dialog steps do not read it.
    std::string arg;
    float startTime = 0;
};

// Runs one queue for the whole game, so steps from different buttons and lists line up behind one
// another in the order they were appended.
class UIActionManager : public Singleton<UIActionManager> {
public:
    enum ReadyState : int {
        ACTION_START = 0,
        ACTION_PLAYING = 1,
        ACTION_COMPLETE = 2,
        QUEUE_FINISHED = 3,
        // The one state in which RunQueue starts anything; it is the last value, not 0, so the
        // field needs its initialiser.
        IDLE = 4
    };
    struct QueueItem {
        std::shared_ptr<UIAction> action;
        bool playAnim = true;
    };

    UIActionManager& AppendQueue(UIDialog* dialog, UIAction::ActionType at, bool anim);
    UIActionManager& AppendQueue(std::shared_ptr<UIAction> action, bool anim);
    UIActionManager& AppendQueue(engine::Animator* animator, UIAction::ActionType at,
                                 const std::string& statusName);
    UIActionManager& AppendQueue(UIStatusController* stController, UIAction::ActionType at, int st);
    UIActionManager& AppendQueue(UIAction::ActionType at, float st);
    UIActionManager& RunQueue();
    void RemoveQueue(const std::shared_ptr<UIAction>& action);
    // Still true while the completion handler runs, as the state is QUEUE_FINISHED then.
    bool IsQueueRunning() const { return state != IDLE; }
    // Holds one handler, so a second call replaces the first. ResetQueue drops it at the end of
    // the run; set it again for each run.
    void OnQueueComplete(std::function<void()> handler) { onQueueComplete = std::move(handler); }
    void ResetQueue();
    engine::Task<bool> Init() override { co_return true; }

    // The front entry is the running step and stays here until it completes.
    std::vector<QueueItem> queue;
    std::function<void()> onQueueComplete;
    std::shared_ptr<UIAction> currentQueueItem;
    ReadyState state = IDLE;

protected:
    void Awake() override { ResetQueue(); }
    void LateUpdate() override;
};

struct UIStatusConfig {
    std::vector<engine::Handle<engine::GameObject>> objShow, objHide;
    engine::Handle<UIDialog> from, loading, to;
    // Given to the status controller on the to dialog, not to the one that was clicked.
    int status = 0;
};

class UIStatusController : public engine::Component, public engine::IPointerClickHandler {
public:
    void SetStatus(int st);
    void SetIndexText(int i);
    void OnPointerClick(engine::PointerEventData& e) override;
    int currentStatus() const { return mCurrentStatus; }

    bool interactable = true;
    engine::Handle<engine::GameObject> uiIndex;
    std::vector<UIStatusConfig> statusConfigs;

private:
    // Starts as 0 without applying it: no object is shown or hidden until SetStatus is called.
    int mCurrentStatus = 0;
};

struct UIActionConfig {
    UIAction::ActionType type = UIAction::DIALOG_OPEN;
    engine::Handle<UIDialog> dialog;
    engine::Handle<engine::Animator> animator;
    engine::Handle<UIStatusController> stController;
    std::string arg;
};

class UIActionQueue : public engine::Component {
public:
    void Play();
    std::vector<UIActionConfig> actions;
};

class UIActiveButton : public engine::Component, public engine::IPointerClickHandler {
public:
    void Press();
    void OnPointerClick(engine::PointerEventData& e) override;

    std::vector<engine::Handle<UIDialog>> from, to;
    // Opened and closed again between from and to; when empty, both steps are left out.
    engine::Handle<UIDialog> loading;
    bool interactable = true;
    std::function<void()> onClick;
};

class UIAnimationHelper : public engine::Component {
public:
    void PlaySoundEffect(const std::string& fileName);
    void PlayActionQueue(int index);
    void SwitchAnimatorState(const std::string& stateName);
    void SendMessage(const std::string& msg);

    // Indexed by PlayActionQueue; an index out of range or an empty handle does nothing.
    std::vector<engine::Handle<UIActionQueue>> actions;
};

class UIListManager : public engine::Component {
public:
    void CreateItems();

    engine::Transform* uiListParent = nullptr;
    std::vector<int> statusConfig;
    std::string itemPrefab;  // template path of one item

protected:
    void Start() override { CreateItems(); }
};

class VerticalScrollControl : public engine::Component {
public:
    void SetItemsVisible(engine::Vec2 pos);
    // Visible rows for a viewport height: the whole part of height / (item + spacing), plus 2.
    static int VisibleRows(float viewportHeight, float itemHeight, float spacing);

    bool addVisibleListener = false;
    engine::ScrollRect* mScrollRect = nullptr;
    engine::RectTransform* viewPort = nullptr;
    // Computed in Start when a viewPort is set; VisibilityPass multiplies it by item height plus
    // spacing to get its lower bound.
    int canShowVerticalItemNum = 0;
    engine::RectTransform* itemsParent = nullptr;
    float verticalItemHeight = 0;
    float VerticalItemSpacing = 0;

protected:
    void Start() override;

private:
    engine::Task<> VisibilityPass();
    // Kept so that the next scroll event can stop a pass still spread over several frames.
    engine::Task<> mPass;
    uint64_t mScrollListener = 0;
};

}  // namespace KelvaraGame

// Adds nothing to Singleton: its Init is the base's, which just returns true.
class UIDialogManager : public Singleton<UIDialogManager> {};
