/*
 * Runs dialogs through their open and close clips and works off a queue of UI steps, one after
 * another. Clicks, configured step lists and animation events append actions to the shared
 * UIActionManager and call RunQueue, which starts the front one. LateUpdate polls it through
 * CheckComplete, erases it once done and calls RunQueue again until the queue is empty. Appending
 * alone starts nothing. The list and scroll helpers at the end work without the queue.
 */
#include "framework/UIDialog.h"

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/EventDefine.h"
#include "framework/Helper.h"
#include "framework/Messenger.h"

namespace KelvaraGame {

namespace {
bool AnimatorPlayingState(const engine::Animator* a, std::string_view name) {
    return a && a->GetCurrentAnimatorStateInfo(0).IsFirstPlayOf(name);
}
int ArgInt(const std::string& arg) {
    return Helper::ParseInt(arg).value_or(0);
}
// Text that cannot be read counts as 0 seconds: such a wait is over at its first check, because
// the elapsed time is already at least 0.
float ArgFloat(const std::string& arg) {
    return Helper::ParseFloat(arg).value_or(0);
}

// Before showing or closing: the animator waits for its clip, and without one nothing can play.
void HoldAnimator(UIDialog& d, bool playAnim) {
    if (engine::Animator* a = d.anim.get()) {
        a->setEnabled(false);
        d.isPlayAnim = playAnim;
    } else {
        d.isPlayAnim = false;
    }
}
}  // namespace

// The names are indexed by the phase's own value, so their order must follow the enum from IDLE to
// HIDDEN. A value outside that range gives an empty string instead of reading past the array.
const char* UIDialog::StateName(ReadyState st) {
    static const char* names[] = {"IDLE",
                                  "READY",
                                  "OPEN_ANIM_START",
                                  "OPEN_ANIM_PLAYING",
                                  "OPEN_ANIM_COMPLETE",
                                  "WILL_CLOSE",
                                  "CLOSE_ANIM_START",
                                  "CLOSE_ANIM_PLAYING",
                                  "CLOSE_ANIM_COMPLETE",
                                  "HIDDEN"};
    return st >= IDLE && st <= HIDDEN ? names[st] : "";
}

void UIDialog::Show(bool playAnim) {
    HoldAnimator(*this, playAnim);
    ChangeReadyState(READY, true);
}

void UIDialog::Close(bool playAnim) {
    HoldAnimator(*this, playAnim);
    ChangeReadyState(WILL_CLOSE, true);
}

void UIDialog::OnPhaseAsked(Phase p) {
    engine::Log::Info(gameObject()->name() + ":" + StateName(p));
}

bool UIDialog::Playing(const char* name) const {
    return AnimatorPlayingState(anim.get(), name);
}

// False tells the caller that no clip was started. The animator is enabled before Play because
// HoldAnimator switched it off.
bool UIDialog::PlayOpenAnimation() {
    engine::Animator* a = anim.get();
    if (!a || !isPlayAnim) return false;
    a->setEnabled(true);
    a->Play(OPEN_ANIM_NAME);
    return true;
}

bool UIDialog::PlayCloseAnimation() {
    engine::Animator* a = anim.get();
    if (!a || !isPlayAnim) return false;
    a->setEnabled(true);
    a->Play(CLOSE_ANIM_NAME);
    return true;
}

void UIDialog::PlayAnim(const std::string& st) {
    if (engine::Animator* a = anim.get()) a->Play(st);
}

void UIDialog::SetAnimTrigger(const std::string& tg) {
    if (engine::Animator* a = anim.get()) a->SetTrigger(tg);
}

// Clearing dialogMsg silences one message, as the flag is set again after each use. Cleared before
// Show, it holds back FLOAT_DIALOG_SHOW, while the later FLOAT_DIALOG_HIDE still goes out.
void UIFloatDialog::BeforeShow() {
    if (dialogMsg) Messenger::Broadcast(EventDefine::FLOAT_DIALOG_SHOW);
    dialogMsg = true;
}

void UIFloatDialog::AfterClose() {
    if (dialogMsg) Messenger::Broadcast(EventDefine::FLOAT_DIALOG_HIDE);
    dialogMsg = true;
}

void UIFloatDialog::Update() {
    if (escape && engine::Input::GetKeyDown(engine::Key::Escape)) Close(true);
    UIDialog::Update();
}

void UIAction::SetActionObject(UIDialog* d, ActionType t) {
    dialog = d;
    type = t;
}

void UIAction::SetActionObject(engine::Animator* a, ActionType t, const std::string& stateName) {
    animator = a;
    type = t;
    arg = stateName;
}

void UIAction::SetActionObject(UIStatusController* c, ActionType t, int st) {
    stController = c;
    type = t;
    arg = std::to_string(st);
}

void UIAction::SetActionObject(ActionType t, float seconds) {
    if (t != WAIT_FOR_SECONDS) return;
    type = t;
    arg = Helper::FloatText(seconds);
}

// Starts the step and returns at once; waiting is left to CheckComplete. A step whose target is
// gone does nothing, and CheckComplete then reports it done, so the queue moves on.
void UIAction::Play(bool playAnim) {
    switch (type) {
        case DIALOG_OPEN:
        case DIALOG_CLOSE:
            if (UIDialog* d = dialog.get()) {
                status = ACTION_PLAYING;
                if (type == DIALOG_OPEN)
                    d->Show(playAnim);
                else
                    d->Close(playAnim);
            } else {
                status = ACTION_IDLE;
            }
            break;
        case ANIMATOR_PLAY:
            if (engine::Animator* a = animator.get()) {
                status = ACTION_PLAYING;
                a->setEnabled(true);
                a->Play(arg);
            } else {
                status = ACTION_IDLE;
            }
            break;
        case ANIMATOR_STOP:
            status = ACTION_IDLE;
            if (engine::Animator* a = animator.get()) a->setEnabled(false);
            break;
        case STATUS_CHANGE:
            if (UIStatusController* c = stController.get()) {
                status = ACTION_PLAYING;
                c->SetStatus(ArgInt(arg));
            } else {
                status = ACTION_IDLE;
            }
            break;
        case WAIT_FOR_SECONDS:
            startTime = static_cast<float>(engine::Time::time());
            status = ACTION_PLAYING;
            break;
    }
}

bool UIAction::CheckComplete() {
    bool done = false;
    switch (type) {
        case DIALOG_OPEN:
        case DIALOG_CLOSE:
            // An open or a close is over when the dialog's phase is back at IDLE; a destroyed
            // dialog counts as done.
            done = !dialog || dialog->state == UIDialog::IDLE;
            break;
        case ANIMATOR_PLAY:
            // Done once the named state has played through, or when the animator is gone or in
            // another state.
            done = !AnimatorPlayingState(animator.get(), arg);
            break;
        case ANIMATOR_STOP:
            done = true;
            break;
        case STATUS_CHANGE:
            done = !stController || stController->currentStatus() == ArgInt(arg);
            break;
        case WAIT_FOR_SECONDS:
            // With startTime 10 and an arg of 1.5, a check at 11.4 gives 1.4 and waits; one at
            // 11.5 ends the step.
            done = static_cast<float>(engine::Time::time()) - startTime >= ArgFloat(arg);
            break;
        default:
            // A step of no known kind would hold the queue for ever; let it go.
            engine::Log::Warning("UIAction: unknown action type " + std::to_string(static_cast<int>(type)) +
                                 ", skipped");
            done = true;
            break;
    }
    if (done) status = ACTION_IDLE;
    return done;
}

// The append methods return the manager, so steps can be chained and the chain closed with
// RunQueue.
UIActionManager& UIActionManager::AppendQueue(UIDialog* dialog, UIAction::ActionType at, bool anim) {
    auto action = std::make_shared<UIAction>();
    action->SetActionObject(dialog, at);
    queue.push_back({action, anim});
    return *this;
}

UIActionManager& UIActionManager::AppendQueue(std::shared_ptr<UIAction> action, bool anim) {
    queue.push_back({std::move(action), anim});
    return *this;
}

UIActionManager& UIActionManager::AppendQueue(engine::Animator* animator, UIAction::ActionType at,
                                              const std::string& statusName) {
    auto action = std::make_shared<UIAction>();
    action->SetActionObject(animator, at, statusName);
    queue.push_back({action, true});
    return *this;
}

UIActionManager& UIActionManager::AppendQueue(UIStatusController* stController, UIAction::ActionType at,
                                              int st) {
    auto action = std::make_shared<UIAction>();
    action->SetActionObject(stController, at, st);
    queue.push_back({action, true});
    return *this;
}

UIActionManager& UIActionManager::AppendQueue(UIAction::ActionType at, float st) {
    if (at != UIAction::WAIT_FOR_SECONDS) return *this;
    auto action = std::make_shared<UIAction>();
    action->SetActionObject(at, st);
    queue.push_back({action, true});
    return *this;
}

// Starts the front step, or finishes the run when none is left. With a close and an open queued,
// it is called for the close, for the open, and once more with an empty queue.
UIActionManager& UIActionManager::RunQueue() {
    if (state != IDLE) return *this;
    if (!queue.empty()) {
        currentQueueItem = queue.front().action;
        // Any state but IDLE makes a nested RunQueue return, so a dialog hook that queues more
        // steps while Play runs cannot start the front step twice.
        state = ACTION_START;
        currentQueueItem->Play(queue.front().playAnim);
        state = ACTION_PLAYING;
        return *this;
    }
    state = QUEUE_FINISHED;
    if (onQueueComplete) {
        // Called through a copy, so a handler that sets or clears onQueueComplete does not destroy
        // the function it is running in. The state is QUEUE_FINISHED meanwhile, and ResetQueue
        // brings it back to IDLE.
        auto handler = onQueueComplete;
        handler();
        ResetQueue();
    } else {
        state = IDLE;
    }
    return *this;
}

void UIActionManager::RemoveQueue(const std::shared_ptr<UIAction>& action) {
    for (auto it = queue.begin(); it != queue.end(); ++it)
        if (it->action == action) {
            queue.erase(it);
            return;
        }
}

// Forgets the steps and the completion handler. What a step has already set going, such as an
// opening dialog, carries on.
void UIActionManager::ResetQueue() {
    queue.clear();
    onQueueComplete = nullptr;
    currentQueueItem = nullptr;
    state = IDLE;
}

void UIActionManager::LateUpdate() {
    if (queue.empty() || !currentQueueItem) return;
    if (state == ACTION_PLAYING && currentQueueItem->CheckComplete()) {
        state = ACTION_COMPLETE;
        state = IDLE;
        // Erased before RunQueue, which takes the front entry: otherwise the finished step would
        // start again.
        queue.erase(queue.begin());
        RunQueue();
    }
}

// An unknown status changes nothing, the current one included. Hiding comes second, so an object
// in both lists ends up hidden.
void UIStatusController::SetStatus(int st) {
    if (st < 0 || st >= static_cast<int>(statusConfigs.size())) return;
    for (auto& go : statusConfigs[st].objShow)
        if (go) go->SetActive(true);
    for (auto& go : statusConfigs[st].objHide)
        if (go) go->SetActive(false);
    mCurrentStatus = st;
}

void UIStatusController::SetIndexText(int i) {
    if (engine::GameObject* go = uiIndex.get())
        if (auto* text = go->GetComponentInChildren<engine::Text>(true)) text->setText(std::to_string(i));
}

// Builds one transition from the current status's config: close from, pass through loading, open
// to, then switch the status of the controller on the to dialog once it has opened.
void UIStatusController::OnPointerClick(engine::PointerEventData&) {
    if (!interactable || mCurrentStatus < 0 || mCurrentStatus >= static_cast<int>(statusConfigs.size()))
        return;
    const UIStatusConfig& config = statusConfigs[mCurrentStatus];
    auto* manager = UIActionManager::Instance();
    if (!manager) return;
    if (config.from) manager->AppendQueue(config.from.get(), UIAction::DIALOG_CLOSE, true);
    if (config.loading) {
        manager->AppendQueue(config.loading.get(), UIAction::DIALOG_OPEN, true);
        manager->AppendQueue(config.loading.get(), UIAction::DIALOG_CLOSE, true);
    }
    if (UIDialog* to = config.to.get()) {
        manager->AppendQueue(to, UIAction::DIALOG_OPEN, true);
        if (auto* next = to->gameObject()->GetComponent<UIStatusController>())
            manager->AppendQueue(next, UIAction::STATUS_CHANGE, config.status);
    }
    manager->RunQueue();
}

// Chooses the append overload by type, since the kinds of step read different target fields. An
// unknown type is left out.
void UIActionQueue::Play() {
    auto* manager = UIActionManager::Instance();
    if (!manager) return;
    for (const UIActionConfig& c : actions) {
        switch (c.type) {
            case UIAction::DIALOG_OPEN:
            case UIAction::DIALOG_CLOSE:
                manager->AppendQueue(c.dialog.get(), c.type, true);
                break;
            case UIAction::ANIMATOR_PLAY:
            case UIAction::ANIMATOR_STOP:
                manager->AppendQueue(c.animator.get(), c.type, c.arg);
                break;
            case UIAction::STATUS_CHANGE:
                manager->AppendQueue(c.stController.get(), c.type, ArgInt(c.arg));
                break;
            case UIAction::WAIT_FOR_SECONDS:
                manager->AppendQueue(c.type, ArgFloat(c.arg));
                break;
            default:
                break;
        }
    }
    manager->RunQueue();
}

void UIActiveButton::OnPointerClick(engine::PointerEventData&) {
    if (interactable && isActiveAndEnabled()) Press();
}

// onClick runs first, so steps it appends stand ahead of the button's own. The dialogs in from
// close one after another, not together.
void UIActiveButton::Press() {
    if (onClick) onClick();
    auto* manager = UIActionManager::Instance();
    if (!manager) return;
    bool queued = false;
    for (auto& d : from)
        if (d) {
            manager->AppendQueue(d.get(), UIAction::DIALOG_CLOSE, true);
            queued = true;
        }
    if (loading) {
        manager->AppendQueue(loading.get(), UIAction::DIALOG_OPEN, true);
        manager->AppendQueue(loading.get(), UIAction::DIALOG_CLOSE, true);
        queued = true;
    }
    for (auto& d : to)
        if (d) {
            manager->AppendQueue(d.get(), UIAction::DIALOG_OPEN, true);
            queued = true;
        }
    // Running an empty queue on an idle manager would count as a finished run and call its
    // completion handler.
    if (queued) manager->RunQueue();
}

void UIAnimationHelper::PlaySoundEffect(const std::string& fileName) {
    engine::Audio::Play(fileName);
}

void UIAnimationHelper::PlayActionQueue(int index) {
    if (index >= 0 && index < static_cast<int>(actions.size()))
        if (UIActionQueue* q = actions[index].get()) q->Play();
}

void UIAnimationHelper::SwitchAnimatorState(const std::string& stateName) {
    if (auto* a = gameObject()->GetComponent<engine::Animator>()) a->SetTrigger(stateName);
}

void UIAnimationHelper::SendMessage(const std::string& msg) {
    Messenger::Broadcast(msg);
}

// The list order gives the labels: {2, 0, 1} makes items labelled 1, 2, 3 with statuses 2, 0, 1.
// The first item that cannot be made ends the loop.
void UIListManager::CreateItems() {
    int position = 1;
    for (int status : statusConfig) {
        engine::GameObject* item =
            engine::Template::Instantiate(itemPrefab, uiListParent ? uiListParent->gameObject() : nullptr);
        if (!item) return;
        if (auto* controller = item->GetComponent<UIStatusController>()) {
            controller->SetStatus(status);
            controller->SetIndexText(position);
        }
        ++position;
    }
}

// A viewport of 500 with items of 90 and spacing 10 gives 500 / 100 = 5, plus 2 makes 7. Item
// height plus spacing must be above 0.
int VerticalScrollControl::VisibleRows(float viewportHeight, float itemHeight, float spacing) {
    return static_cast<int>(viewportHeight / (itemHeight + spacing)) + 2;
}

void VerticalScrollControl::Start() {
    if (mScrollRect) {
        mScrollRect->horizontal = false;
        if (addVisibleListener)
            mScrollRect->onValueChanged.AddListener([this](engine::Vec2 pos) { SetItemsVisible(pos); });
    }
    if (viewPort)
        canShowVerticalItemNum = VisibleRows(viewPort->size().y, verticalItemHeight, VerticalItemSpacing);
}

// Scrolling can call this again before a pass ends. The old pass is stopped first, so two passes
// do not switch the same items. The pass reads the positions itself, hence the unused argument.
void VerticalScrollControl::SetItemsVisible(engine::Vec2) {
    mPass.Stop();
    mPass = VisibilityPass();
    mPass.BindTo(this);
}

// Shows the first child of an item whose y, moved by the offset of itemsParent, lies strictly
// between minY and maxY. With height 90, spacing 10 and 7 rows the band is -655 to 45: an item at
// -200 is shown at offset 0 and hidden at offset 300, where y is 100. The item itself stays
// active.
engine::Task<> VerticalScrollControl::VisibilityPass() {
    if (!itemsParent) co_return;
    const float maxY = verticalItemHeight * 0.5f;
    const float minY = maxY - (verticalItemHeight + VerticalItemSpacing) * canShowVerticalItemNum;
    engine::GameObject* parent = itemsParent->gameObject();
    for (size_t i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* child = parent->child(i);
        auto* rect = child ? child->GetComponent<engine::RectTransform>() : nullptr;
        if (rect && child->childCount() > 0) {
            const float y = rect->anchoredPosition().y + itemsParent->anchoredPosition().y;
            child->child(0)->SetActive(minY < y && y < maxY);
        }
        if (i % 2 == 1) co_await engine::NextFrame();  // two items a frame
        parent = itemsParent ? itemsParent->gameObject() : nullptr;
        if (!parent) co_return;
    }
}

}  // namespace KelvaraGame
