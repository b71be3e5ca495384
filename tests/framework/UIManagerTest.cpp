#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/PopupWnd.h"
#include "framework/UIManager.h"
#include "tests/common/StandInWindows.h"
#include "tests/framework/FrameworkTest.h"

namespace {
// A window that writes down its hooks.
class RecordingWnd : public WndBase {
public:
    std::vector<std::string> calls;

protected:
    void OnInit() override { calls.push_back("init"); }
    void OnBeforeShow() override { calls.push_back("before"); }
    void OnShow() override { calls.push_back("show"); }
    void OnShow(const std::vector<std::any>&) override { calls.push_back("show(params)"); }
    // Keeps the actions a caller hands over, so that OnAfterHide can run them. This lets a test
    // follow a chain in which hiding one window opens the next.
    void OnShow(const std::vector<Action>& actions) override {
        calls.push_back("show(actions)");
        mActions = actions;
    }
    void OnHide() override { calls.push_back("hide"); }
    // Logs whether the object is still active, then runs the stored actions, skipping empty ones
    // because calling an empty std::function throws. The list is not cleared, so a second hide
    // would run the same actions again.
    void OnAfterHide() override {
        calls.push_back(gameObject()->activeSelf() ? "afterHide(active)" : "afterHide");
        for (auto& a : mActions)
            if (a) a();
    }

private:
    std::vector<Action> mActions;
};
// These subclasses add nothing but a distinct type. Windows are looked up by class, so each id
// needs one of its own to be told apart from its neighbours.
class MainWnd : public RecordingWnd {};
class TopInfoWnd : public RecordingWnd {};
class GameWnd : public RecordingWnd {};
class SettingWnd : public RecordingWnd {};
class NewOldWnd : public RecordingWnd {};
class UIUpUpdate : public RecordingWnd {};
class LevelUpTipsWnd : public RecordingWnd {};

// The player records the login reads, as the composition root installs them.
struct Player {
    bool firstStart = false, showGreeting = true, greeting = true, gotReward = false;
    int level = 3, appliedLevel = -1, saves = 0;
    std::vector<UIManager::OwnedUnlock> owned;
    bool consentOpen = false;
    std::vector<std::function<void()>> afterConsent;
    // The lambdas capture this and read the fields when called, so a test can change a field after
    // the hooks are installed. The Player must therefore stay at its address for as long as the
    // hooks are in use.
    UIManager::PlayerHooks Hooks() {
        UIManager::PlayerHooks h;
        h.isFirstStart = [this] { return firstStart; };
        h.isShowNewPlayerWnd = [this] { return showGreeting; };
        h.greetingSwitch = [this] { return greeting; };
        // Stands in for the consent dialog: while consentOpen is set the step is kept for the test
        // to run by hand, otherwise it runs inside the call.
        h.afterConsent = [this](std::function<void()> step) {
            if (consentOpen)
                afterConsent.push_back(std::move(step));
            else
                step();
        };
        h.isGetLevelUpReward = [this] { return gotReward; };
        h.setGetLevelUpReward = [this] {
            gotReward = true;
            ++saves;
        };
        h.ownedUnlocks = [this] { return owned; };
        h.currentLevel = [this] { return level; };
        // Sets the level and the reward mark under one save, so a count of 1 in saves shows that
        // the whole move was written once.
        h.applyReturningLevel = [this](int l) {
            appliedLevel = level = l;
            gotReward = true;
            ++saves;
        };
        return h;
    }
};
}  // namespace

class UIManagerTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        windows.Begin();
        UIManager::PlayerSeam::Install(player.Hooks());
        windows.Place<MainWnd>(eUi_mainWnd);
        windows.Place<TopInfoWnd>(eUi_topInfoWnd);
        windows.Place<GameWnd>(eUi_gameWnd);
        windows.Place<SettingWnd>(eUi_settingWnd);
        windows.Place<NewOldWnd>(eUi_newOldWnd);
        windows.Place<UIUpUpdate>(eUi_upUpdateWnd);
        windows.Place<LevelUpTipsWnd>(eUi_levelUpTipsWnd);
        UIManager::RegisterWndClass<RecordingWnd>(eUi_pauseWnd);  // registered, but not what the canvas holds
        ui = UIManager::Instance();
    }
    void TearDown() override {
        windows.End();
        // Puts back the portrait size, since the tall-screen test changes this global setting and
        // later tests would inherit it.
        engine::Screen::SetSize(540, 960);
        FrameworkTest::TearDown();
    }
    template <class T>
    T* Wnd() {
        // The argument true includes inactive objects; hidden windows would not be found without
        // it.
        return canvas->GetComponentInChildren<T>(true);
    }
    StandInWindows windows;
    // An alias of the canvas inside windows, so a test that replaces it also changes what windows
    // holds. It binds to a member of windows and has to be declared after it.
    engine::GameObject*& canvas = windows.canvas;
    UIManager* ui = nullptr;
    Player player;
};

