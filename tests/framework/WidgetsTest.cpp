/*
 * Checks small widgets whose behaviour depends on time: a button that locks after a click, a tips
 * bubble that closes itself, a hint frame with a short protected moment, and a coin text that
 * counts up. The fixture starts a ScheduleManager and gives it a frame before each test. The tests
 * then step a chosen number of frames to land just before or after a change, so altering a
 * duration in a widget means recounting them.
 */
#include "engine/Audio.h"
#include "engine/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/FlyItem.h"
#include "framework/Widgets.h"
#include "tests/framework/AnimatedTest.h"
#include "tests/framework/FrameworkTest.h"

class WidgetsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::GameObject::Create("Boot")->AddComponent<ScheduleManager>();
        Frames(1);
    }
};

TEST_F(WidgetsTest, a_button_item_locks_its_button_after_a_click_with_or_without_a_sound) {
    for (const char* sound : {"TapBtn", ""}) {
        engine::Audio::ClearPlayed();
        engine::GameObject* go = engine::GameObject::Create("Btn");
        auto* button = go->AddComponent<engine::Button>();
        auto* item = go->AddComponent<ButtonItem>();
        item->PressSoundName = sound;
        int clicks = 0;
        // The item's own listener is in place before the test adds its counter. After the first
        // press the button is locked, so the second adds neither a click nor a sound.
        Frames(1);  // Start hooks the click
        button->onClick.AddListener([&] { ++clicks; });
        button->Press();
        button->Press();  // a double tap
        EXPECT_EQ(clicks, 1) << sound;
        const std::vector<std::string> heard =
            std::string(sound).empty() ? std::vector<std::string>{} : std::vector<std::string>{sound};
        EXPECT_EQ(engine::Audio::played(), heard);
        EXPECT_FALSE(button->interactable());
        // The lock has to be gone after 61 frames, just over one second.
        Frames(61);
        EXPECT_TRUE(button->interactable()) << sound;
        engine::GameObject::DestroyImmediate(go);
    }
}

TEST_F(WidgetsTest, a_tips_bubble_plays_its_closing_clip_then_hides_or_hides_at_once_without_it) {
    engine::GameObject* bubble = engine::GameObject::Create("Bubble");
    auto* tips = bubble->AddComponent<TipsItem>();
    AddAnimator(bubble, {{TipsItem::kCloseState, 0.25f}});
    tips->ResetTimer();
    // The timer ends at frame 90 and the 0.25 s clip takes 15 more, so the bubble goes off near
    // frame 105. The checks at frames 85, 95 and 115 fall before the clip, inside it and after it.
    Frames(85);  // 1.42 s: not yet
    EXPECT_TRUE(bubble->activeSelf());
    Frames(10);  // the close clip started at 1.5 s
    EXPECT_TRUE(bubble->activeSelf());
    Frames(20);
    EXPECT_FALSE(bubble->activeSelf());

    engine::GameObject* plain = engine::GameObject::Create("Plain");
    // No ResetTimer here: the bubble starts its timer by itself when it becomes active.
    plain->AddComponent<TipsItem>();
    AddAnimator(plain, {{"Idle2", 1}});
    Frames(91);
    EXPECT_FALSE(plain->activeSelf());  // no closing state: off at once
}

TEST_F(WidgetsTest, a_tips_bubble_turned_off_before_its_timer_does_not_close_later) {
    engine::GameObject* bubble = engine::GameObject::Create("Bubble");
    auto* tips = bubble->AddComponent<TipsItem>();
    auto* animator = AddAnimator(bubble, {{TipsItem::kCloseState, 0.25f}});
    Frames(30);
    bubble->SetActive(false);
    // Long enough for the first timer to have run out, had it gone on while the bubble was off.
    // The 30 frames after reactivation are well short of the new 90.
    Frames(120);
    bubble->SetActive(true);  // a fresh timer
    Frames(30);
    EXPECT_NE(animator->GetCurrentAnimatorStateInfo().name, TipsItem::kCloseState);
    EXPECT_FALSE(tips->isStartTimer());
}

TEST_F(WidgetsTest, the_hint_frame_pads_its_size_and_protects_for_its_first_moment) {
    engine::GameObject* hintGo = engine::GameObject::Create("Hint");
    auto* hint = hintGo->AddComponent<UIHint>();
    engine::GameObject* frame = engine::GameObject::Create("Frame", hintGo);
    frame->AddComponent<engine::RectTransform>();
    hint->uiHintSprite = frame->AddComponent<engine::Image>();
    hint->SetSize(100, 140);
    // The frame adds 56 to the width and 60 to the height: 100 becomes 156 and 140 becomes 200.
    EXPECT_EQ(frame->GetComponent<engine::RectTransform>()->sizeDelta(), (engine::Vec2{156, 200}));
    hint->PlayShiningAni(true);
    EXPECT_TRUE(hint->IsProtect());
    Frames(1, 0.015);
    hint->PlayShiningAni(true);  // restarts the wait
    // Protection outlasts one step of 0.015 s after the restart, but is over by the third, at
    // 0.045 s.
    Frames(1, 0.015);
    EXPECT_TRUE(hint->IsProtect());
    Frames(2, 0.015);
    EXPECT_FALSE(hint->IsProtect());
    hint->Show(false);
    EXPECT_FALSE(hint->IsShowing());
}

TEST_F(WidgetsTest, a_counter_starts_from_the_whole_coins_and_plays_its_counts_in_turn) {
    engine::GameObject* textGo = engine::GameObject::Create("Coins");
    textGo->AddComponent<engine::RectTransform>();
    auto* text = textGo->AddComponent<engine::Text>();
    // The fraction is dropped, not rounded: 20.9 shows as 20, and the final 35.9 as 35. The
    // counter reads this variable through its callback, so the variable has to outlive it.
    double coins = 20.9;
    FlyItemAnim counter(textGo, FlyItem::kCoin, [&] { return coins; });
    EXPECT_EQ(text->text(), "20");
    coins += 10;
    counter.ChangeAnim(10, 0.5f);
    coins += 5;
    counter.ChangeAnim(5, 0.5f);
    // A quarter of a second in, the first count is under way, so the text lies between start and
    // end. Both counts together take 1 s, and the 75 frames in total are 1.25 s.
    Frames(15);
    EXPECT_GT(std::stoi(text->text()), 20);
    EXPECT_LE(std::stoi(text->text()), 35);
    Frames(60);
    EXPECT_EQ(text->text(), "35");
    counter.SetText(12);
    EXPECT_EQ(text->text(), "35");  // the text is the caller's to set
    EXPECT_EQ(counter.mCurScore, 12);
}

TEST_F(WidgetsTest, a_counter_ends_on_the_record_even_when_coins_were_spent_behind_its_back) {
    engine::GameObject* textGo = engine::GameObject::Create("Coins");
    textGo->AddComponent<engine::RectTransform>();
    auto* text = textGo->AddComponent<engine::Text>();
    double coins = 100;
    FlyItemAnim counter(textGo, FlyItem::kCoin, [&] { return coins; });
    // The counter still holds 100. Adding 20 to that would end on 120, so the expected 60 proves
    // that the end value comes from the record.
    coins = 40;  // spent in a shop that never told the counter
    coins += 20;
    counter.ChangeAnim(20, 0.2f);
    Frames(30);
    EXPECT_EQ(text->text(), "60");
    EXPECT_EQ(counter.mCurScore, 60);
}
