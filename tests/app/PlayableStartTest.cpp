// The normal start, headless: the home window's play button and the greeting's buttons lead
// to a dealt table, the game window's home button and a won deal lead back home, and a pause
// of the app keeps the running deal for the next start.
#include <gtest/gtest.h>

#include <string>

#include "app/Composition.h"
#include "data/DataStatistics.h"
#include "data/GuideManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "screens/game/TopInfoWnd.h"
#include "solitaire/CardSlot.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/Stats.h"
#include "solitaire/TableServices.h"
#include "tests/common/GameBoot.h"
#include "tests/common/GameTest.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using SolitaireReefholm::GamePlayControl;
using SolitaireReefholm::MoveRule;

// A player past the guide's start who already had the returning-player migration.
constexpr const char* kReturningPlayer =
    R"({"GuideStep":999,"isGetLevelUpReward":1,"Coin":321.0,"Level":4,"Star":6.0})";

class PlayableStartTest : public GameTest {
protected:
    static void Boot() { testboot::Boot(); }
    // A fresh run of the app over the same saved records.
    static void Restart() {
        engine::PlayerPrefs::Save();
        engine::Tweens::Reset();
        SolitaireReefholm::TableSeam::Uninstall();
        Fresh();
        Boot();
    }
    static bool Shown(eUi ui) { return UIManager::Instance()->SetWnd(ui) != nullptr; }
    // Clicks the button under the window whose label is label, through the pointer.
    static void Press(eUi ui, const std::string& label) {
        WndBase* wnd = UIManager::Instance()->SetWnd(ui);
        ASSERT_NE(wnd, nullptr) << "window " << ui << " is not shown";
        for (engine::Button* button : wnd->gameObject()->GetComponentsInChildren<engine::Button>(false)) {
            auto* text = button->gameObject()->GetComponentInChildren<engine::Text>();
            if (!text || text->text() != label) continue;
            const engine::Vec3 at = button->transform()->position();
            engine::Input::ClickAtCanvas({at.x, at.y});
            Frames(1);
            return;
        }
        FAIL() << "no button " << label;
    }
    // The game window's menu, then its home button.
    static void GoHome() {
        WndBase* game = UIManager::Instance()->SetWnd(eUi_gameWnd);
        ASSERT_NE(game, nullptr);
        engine::GameObject* menu = game->gameObject()->FindChild("topGo/menuPart/btnMenu");
        ASSERT_NE(menu, nullptr);
        const engine::Vec3 at = menu->transform()->position();
        engine::Input::ClickAtCanvas({at.x, at.y});
        Frames(30);
        Press(eUi_menuWnd, "Home");
        Frames(90);  // the tank's zoom back out
    }
    // The top bar's Play on the home screen, once the bar is up; the camera's zoom then opens
    // the game window.
    static void Play() {
        for (int i = 0; i < 300 && !Shown(eUi_topInfoWnd); ++i) Frames(1);
        Press(eUi_topInfoWnd, "Play");
        EXPECT_FALSE(Shown(eUi_mainWnd));
        for (int i = 0; i < 300 && !Shown(eUi_gameWnd); ++i) Frames(1);
        ASSERT_TRUE(Shown(eUi_gameWnd));
    }
    // Waits for the table to be dealt or rebuilt and answers it.
    static GamePlayControl* SettledTable() {
        for (int i = 0; i < 900; ++i) {
            auto* ctrl = GamePlayControl::instance;
            if (ctrl && ctrl->IsSettled()) return ctrl;
            Frames(1);
        }
        return nullptr;
    }
    static void ExpectFreshDeal() {
        const auto table = GamePlayControl::instance->model;
        int total = 0;
        for (const auto& pile : table.piles) total += static_cast<int>(pile.size());
        EXPECT_EQ(total, 52);
        EXPECT_TRUE(table.piles[SolitaireReefholm::emptyIndex].empty());
        EXPECT_EQ(table.Count(SolitaireReefholm::deckIndex), 24);
        for (int k = 0; k < 7; ++k) EXPECT_EQ(table.Count(SolitaireReefholm::anchorIndex + k), k + 1) << k;
    }
};