TEST_F(UIManagerTest, the_touch_mask_is_the_first_child_of_windows_but_the_home_and_top_bar_and_comes_once) {
    ASSERT_TRUE(ui->Init(canvas));
    // Gives the window a child of its own, so the checks can tell that the mask goes in front of
    // it at index 0. The count of 2 after two GetWnd calls shows that the second call added no
    // other mask.
    engine::GameObject::Create("Content", Wnd<SettingWnd>()->gameObject());
    WndBase* setting = ui->GetWnd(eUi_settingWnd);
    ui->GetWnd(eUi_settingWnd);
    ASSERT_EQ(setting->gameObject()->childCount(), 2u);
    EXPECT_EQ(setting->gameObject()->child(0)->name(), "TouchMask");
    auto* maskImage = setting->gameObject()->child(0)->GetComponent<engine::Image>();
    ASSERT_NE(maskImage, nullptr);
    EXPECT_TRUE(maskImage->raycastTarget());  // it catches the touches meant for what lies below
    EXPECT_TRUE(setting->gameObject()->child(0)->GetComponent<engine::RectTransform>()->fillsWindow());
    EXPECT_GT(maskImage->color().a, 0) << "a window without a shade of its own is shaded by its mask";
    // A window with its own shade keeps the mask for the touches only.
    engine::GameObject::Create("Dim", Wnd<NewOldWnd>()->gameObject());
    auto* shadedMask = ui->GetWnd(eUi_newOldWnd)->gameObject()->child(0)->GetComponent<engine::Image>();
    ASSERT_NE(shadedMask, nullptr);
    EXPECT_TRUE(shadedMask->raycastTarget());
    EXPECT_EQ(shadedMask->color().a, 0);
    EXPECT_EQ(ui->GetWnd(eUi_mainWnd)->gameObject()->childCount(), 0u);
    EXPECT_EQ(ui->GetWnd(eUi_topInfoWnd)->gameObject()->childCount(), 0u);
    EXPECT_EQ(ui->mainWnd, Wnd<MainWnd>());
}

TEST_F(UIManagerTest, get_runs_only_init_and_show_runs_only_the_show_hooks_of_its_kind) {
    ui->Init(canvas);
    ui->GetWnd(eUi_settingWnd);
    EXPECT_EQ(Wnd<SettingWnd>()->calls, std::vector<std::string>{"init"});
    EXPECT_FALSE(Wnd<SettingWnd>()->gameObject()->activeSelf());
    ui->ShowWnd(eUi_settingWnd);
    EXPECT_EQ(Wnd<SettingWnd>()->calls, (std::vector<std::string>{"init", "before", "show"}));
    ui->ShowWnd(eUi_settingWnd);  // already shown: nothing
    EXPECT_EQ(Wnd<SettingWnd>()->calls.size(), 3u);
    // A show with parameters runs only its own OnShow overload: "before" is missing from the log,
    // unlike in the plain show above.
    ui->ShowWnd(eUi_gameWnd, std::vector<std::any>{1});
    EXPECT_EQ(Wnd<GameWnd>()->calls, (std::vector<std::string>{"init", "show(params)"}));
}

TEST_F(UIManagerTest, a_window_without_animator_hides_inside_one_hide_call_and_a_second_hide_does_nothing) {
    ui->Init(canvas);
    ui->ShowWnd(eUi_settingWnd);
    ui->HideWnd(eUi_settingWnd);
    // The whole hide ends within the call. The entry "afterHide(active)" fixes the order: the hook
    // runs first and the object is turned off after it.
    EXPECT_EQ(Wnd<SettingWnd>()->calls,
              (std::vector<std::string>{"init", "before", "show", "hide", "afterHide(active)"}));
    EXPECT_FALSE(Wnd<SettingWnd>()->gameObject()->activeSelf());
    EXPECT_EQ(Wnd<SettingWnd>()->state, WndBase::IDLE);
    ui->HideWnd(eUi_settingWnd);
    EXPECT_EQ(Wnd<SettingWnd>()->calls.size(), 5u);
    EXPECT_EQ(ui->SetWnd(eUi_settingWnd), nullptr);
}

