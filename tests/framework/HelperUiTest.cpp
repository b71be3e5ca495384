/*
 * Runs the Helper calls that put objects on screen for a limited time, and advances frames to just
 * before and just after each deadline. The popup is destroyed, the effect view goes back to
 * ViewManager for reuse, and the mask is merely deactivated.
 */
#include "engine/ui/Text.h"
#include "framework/Helper.h"
#include "framework/UIManager.h"
#include "framework/ViewManager.h"
#include "tests/framework/FrameworkTest.h"

class HelperUiTest : public FrameworkTest {};

TEST_F(HelperUiTest, a_tips_popup_shows_its_text_on_the_message_layer_and_goes_after_two_and_a_half_seconds) {
    engine::GameObject* canvas = engine::GameObject::Create("UICanvas");
    auto* ui = UIManager::Instance();
    ui->Init(canvas);
    // The popup is parented to this layer, so it must be set before the call.
    ui->MsgLayer = engine::GameObject::Create("MsgLayer", canvas);
    engine::GameObject* popup = Helper::ShowTipsPopup("No fish is hungry", false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parent(), ui->MsgLayer);
    EXPECT_EQ(popup->FindChild("Bg/Text")->GetComponent<engine::Text>()->text(), "No fish is hungry");
    // The handle turns false once the object is destroyed; the raw pointer would dangle.
    engine::Handle<engine::GameObject> alive(popup);
    Frames(145);
    EXPECT_TRUE(alive);
    Frames(10);
    EXPECT_FALSE(alive);
}

TEST_F(HelperUiTest,
       an_effect_view_goes_back_to_the_pool_after_its_time_and_the_mask_hides_half_a_second_later) {
    engine::GameObject::Create("Boot")->AddComponent<ScheduleManager>();
    Frames(1);
    auto init = ViewManager::Instance()->Init();
    engine::GameObject* fish = engine::GameObject::Create("Fish");
    Helper::ShowFishEffect("effects_Multiply_fly", fish->transform(), 1.0f);
    ASSERT_EQ(fish->childCount(), 1u);
    Frames(65);
    EXPECT_EQ(fish->childCount(), 0u);
    // The short effect name was expanded to a full path, and that path is the pool key.
    EXPECT_EQ(ViewManager::Instance()->ParkedCount("Effects/eff_prefab/effects_Multiply_fly"), 1u);

    engine::GameObject* mask = engine::GameObject::Create("TouchMask");
    Helper::HideTouchMask(mask);
    Frames(25);
    EXPECT_TRUE(mask->activeSelf());
    Frames(10);
    EXPECT_FALSE(mask->activeSelf());
}
