/*
 * Checks how a window with an animator closes: the hide starts a clip, the window stays active
 * while it plays, and only then does the after-hide hook run and the object go off. The fixture
 * places one AnimatedWnd with two close clips of different length under a canvas and registers its
 * class, so tests can open and close it by id. Hook counters, the state and the active flag show
 * how far a close has come, and the last test sends real clicks to see that a closing window
 * ignores them.
 */
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/UIManager.h"
#include "tests/framework/AnimatedTest.h"
#include "tests/framework/FrameworkTest.h"

namespace {
class AnimatedWnd : public WndBase {
public:
    int hides = 0, afterHides = 0, shows = 0;

protected:
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }
    void OnAfterHide() override { ++afterHides; }
};
}  // namespace

class WndAnimationTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The registry is shared between tests, so it is cleared before and after each one; only
        // the class registered below is known here.
        UIManager::ClearRegistry();
        canvas = engine::GameObject::Create("UICanvas");
        engine::GameObject* go = engine::GameObject::Create("MenuWnd", canvas);
        go->SetActive(false);
        wnd = go->AddComponent<AnimatedWnd>();
        AddAnimator(go, {{"Close", 0.25f}, {"UITopInfo_out", 0.5f}});
        UIManager::RegisterWndClass<AnimatedWnd>(eUi_menuWnd);
        ui = UIManager::Instance();
        ui->Init(canvas);
    }
    void TearDown() override {
        UIManager::ClearRegistry();
        FrameworkTest::TearDown();
    }
    engine::GameObject* canvas = nullptr;
    AnimatedWnd* wnd = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(WndAnimationTest, a_window_opened_by_id_closes_through_its_clip_then_runs_after_hide_and_deactivates) {
    ui->ShowWnd(eUi_menuWnd);
    ASSERT_TRUE(wnd->gameObject()->activeSelf());
    Frames(2);
    ui->HideWnd(eUi_menuWnd);
    EXPECT_EQ(wnd->hides, 1);
    EXPECT_EQ(wnd->state, WndBase::CLOSE_ANIM_START);
    // The animator is already in the clip when HideWnd returns, before any frame has run.
    EXPECT_EQ(wnd->animator->GetCurrentAnimatorStateInfo().name, "Close");
    ui->ShowWnd(eUi_menuWnd);  // closing: a show does nothing
    EXPECT_EQ(wnd->shows, 1);
    Frames(10);  // 0.17 s: the clip still plays
    EXPECT_TRUE(wnd->gameObject()->activeSelf());
    EXPECT_EQ(wnd->state, WndBase::CLOSE_ANIM_PLAYING);
    EXPECT_EQ(wnd->afterHides, 0);
    Frames(10);
    EXPECT_EQ(wnd->afterHides, 1);
    EXPECT_FALSE(wnd->gameObject()->activeSelf());
    EXPECT_EQ(wnd->state, WndBase::IDLE);
    // Back in IDLE the window can be shown again, unlike during the close, when the same call was
    // ignored.
    ui->ShowWnd(eUi_menuWnd);
    EXPECT_EQ(wnd->shows, 2);
}

TEST_F(WndAnimationTest, a_chosen_close_clip_plays_once_and_a_hide_while_it_plays_starts_it_again) {
    ui->ShowWnd(eUi_menuWnd);
    // Replaces "Close" with the longer clip for the hides that follow.
    wnd->SetCloseAnim("UITopInfo_out");
    ui->HideWnd(eUi_menuWnd);
    Frames(20);  // 0.33 s of 0.5
    ui->HideWnd(eUi_menuWnd);
    EXPECT_EQ(wnd->hides, 2);
    // 40 frames since the first hide are 0.67 s, past the 0.5 s clip, so a window that is still
    // active proves the restart. After 35 frames from the second hide it is done, and the
    // after-hide hook has run once for two hides.
    Frames(20);
    EXPECT_TRUE(wnd->gameObject()->activeSelf());  // restarted, so not done yet
    Frames(15);
    EXPECT_FALSE(wnd->gameObject()->activeSelf());
    EXPECT_EQ(wnd->afterHides, 1);
}

TEST_F(WndAnimationTest, a_close_clip_the_animator_lacks_hides_a_frame_or_two_later) {
    ui->ShowWnd(eUi_menuWnd);
    // No such clip exists, so waiting for its end would leave the window open for good; the close
    // has to finish without it.
    wnd->SetCloseAnim("Missing_out");
    ui->HideWnd(eUi_menuWnd);
    EXPECT_TRUE(wnd->gameObject()->activeSelf());
    Frames(2);
    EXPECT_FALSE(wnd->gameObject()->activeSelf());
    EXPECT_EQ(wnd->afterHides, 1);
}

TEST_F(WndAnimationTest, a_closing_window_takes_no_presses_until_it_is_shown_again) {
    canvas->AddComponent<engine::Canvas>();
    wnd->gameObject()->AddComponent<engine::RectTransform>()->setSizeDelta({1440, 2560});
    // The Image gives each control a surface for clicks to hit. At a height of 150 and spaced 400
    // apart, the controls do not overlap, so a click reaches one of them only.
    auto control = [&](const char* name, float y) {
        engine::GameObject* go = engine::GameObject::Create(name, wnd->gameObject());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->setAnchoredPosition({0, y});
        rt->setSizeDelta({400, 150});
        go->AddComponent<engine::Image>();
        return go;
    };
    int closes = 0, toggles = 0, taps = 0;
    auto* close = control("Close", 400)->AddComponent<engine::Button>();
    close->onClick.AddListener([&] {
        ++closes;
        wnd->Hide();
    });
    control("Toggle", 0)->AddComponent<engine::Toggle>()->onValueChanged.AddListener([&](bool) {
        ++toggles;
    });
    control("Tap", -400)
        ->AddComponent<engine::EventTrigger>()
        ->Add(engine::EventTrigger::Type::PointerClick, [&](engine::PointerEventData&) { ++taps; });
    ui->ShowWnd(eUi_menuWnd);
    Frames(2);

    // Two presses in one frame: the first starts the hide, the second is turned away.
    engine::Input::ClickAtCanvas({0, 400});
    engine::Input::ClickAtCanvas({0, 400});
    Frames(1);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(wnd->IsClosing());
    // While the close clip plays, nothing under the window acts, also a press from code.
    for (float y : {400.0f, 0.0f, -400.0f}) engine::Input::ClickAtCanvas({0, y});
    Frames(1);
    // Goes past the click handling of the canvas, so the button itself has to refuse while its
    // window is closing.
    close->Press();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(toggles, 0);
    EXPECT_EQ(taps, 0);

    Frames(30);
    ASSERT_FALSE(wnd->gameObject()->activeSelf());
    ui->ShowWnd(eUi_menuWnd);
    Frames(1);
    // The close button comes last on purpose: its listener hides the window, and presses after
    // that would be turned away.
    for (float y : {0.0f, -400.0f, 400.0f}) engine::Input::ClickAtCanvas({0, y});
    Frames(1);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(closes, 2);
}