TEST_F(UIManagerTest, an_id_without_a_class_or_a_class_missing_from_the_canvas_logs_and_answers_null) {
    ui->Init(canvas);
    enginetest::LogCapture log;
    // Show and hide run on the same ids as well, because they too must get past an id that has no
    // window.
    for (eUi id : {eUi_empty, eUi_challengeWnd, eUi_restartWnd}) {
        EXPECT_EQ(ui->GetWnd(id), nullptr);
        ui->ShowWnd(id);
        ui->HideWnd(id);
    }
    EXPECT_TRUE(log.Contains("window id 17 has no window class"));
    EXPECT_EQ(ui->GetWnd(eUi_coinShopWnd), nullptr);
    EXPECT_TRUE(log.Contains("window id 13 has no window class"));
    // Registered, but nothing of that class under the canvas.
    engine::GameObject::DestroyImmediate(canvas);
    canvas = engine::GameObject::Create("UICanvas");
    ui->Init(canvas);
    EXPECT_EQ(ui->GetWnd(eUi_settingWnd), nullptr);
    EXPECT_TRUE(log.Contains("the window of id 16 is missing from the canvas"));
}

// Each layer is stretched over its parent, so sizeDelta and position are offsets from the anchors.
// Shrinking the height by 81 alone would move both edges, depending on the pivot, so the position
// has to change with it. For pivot 0.25 and start 30, a height of -81 needs y = 9.75: the lower
// edge is 9.75 + 20.25 = 30 and the upper is 9.75 - 60.75 = -51, which is 30 - 81.
TEST_F(UIManagerTest, tall_screens_lower_each_layer_top_edge_by_the_notch_inset_whatever_its_pivot) {
    // Layers pivoted low, centred and high: each keeps its lower edge and loses 81 at the top.
    struct Case {
        float pivotY, startY;
    };
    const Case cases[] = {{0.0f, 0}, {0.5f, 0}, {1.0f, 0}, {0.25f, 30}};
    std::vector<engine::RectTransform*> layers;
    for (const Case& c : cases) {
        auto* layer = engine::GameObject::Create("Layer", canvas)->AddComponent<engine::RectTransform>();
        layer->setAnchors({0, 0}, {1, 1});
        layer->setPivot({0.5f, c.pivotY});
        layer->setSizeDelta({0, 0});
        layer->setAnchoredPosition({0, c.startY});
        layers.push_back(layer);
    }
    auto edges = [](engine::RectTransform* layer) {
        const float h = layer->sizeDelta().y, y = layer->anchoredPosition().y, p = layer->pivot().y;
        return std::pair{y - h * p, y + h * (1 - p)};  // lower and upper offsets from the anchors
    };
    ui->uiLayers = layers;
    // One pixel below the limit at this width: the layers must stay as they are. At 2160 the inset
    // applies.
    engine::Screen::SetSize(1080, 2159);
    ui->Init(canvas);
    for (size_t i = 0; i < layers.size(); ++i) EXPECT_EQ(layers[i]->sizeDelta().y, 0) << i;
    engine::Screen::SetSize(1080, 2160);
    ui->Init(canvas);
    for (size_t i = 0; i < layers.size(); ++i) {
        const auto [low, high] = edges(layers[i]);
        EXPECT_NEAR(low, cases[i].startY, 1e-3) << "pivot " << cases[i].pivotY;
        EXPECT_NEAR(high, cases[i].startY - 81.0f, 1e-3) << "pivot " << cases[i].pivotY;
    }
}

