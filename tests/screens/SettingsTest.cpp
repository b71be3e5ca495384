// The settings window: its switches save at once and reach the running game, it pauses a
// deal it opens over, and its statistics panel shows the lifetime records of each draw mode.
#include "data/ClientManager.h"
#include "engine/Audio.h"
#include "engine/TimedTasks.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/Messenger.h"
#include "screens/game/SettingWnd.h"
#include "solitaire/CardSlot.h"
#include "solitaire/Stats.h"
#include "tests/common/StandInAds.h"
#include "tests/screens/SettingsFixture.h"

namespace {

using SolitaireReefholm::GamePlayControl;

// Seeds the player and settings records in PlayerPrefs, boots the home screen over them, and works
// the settings window mostly through pointer presses, comparing its buttons and texts with the
// live record, the saved string and the running game. The button named Open is the one shown while
// a setting is on, so pressing it turns the setting off, and the one named Close turns it on
// again. Presses therefore have to follow the record's current value. Each test builds on the
// state its earlier steps left, so their order matters.
class SettingsTest : public SettingsFixture {
protected:
    // The default record has sound, music and autoGuide on, draw3 and leftHand off; expectations
    // about which button is showing start from these values. Both strings go in before Boot, which
    // starts the game over what the store holds.
    void BootHome(const char* settings = R"({"sound":1,"music":1,"draw3":0,"leftHand":0,"autoGuide":1})") {
        engine::PlayerPrefs::SetString("UserData", kHomePlayer);
        engine::PlayerPrefs::SetString("SettingData", settings);
        Boot();
    }
    static SettingWnd* Settings() { return Wnd<SettingWnd>(eUi_settingWnd); }
    static ::SettingData& Record() { return ClientManager::Instance()->SettingData(); }
    // Both halves count: a switch with both buttons active, or neither, does not read as on.
    static bool OpenShown(const SettingWnd::Switch& s) {
        return s.open->gameObject()->activeSelf() && !s.close->gameObject()->activeSelf();
    }
    static void Open() {
        Ui().ShowWnd(eUi_settingWnd);
        Frames(20);
    }
    static void Close() { Press(eUi_settingWnd, "Content/btnClose", 30); }
    // Whether the running deal's hint timer runs; probing stops it, so it is started again.
    static bool HintTimerRuns() {
        // Stop's result above zero means a timer was running. It is restarted only in that case,
        // so a probe leaves a stopped timer stopped and a running one running for the next press
        // to act on.
        const bool runs = engine::TimedTasks::Stop(GamePlayControl::hintTag) > 0;
        if (runs) GamePlayControl::instance->SettingAutoHintSwitch(true);
        return runs;
    }
};

TEST_F(SettingsTest, each_switch_shows_its_setting_turns_it_over_saves_it_and_shows_it_again_next_time) {
    BootHome();
    Open();
    ASSERT_TRUE(Shown(eUi_settingWnd));
    EXPECT_FALSE(Shown(eUi_topInfoWnd)) << "the window takes the top bar's place";
    struct Case {
        const char* row;
        SettingWnd::Switch SettingWnd::*which;
        int ::SettingData::*field;
        const char* savedOff;
    };
    // Each row ties a button name to the window's switch and the record's field through member
    // pointers. The last column is the text saved after one press from BootHome's defaults: sound
    // goes from 1 to 0, draw3 from 0 to 1.
    const Case cases[] = {
        {"Sound", &SettingWnd::sound, &::SettingData::sound, "\"sound\":0"},
        {"Music", &SettingWnd::music, &::SettingData::music, "\"music\":0"},
        {"3Card", &SettingWnd::draw3, &::SettingData::draw3, "\"draw3\":1"},
        {"LeftHand", &SettingWnd::leftHand, &::SettingData::leftHand, "\"leftHand\":1"},
        {"AutoGuide", &SettingWnd::autoGuide, &::SettingData::autoGuide, "\"autoGuide\":0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const SettingWnd::Switch& s = Settings()->*c.which;
        const bool wasOn = Record().*c.field == 1;
        EXPECT_EQ(OpenShown(s), wasOn);
        // With sound on this gives Content/Box/Sound/btnSoundOpen; with draw3 off,
        // Content/Box/3Card/btn3CardClose.
        const std::string path = std::string("Content/Box/") + c.row + "/btn" + c.row;
        Press(eUi_settingWnd, path + (wasOn ? "Open" : "Close"));
        EXPECT_EQ(Record().*c.field, wasOn ? 0 : 1);
        EXPECT_EQ(OpenShown(s), !wasOn);
        EXPECT_NE(engine::PlayerPrefs::GetString("SettingData").find(c.savedOff), std::string::npos);
    }
    EXPECT_TRUE(engine::Audio::soundMuted());
    EXPECT_FALSE(engine::Audio::musicEnabled());
    Close();
    EXPECT_TRUE(Shown(eUi_topInfoWnd));
    Open();  // shown again from the record
    for (const Case& c : cases) EXPECT_EQ(OpenShown(Settings()->*c.which), Record().*c.field == 1) << c.row;
    // The loop left sound at 0, so Close is the button on show, and pressing it must unmute the
    // audio.
    Press(eUi_settingWnd, "Content/Box/Sound/btnSoundClose");
    EXPECT_FALSE(engine::Audio::soundMuted());
}

TEST_F(SettingsTest, over_a_deal_it_pauses_it_once_and_its_switches_change_the_running_game) {
    BootHome();
    enginetest::LogCapture log;
    // On the home screen the hint switch only saves: there is no deal to tell.
    Open();
    // Off and on again, so the deal below starts with automatic hints still set to 1.
    Press(eUi_settingWnd, "Content/Box/AutoGuide/btnAutoGuideOpen");
    Press(eUi_settingWnd, "Content/Box/AutoGuide/btnAutoGuideClose");
    Close();
    EXPECT_FALSE(log.Contains("auto_hint"));

    Ui().HideWnd(eUi_mainWnd);
    Ui().HideWnd(eUi_topInfoWnd);
    Ui().ShowWnd(eUi_gameWnd);
    GamePlayControl* table = SettledTable();
    ASSERT_NE(table, nullptr);
    int pauses = 0;
    auto token = Messenger::AddListener<>("pause_game", [&] { ++pauses; });
    ASSERT_TRUE(standinads::Start());
    standinads::Sdk().ShowBanner();
    // Confirms the banner is up first, so that its absence after Open is a change caused by the
    // window.
    ASSERT_TRUE(standinads::BannerShown());
    Open();
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(standinads::BannerShown()) << "the banner leaves with the pause";
    EXPECT_FALSE(Shown(eUi_topInfoWnd)) << "the top bar stays away during a deal";

    // Draw three: the next tap on the stock turns three cards.
    Press(eUi_settingWnd, "Content/Box/3Card/btn3CardClose");
    // Left hand: the stock moves to the other side of the table.
    auto* stock = SolitaireReefholm::MoveRule::Instance().GetCardDeck();
    const float stockX = stock->transform()->position().x;
    Press(eUi_settingWnd, "Content/Box/LeftHand/btnLeftHandClose", 5);
    // A negative product means the two x positions have opposite signs, so the stock crossed the
    // table's centre at x = 0.
    EXPECT_LT(stockX * stock->transform()->position().x, 0)
        << stockX << " " << stock->transform()->position().x;
    // Automatic hints: the deal's hint timer (stopped by the pause) starts and stops with the switch.
    Press(eUi_settingWnd, "Content/Box/AutoGuide/btnAutoGuideOpen");
    EXPECT_FALSE(HintTimerRuns());
    Press(eUi_settingWnd, "Content/Box/AutoGuide/btnAutoGuideClose");
    EXPECT_TRUE(HintTimerRuns());
    Press(eUi_settingWnd, "Content/Box/AutoGuide/btnAutoGuideOpen");
    EXPECT_FALSE(HintTimerRuns());
    Press(eUi_settingWnd, "Content/Box/AutoGuide/btnAutoGuideClose");
    EXPECT_TRUE(log.Contains("key = auto_hint; value = True"));

    Close();
    // Still one: neither the switch presses nor closing the window sent a second pause.
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(standinads::BannerShown()) << "and comes back with the deal";
    EXPECT_FALSE(Shown(eUi_topInfoWnd));
    // Counted just before the tap, so the check is on the three cards added, whatever the waste
    // already held.
    const int waste = table->model.Count(SolitaireReefholm::drawIndex);
    stock->OnTapCard(stock->GetTopCard());
    Frames(60);
    EXPECT_EQ(table->model.Count(SolitaireReefholm::drawIndex), waste + 3);
}

TEST_F(SettingsTest, the_statistics_tabs_show_each_draw_modes_record_and_the_highlight_slides_under_the_tab) {
    engine::PlayerPrefs::SetString(
        TotalStats::draw1Key, R"({"gamePlayed":12,"gameWon":4,"winningStreak":2,)"
                              R"("bestMoves":96,"bestScore":3100,"bestTime":245,"cumulativeScore":18000})");
    engine::PlayerPrefs::SetString(
        TotalStats::draw3Key, R"({"gamePlayed":3,"gameWon":1,"winningStreak":1,)"
                              R"("bestMoves":120,"bestScore":2500,"bestTime":0,"cumulativeScore":2500})");
    // Comes after both records are written, so the shared statistics object reads these values.
    TotalStats::Instance().Load();
    // Has to precede the boot, because it initialises the engine again with a surface to draw on;
    // without TIDEMOOR_SHOTS it does nothing.
    Shoot();
    BootHome();
    Open();
    Press(eUi_settingWnd, "Content/Box/btnStatistics", 20);
    // This pointer is used again after Close and Open, so the test relies on the window object
    // outliving its hiding.
    auto* w = Settings();
    EXPECT_FALSE(w->Box->activeSelf());
    EXPECT_TRUE(w->Box1->activeSelf());
    using T = SettingWnd::StatTexts;
    struct Case {
        int tab;
        float highlightX;
        T texts;  // played, won, streak, win rate, best moves, best time, total score
    };
    // Tab 0 combines both modes: 12 + 3 = 15 played, 4 + 1 = 5 won, 5 / 15 = 33.33%, 18000 + 2500
    // = 20500 in total. Streak takes the larger of 2 and 1, moves the smaller of 96 and 120. A
    // time of 0 means none yet: it shows as --:-- on tab 2 and does not beat 245 seconds, 04:05,
    // on tab 0.
    const Case cases[] = {
        {0, -452, T{"15", "5", "2", "33.33%", "96", "04:05", "20500"}},
        {1, 0, T{"12", "4", "2", "33.33%", "96", "04:05", "18000"}},
        {2, 452, T{"3", "1", "1", "33.33%", "120", "--:--", "2500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // Tab 0 is not pressed, so the first row also checks where the panel starts. The 20 frames
        // let the highlight finish sliding before its position is compared.
        if (c.tab > 0) Press(eUi_settingWnd, "Content/Box1/btns/btn" + std::to_string(c.tab), 20);
        EXPECT_NEAR(w->spliderImg->localPosition().x, c.highlightX, 0.01f);
        const T shown{w->txtGamesPlayed->text(),    w->txtGamesWon->text(),  w->txtWinningStreak->text(),
                      w->txtWinRate->text(),        w->txtBestMoves->text(), w->txtBestTime->text(),
                      w->txtCumulativeScore->text()};
        EXPECT_EQ(shown, c.texts);
        if (c.tab == 0) Shot("settings-statistics");
    }
    // Closed on the statistics, it opens on them again; the panel itself starts on all games.
    Close();
    Open();
    EXPECT_TRUE(w->Box1->activeSelf());
    Press(eUi_settingWnd, "Content/Box1/btnBox1Close", 5);
    EXPECT_TRUE(w->Box->activeSelf());
    Shot("settings");
    Press(eUi_settingWnd, "Content/Box/btnStatistics", 20);
    // The last tab pressed was 2, so 0 here shows the choice was reset, and 15 rather than 3 shows
    // the texts were filled in again to match.
    EXPECT_EQ(w->selectedTab(), 0);
    EXPECT_EQ(w->txtGamesPlayed->text(), "15");
}

}  // namespace
