/*
 * Checks the dialog life cycle: showing, closing, creation from a template, and the quit window
 * built on it. A recording dialog notes each hook and callback with the active state at that
 * moment, so one list proves both the order and the point where the object is switched. Show and
 * Close normally finish inside the call, while a state written by hand waits for a frame in which
 * the dialog is active. The quit window cases then drive real buttons and the back key on each
 * platform.
 */
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "platform/AndroidBridge.h"
#include "sdk/dialogs/UIDialog.h"
#include "sdk/dialogs/UIGDPRConfirmDialog.h"
#include "sdk/dialogs/UIQuitWindow.h"
#include "tests/sdk/SdkUiTest.h"

using KelvaraSDK::UIDialog;
using KelvaraSDK::UIQuitWindow;

namespace {
class Recording : public UIDialog {
public:
    std::vector<std::string> calls;
    // The suffix is read at the time of the call, so "BeforeShow off" followed by "AfterShow on"
    // places the switch between the two.
    void Note(const char* what) {
        calls.push_back(std::string(what) + (GetDialogActiveSelf() ? " on" : " off"));
    }

protected:
    void BeforeShow() override { Note("BeforeShow"); }
    void AfterShow() override { Note("AfterShow"); }
    void BeforeClose() override { Note("BeforeClose"); }
    void AfterClose() override { Note("AfterClose"); }
};

// Null covers both a path that leads nowhere and an object without a Button.
engine::Button* ButtonOf(engine::GameObject* root, const char* path) {
    engine::GameObject* go = root->FindChild(path);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}
}  // namespace

class DialogTest : public SdkUiTest {
protected:
    Recording* MakeDialog() {
        engine::GameObject* go = engine::GameObject::Create("Dialog");
        // Switched off before the component is added, so the dialog starts hidden and the first
        // Show has something to switch on.
        go->SetActive(false);
        auto* d = go->AddComponent<Recording>();
        d->beforeShowCallback = [d] { d->Note("beforeShowCallback"); };
        d->afterShowCallback = [d] { d->Note("afterShowCallback"); };
        d->beforeCloseCallback = [d] { d->Note("beforeCloseCallback"); };
        d->afterCloseCallback = [d] { d->Note("afterCloseCallback"); };
        return d;
    }
};

TEST_F(DialogTest, a_show_and_a_close_complete_within_the_call_in_their_order) {
    Recording* d = MakeDialog();
    d->Show();
    // The callback runs ahead of the override before the switch and behind it afterwards, so
    // callbacks enclose the dialog's own hooks on both ways.
    EXPECT_EQ(d->calls, (std::vector<std::string>{"beforeShowCallback off", "BeforeShow off", "AfterShow on",
                                                  "afterShowCallback on"}));
    EXPECT_EQ(d->state, UIDialog::IDLE);
    d->calls.clear();
    d->Close();
    EXPECT_EQ(d->calls, (std::vector<std::string>{"beforeCloseCallback on", "BeforeClose on",
                                                  "AfterClose off", "afterCloseCallback off"}));
    EXPECT_EQ(d->state, UIDialog::IDLE);
    Frames(1);
    EXPECT_FALSE(d->gameObject()->isDestroyRequested());  // switched off, not destroyed
}

TEST_F(DialogTest, a_pending_step_is_not_asked_twice_and_a_written_state_runs_on_the_next_active_frame) {
    Recording* d = MakeDialog();
    // Show finds its own step already pending and leaves it alone, and an inactive dialog gets no
    // frame to carry it out, so it stays READY.
    d->state = UIDialog::READY;  // inactive: nothing steps it
    d->Show();
    Frames(2);
    EXPECT_TRUE(d->calls.empty());
    EXPECT_EQ(d->state, UIDialog::READY);

    // Back to IDLE, without which the next Show would be ignored like the last one.
    d->ChangeReadyState(UIDialog::IDLE, false);
    d->Show();
    d->calls.clear();
    // The same rule for closing: Close adds nothing to a pending WILL_CLOSE, but this dialog is
    // active, so the next frame performs it.
    d->state = UIDialog::WILL_CLOSE;
    d->Close();
    EXPECT_TRUE(d->calls.empty());
    Frames(1);  // active: the frame carries the close out
    EXPECT_EQ(d->calls.front(), "beforeCloseCallback on");
    EXPECT_FALSE(d->GetDialogActiveSelf());

    d->Show();
    // Writing the state alone switches nothing; the frame hides the object and returns the state
    // to IDLE.
    d->state = UIDialog::HIDDEN;
    EXPECT_TRUE(d->GetDialogActiveSelf());
    Frames(1);
    EXPECT_FALSE(d->GetDialogActiveSelf());
    EXPECT_EQ(d->state, UIDialog::IDLE);
}

TEST_F(DialogTest, the_factory_makes_a_dialog_from_its_template_or_answers_null) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    // An empty name takes the type's simple name: "Prefabs/UIQuitWindow".
    UIQuitWindow* quit = UIDialog::Create<UIQuitWindow>(canvas->transform());
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->transform()->parent(), canvas->transform());
    EXPECT_EQ(quit->transform()->localScale(), engine::Vec3::One());
    EXPECT_EQ(quit->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta(), engine::Vec2(0, 0));
    EXPECT_EQ(quit->state, UIDialog::IDLE);
    EXPECT_FALSE(quit->GetDialogActiveSelf());  // showing is the caller's step

    enginetest::LogCapture log;
    // Two ways to fail: no template has that name, or the template exists but does not carry the
    // requested dialog type.
    EXPECT_EQ(UIDialog::Create<UIQuitWindow>(nullptr, "NoSuchDialog"), nullptr);
    EXPECT_EQ(UIDialog::Create<KelvaraSDK::UIGDPRConfirmDialog>(nullptr, "UIQuitWindow"), nullptr);
}

class QuitWindowTest : public DialogTest, public ::testing::WithParamInterface<platform::Platform> {};

TEST_P(QuitWindowTest, exit_closes_the_window_and_only_android_goes_to_the_back) {
    platform::Identity::Set(GetParam());
    // The call count is static and would otherwise carry over from the previous platform's run.
    platform::AndroidBridge::ResetCalls();
    UIQuitWindow* quit = UIDialog::Create<UIQuitWindow>(nullptr);
    ASSERT_NE(quit, nullptr);
    quit->Show();
    ASSERT_TRUE(quit->GetDialogActiveSelf());
    ButtonOf(quit->gameObject(), "Panel/Items/btnExit")->Press();
    EXPECT_FALSE(quit->GetDialogActiveSelf());
    EXPECT_EQ(platform::AndroidBridge::MovesToBack(), GetParam() == platform::Platform::Android ? 1 : 0);

    // Staying closes it too, and so does the back key, which presses the same button.
    quit->Show();
    ButtonOf(quit->gameObject(), "Panel/Items/btnClose")->Press();
    EXPECT_FALSE(quit->GetDialogActiveSelf());
    quit->Show();
    EXPECT_TRUE(engine::DialogMachine::Back());
    EXPECT_FALSE(quit->GetDialogActiveSelf());
    EXPECT_FALSE(engine::DialogMachine::Back());  // nothing open: the game's windows get it
    // On Android the exit press has already used up the 1, so neither btnClose nor the back key
    // may have moved the app again.
    EXPECT_LE(platform::AndroidBridge::MovesToBack(), 1);
}

INSTANTIATE_TEST_SUITE_P(Platforms, QuitWindowTest, kEveryPlatform, PlatformCaseName);