TEST_F(UIManagerTest, a_returning_player_is_moved_to_the_highest_unlock_once_and_sees_the_gift_first) {
    // The highest unlock, 5, is deliberately neither the last entry nor the current level of 3, so
    // taking the wrong one would show.
    player.owned = {{"fish 1", 5}, {"fish 2", 2}, {"decoration 7", 4}, {"tank 1", 1}};
    ui->Init(canvas);
    ui->LoginWnd();
    EXPECT_EQ(player.appliedLevel, 5);
    EXPECT_TRUE(Wnd<UIUpUpdate>()->gameObject()->activeSelf());
    EXPECT_FALSE(Wnd<MainWnd>()->gameObject()->activeSelf());
    ui->HideWnd(eUi_upUpdateWnd);
    ui->LoginWnd();  // the next start: straight home
    // Still 1 after two logins: the reward mark set by the first keeps the second from moving the
    // player again.
    EXPECT_EQ(player.saves, 1);
    EXPECT_TRUE(Wnd<MainWnd>()->gameObject()->activeSelf());
    EXPECT_TRUE(Wnd<TopInfoWnd>()->gameObject()->activeSelf());
}

TEST_F(UIManagerTest, the_migration_skips_a_saved_id_without_a_table_row_instead_of_failing) {
    // An empty level means that the id has no table row. It is skipped with a log line, and the
    // next entry still counts, giving level 6.
    player.owned = {{"fish 404", std::nullopt}, {"fish 2", 6}};
    enginetest::LogCapture log;
    EXPECT_TRUE(ui->OldPlayerChangeLevel());
    EXPECT_EQ(player.appliedLevel, 6);
    EXPECT_TRUE(log.Contains("skips fish 404"));
}

TEST_F(UIManagerTest, a_first_start_shows_the_greeting_then_the_card_game_or_the_card_game_at_once) {
    // Set before Init, because Init already reads it: the tips window is active before any login.
    player.firstStart = true;
    ui->Init(canvas);
    EXPECT_FALSE(Wnd<MainWnd>()->gameObject()->activeSelf());
    EXPECT_TRUE(Wnd<LevelUpTipsWnd>()->gameObject()->activeSelf());
    EXPECT_EQ(Wnd<LevelUpTipsWnd>()->calls, std::vector<std::string>{"init"});  // shown without hooks
    ui->LoginWnd();
    EXPECT_TRUE(Wnd<NewOldWnd>()->gameObject()->activeSelf());
    EXPECT_FALSE(Wnd<GameWnd>()->gameObject()->activeSelf());
    EXPECT_TRUE(player.gotReward);  // never migrated later
    EXPECT_EQ(player.appliedLevel, -1);
    // Hiding the greeting is what brings up the card game; the test never asks for that window
    // itself.
    ui->HideWnd(eUi_newOldWnd);
    EXPECT_TRUE(Wnd<GameWnd>()->gameObject()->activeSelf());

    // Hidden again so that its active flag can prove the second login. With the greeting switched
    // off, that login goes to the card game, but only once the stored consent step is run.
    ui->HideWnd(eUi_gameWnd);
    player.greeting = false;
    player.consentOpen = true;  // the card game too waits for the consent answer
    ui->LoginWnd();
    EXPECT_FALSE(Wnd<GameWnd>()->gameObject()->activeSelf());
    ASSERT_EQ(player.afterConsent.size(), 1u);
    player.afterConsent.front()();
    EXPECT_TRUE(Wnd<GameWnd>()->gameObject()->activeSelf());
    EXPECT_FALSE(Wnd<NewOldWnd>()->gameObject()->activeSelf());
}

TEST_F(UIManagerTest, the_popup_shows_its_message_keeps_the_window_id_and_hides_on_acknowledge) {
    engine::GameObject* go = engine::GameObject::Create("PopupWnd", canvas);
    go->SetActive(false);
    auto* popup = go->AddComponent<PopupWnd>();
    engine::GameObject* textGo = engine::GameObject::Create("Txt", go);
    textGo->AddComponent<engine::RectTransform>();
    popup->txtContent = textGo->AddComponent<engine::Text>();
    popup->btnAck = engine::GameObject::Create("BtnAck", go)->AddComponent<engine::Button>();
    popup->Init(eUi_empty);
    // The text is wrapped in std::string because std::any keeps the exact type, and a bare literal
    // would be stored as a const char*. The id in second place replaces the eUi_empty given to
    // Init.
    popup->Show(std::vector<std::any>{std::string("Not enough coins"), eUi_coinShopWnd});
    EXPECT_EQ(popup->txtContent->text(), "Not enough coins");
    EXPECT_EQ(popup->mUIType, eUi_coinShopWnd);
    popup->btnAck->Press();
    EXPECT_FALSE(go->activeSelf());
}