TEST_F(PlayableStartTest,
       the_home_windows_play_button_deals_a_table_and_a_pause_keeps_it_for_the_next_start) {
    engine::PlayerPrefs::SetString("UserData", kReturningPlayer);
    Boot();
    ASSERT_TRUE(Shown(eUi_mainWnd));
    auto* top = UIManager::Instance()->GetWnd<TopInfoWnd>(eUi_topInfoWnd);
    ASSERT_TRUE(Shown(eUi_topInfoWnd));
    EXPECT_EQ(top->txtCoin->text(), "321");
    EXPECT_EQ(top->txtLevel->text(), "4");

    Play();
    ASSERT_NE(SettledTable(), nullptr);
    ExpectFreshDeal();

    // One draw from the stock, then the app is sent away.
    auto* stock = MoveRule::Instance().GetCardDeck();
    stock->OnTapCard(stock->GetTopCard());
    Frames(30);
    const auto played = GamePlayControl::instance->model;
    engine::Application::RaisePause(true);

    Restart();
    ASSERT_TRUE(Shown(eUi_mainWnd));
    Play();
    ASSERT_NE(SettledTable(), nullptr);
    EXPECT_EQ(GamePlayControl::instance->model.piles, played.piles);
}

TEST_F(PlayableStartTest, after_home_then_play_or_a_pause_of_the_app_the_deals_clock_runs_again_at_once) {
    engine::PlayerPrefs::SetString("UserData", kReturningPlayer);
    Boot();
    int64_t now = 1'800'000'000'000;
    engine::WallClock::SetForTest([&] { return now; });
    Play();
    ASSERT_NE(SettledTable(), nullptr);
    Stats& clock = Stats::Instance();
    EXPECT_TRUE(clock.pause) << "the clock waits for the first move";
    auto* stock = MoveRule::Instance().GetCardDeck();
    stock->OnTapCard(stock->GetTopCard());
    Frames(30);
    now += 10'000;

    GoHome();
    now += 600'000;
    // Away from the table, a pause of the app and its return do not start the clock.
    engine::Application::RaisePause(true);
    engine::Application::RaisePause(false);
    now += 600'000;
    EXPECT_TRUE(clock.pause);
    EXPECT_EQ(clock.GetDuration(), 10);

    Play();
    ASSERT_NE(SettledTable(), nullptr);
    EXPECT_FALSE(clock.pause) << "back at the table";
    now += 5'000;
    EXPECT_EQ(clock.GetDuration(), 15);

    engine::Application::RaisePause(true);
    now += 600'000;
    EXPECT_TRUE(clock.pause);
    engine::Application::RaisePause(false);
    EXPECT_FALSE(clock.pause) << "back from the background";
    now += 5'000;
    EXPECT_EQ(clock.GetDuration(), 20);
}

TEST_F(PlayableStartTest, the_greetings_answer_opens_the_dealt_table_and_the_home_button_goes_home) {
    Boot();
    ASSERT_TRUE(Shown(eUi_newOldWnd));
    Press(eUi_newOldWnd, "New player");
    Frames(30);  // its close clip
    EXPECT_FALSE(Shown(eUi_newOldWnd));
    ASSERT_TRUE(Shown(eUi_gameWnd));
    ASSERT_NE(SettledTable(), nullptr);
    ExpectFreshDeal();

    // The menu has a home button once the guide is past its first step.
    GuideManager::Instance()->SetGuideStep(GuideManager::Step::BuyFish);
    GoHome();
    EXPECT_FALSE(Shown(eUi_gameWnd));
    EXPECT_TRUE(Shown(eUi_mainWnd));
}

TEST_F(PlayableStartTest, the_step_after_a_win_celebrates_and_opens_the_result_window_over_the_tank) {
    engine::PlayerPrefs::SetString("UserData", kReturningPlayer);
    Boot();
    Play();
    ASSERT_NE(SettledTable(), nullptr);
    SolitaireReefholm::TableSeam::Call<&SolitaireReefholm::TableServices::playResultAnim>();
    Frames(9 * 60);  // the celebration, which hides the game window as it ends
    EXPECT_TRUE(Shown(eUi_resultWnd));
    EXPECT_FALSE(Shown(eUi_gameWnd));
}

TEST_F(PlayableStartTest, the_panels_level_order_replays_only_a_deal_on_display_and_counts_it_lost) {
    engine::PlayerPrefs::SetString("UserData", kReturningPlayer);
    Boot();
    Play();
    ASSERT_NE(SettledTable(), nullptr);
    auto& totals = TotalStats::Instance();
    const int played = totals.GetTotalStats().gamePlayed;
    DataStatistics::Instance()->TestToolSetOrder(7, 5);
    GamePlayControl* ctrl = SettledTable();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->currentLevelId, 7);
    EXPECT_EQ(totals.GetTotalStats().gamePlayed, played + 1);
    ExpectFreshDeal();

    GoHome();
    DataStatistics::Instance()->TestToolSetOrder(9, 6);  // no deal on display: only the order changes
    Frames(120);
    EXPECT_EQ(GamePlayControl::instance->currentLevelId, 7);
    EXPECT_EQ(totals.GetTotalStats().gamePlayed, played + 1);
}

}  // namespace
