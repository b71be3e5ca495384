/*
 * Drives dialogs and the shared action queue through simulated frames and checks which hooks ran,
 * in what order, and whether the object was active at the time. The local Dialog logs its hooks
 * into a list, and MakeDialog builds one that starts inactive, with or without open and close
 * clips. The tests then step time with Frames and compare the log, the state and the active flag,
 * so their frame counts depend on the clip lengths.
 */
#include "framework/EventDefine.h"
#include "framework/UIDialog.h"
#include "tests/framework/AnimatedTest.h"
#include "tests/framework/FrameworkTest.h"

using namespace KelvaraGame;

namespace {
class Dialog : public UIDialog {
public:
    std::vector<std::string> calls;

protected:
    void BeforeShow() override { calls.push_back("beforeShow"); }
    void AfterShow() override { calls.push_back("afterShow"); }
    void BeforeClose() override { calls.push_back("beforeClose"); }
    // Logs the active flag too, because the object has to be off before this hook runs; a plain
    // "afterClose" is the entry the tests expect.
    void AfterClose() override {
        calls.push_back(gameObject()->activeSelf() ? "afterClose(active)" : "afterClose");
    }
};
}  // namespace

class UIDialogTest : public FrameworkTest {
protected:
    Dialog* MakeDialog(const char* name, bool animated) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // Starts inactive, so an active object later proves that Show turned it on.
        go->SetActive(false);
        auto* d = go->AddComponent<Dialog>();
        if (animated) d->anim = AddAnimator(go, {{"Open", 0.25f}, {"Close", 0.25f}});
        return d;
    }
};

TEST_F(UIDialogTest, an_animated_dialog_opens_and_closes_through_its_clips) {
    Dialog* d = MakeDialog("Shop", true);
    d->Show(true);
    EXPECT_EQ(d->calls, std::vector<std::string>{"beforeShow"});
    EXPECT_TRUE(d->gameObject()->activeSelf());
    // Ten frames are about 0.17 s of the 0.25 s clip, so afterShow must not have run yet; twenty
    // are about 0.33 s, past its end.
    Frames(10);
    EXPECT_EQ(d->calls.size(), 1u);
    Frames(10);
    EXPECT_EQ(d->calls, (std::vector<std::string>{"beforeShow", "afterShow"}));
    EXPECT_EQ(d->state, UIDialog::IDLE);

    d->Close(true);
    EXPECT_EQ(d->calls.back(), "beforeClose");
    EXPECT_EQ(d->state, UIDialog::CLOSE_ANIM_START);
    Frames(1);
    EXPECT_EQ(d->anim->GetCurrentAnimatorStateInfo().name, "Close");
    Frames(20);
    EXPECT_EQ(d->calls.back(), "afterClose");  // already inactive
    EXPECT_FALSE(d->gameObject()->activeSelf());
}

TEST_F(UIDialogTest, without_an_animator_a_dialog_opens_within_the_call_and_closes_the_next_frame) {
    Dialog* d = MakeDialog("Plain", false);
    int afterClose = 0;
    d->afterCloseCallback = [&] { ++afterClose; };
    d->Show(true);
    EXPECT_EQ(d->calls, (std::vector<std::string>{"beforeShow", "afterShow"}));
    d->Close(true);
    EXPECT_TRUE(d->gameObject()->activeSelf());
    Frames(1);
    EXPECT_FALSE(d->gameObject()->activeSelf());
    EXPECT_EQ(afterClose, 1);
}

TEST_F(UIDialogTest, queued_steps_run_one_after_another_with_the_wait_between) {
    Dialog* a = MakeDialog("A", false);
    Dialog* b = MakeDialog("B", false);
    // The close step needs an open dialog to act on.
    a->Show(false);
    auto* manager = UIActionManager::Instance();
    manager->AppendQueue(a, UIAction::DIALOG_CLOSE, true).AppendQueue(UIAction::WAIT_FOR_SECONDS, 0.5f);
    manager->AppendQueue(b, UIAction::DIALOG_OPEN, true).RunQueue();
    Frames(2);
    ASSERT_FALSE(a->gameObject()->activeSelf());
    // Read up to a frame after the wait may have begun, which is why the check below accepts 1/60
    // s less than 0.5. The 3 s limit in the loop ends the test if the queue gets stuck.
    const double closedAt = engine::Time::time();
    manager->RunQueue();  // running: nothing
    while (!b->gameObject()->activeSelf() && engine::Time::time() < 3) Frames(1);
    EXPECT_GE(engine::Time::time() - closedAt, 0.5 - 1.0 / 60);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    // An active b does not yet mean that its step is finished; one more frame lets the queue run
    // empty.
    Frames(1);
    EXPECT_FALSE(manager->IsQueueRunning());
}

TEST_F(UIDialogTest, a_step_of_unknown_type_completes_with_a_log_line_and_the_queue_goes_on) {
    Dialog* b = MakeDialog("B", false);
    auto bad = std::make_shared<UIAction>();
    bad->type = static_cast<UIAction::ActionType>(9);
    auto* manager = UIActionManager::Instance();
    enginetest::LogCapture log;
    manager->AppendQueue(bad, true).AppendQueue(b, UIAction::DIALOG_OPEN, true).RunQueue();
    Frames(3);
    EXPECT_TRUE(log.Contains("unknown action type 9"));
    EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST_F(UIDialogTest, a_floating_dialog_announces_its_show_and_close_on_the_bus) {
    engine::GameObject* go = engine::GameObject::Create("Float");
    go->SetActive(false);
    auto* d = go->AddComponent<UIFloatDialog>();
    std::string heard;
    auto show = Messenger::AddListener<>(EventDefine::FLOAT_DIALOG_SHOW, [&] { heard += "show "; });
    auto hide = Messenger::AddListener<>(EventDefine::FLOAT_DIALOG_HIDE, [&] { heard += "hide"; });
    d->Show(true);
    d->Close(true);
    Frames(1);
    EXPECT_EQ(heard, "show hide");
}

TEST_F(UIDialogTest, the_scroll_band_holds_the_rows_that_fit_plus_two) {
    // A row takes 180 + 20 = 200, so 1000 holds 5 rows, and the two extra make 7.
    EXPECT_EQ(VerticalScrollControl::VisibleRows(1000, 180, 20), 7);
}
