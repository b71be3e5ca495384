// The deal's windows in the running game, headless: the display over the table, the menu,
// pause and no-more-moves dialogs, the wand's hold and the win celebration. With
// TIDEMOOR_SHOTS naming a folder, the last case writes pictures of them at two window sizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Composition.h"
#include "aquarium/BGCamera.h"
#include "aquarium/DistortPostEffect.h"
#include "aquarium/GameController.h"
#include "aquarium/WaterCauticsPostEffect.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "data/DataStatistics.h"
#include "data/GuideManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/EventDefine.h"
#include "framework/FlyItem.h"
#include "framework/Messenger.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "screens/game/GameWnd.h"
#include "screens/game/MenuWnd.h"
#include "screens/game/NoMoreMoveWnd.h"
#include "screens/game/PauseWnd.h"
#include "screens/game/ResultAnimManager.h"
#include "screens/game/TopInfoWnd.h"
#include "solitaire/CardBase.h"
#include "solitaire/CardSlot.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/Stats.h"
#include "solitaire/TableServices.h"
#include "tests/common/GameBoot.h"
#include "tests/common/GameTest.h"
#include "tests/common/StandInAds.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using SolitaireReefholm::CardBase;
using SolitaireReefholm::GamePlayControl;
using SolitaireReefholm::MoveRule;

// A player past the guide who has had the returning-player gift, at the guide step given.
std::string Player(int guideStep, double coins = 321) {
    // std::to_string prints a double with six decimals, so 321 is saved as 321.000000 and 20.5 as
    // 20.500000; both are valid JSON numbers.
    return R"({"GuideStep":)" + std::to_string(guideStep) + R"(,"isGetLevelUpReward":1,"Coin":)" +
           std::to_string(coins) + R"(,"Level":4,"Star":6.0})";
}

// The helpers keep no fields and look up windows and tables through the singletons on each call. A
// test writes its saved player and statistics to PlayerPrefs first and boots afterwards, as the
// boot starts from what is saved.
class DealTest : public GameTest {
protected:
    // A fresh run over an empty store, for the next row of a table.
    static void Again() {
        engine::Tweens::Reset();
        FlyItem::ResetForTest();
        Fresh();
        // The store is emptied last, so a row has to write its own saves after calling Again;
        // anything written earlier is gone.
        engine::PlayerPrefs::DeleteAll();
    }
    // Replaces the whole statistics record with these two fields. It has to come after Again and
    // before the boot.
    static void SaveRoundOrder(int order) {
        engine::PlayerPrefs::SetString(
            "DataStatistics",
            R"({"firstLoginTimestamp":1700000000,"roundOrder":)" + std::to_string(order) + "}");
    }
    // Boots over the saved player and goes from home into a dealt table.
    static void BootIntoDeal(const std::string& player = Player(999)) {
        engine::PlayerPrefs::SetString("UserData", player);
        BootHome();
        StartFromHome();
        // An ASSERT inside a helper returns from that helper only, so the calling test runs on and
        // reports its own failures too.
        ASSERT_NE(SettledTable(), nullptr);
    }
    static void BootHome() { testboot::Boot(); }
    static void StartFromHome() {
        // Play is the top bar's home tab while home is shown.
        auto* top = UIManager::Instance()->GetWnd<TopInfoWnd>(eUi_topInfoWnd);
        ASSERT_NE(top, nullptr);
        ASSERT_TRUE(top->IsMainWnd);
        top->OnBtnHomeClick();
        Frames(1);
    }
    static UIManager* Ui() { return UIManager::Instance(); }
    static GameWnd* Game() { return Ui()->GetWnd<GameWnd>(eUi_gameWnd); }
    // GetWnd also hands out a window that is not up: the wand tests fetch theirs before any
    // ShowWnd. So visibility is read from whether SetWnd gives null.
    static bool Shown(eUi ui) { return Ui()->SetWnd(ui) != nullptr; }
    template <class T>
    static T* Wnd(eUi ui) {
        return Ui()->GetWnd<T>(ui);
    }
    // Runs frames until a table exists, lies still and is not won; when that already holds it
    // returns without running one. The limit of 900 frames is 15 seconds at 60 a second. It gives
    // null on a timeout, because gtest's ASSERT macros cannot be used in a function that returns a
    // value, so callers check the result.
    static GamePlayControl* SettledTable() {
        for (int i = 0; i < 900; ++i) {
            auto* ctrl = GamePlayControl::instance;
            if (ctrl && ctrl->IsSettled() && !ctrl->isWin) return ctrl;
            Frames(1);
        }
        return nullptr;
    }
    // Clicks a button where it is drawn, through the pointer.
    static void Click(engine::Button* button, int frames = 1) {
        ASSERT_NE(button, nullptr);
        // A hidden button fails here by name, instead of letting the press fall on whatever lies
        // at that spot.
        ASSERT_TRUE(button->gameObject()->activeInHierarchy()) << button->gameObject()->name();
        const engine::Vec3 at = button->transform()->position();
        engine::Input::ClickAtCanvas({at.x, at.y});
        Frames(frames);
    }
    // The key goes down and comes up in separate frames, so a second call is a new press and not
    // one long hold.
    static void Back() {
        engine::Input::QueueKey(engine::Key::Escape, true);
        Frames(1);
        engine::Input::QueueKey(engine::Key::Escape, false);
        Frames(1);
    }
    static int Played() { return TotalStats::Instance().GetTotalStats().gamePlayed; }
    // Rewarded videos that are ready and watched to the end as soon as they show, or none.
    static void VideosReady(bool ready) {
        // Without videos nothing is started; with them the ads must start before they can be told
        // to play through, and a failed start ends the helper.
        if (!ready) return standinads::Ready(false);
        ASSERT_TRUE(standinads::Start());
        standinads::PlayThrough();
    }
    static int Count(const std::string& name) {
        int n = 0;
        const engine::Scene& scene = engine::Scene::Current();
        // The loop relies on root(i) being null past the last root object.
        for (size_t i = 0; scene.root(i); ++i) n += CountNamed(scene.root(i), name);
        return n;
    }
    static int CountNamed(const engine::GameObject* go, const std::string& name) {
        // The condition counts as 1 or 0. Children are walked even below an inactive object, but
        // add nothing there, since activeInHierarchy needs every parent active.
        int n = go->name() == name && go->activeInHierarchy();
        for (size_t i = 0; i < go->childCount(); ++i) n += CountNamed(go->child(i), name);
        return n;
    }
};

TEST_F(DealTest, the_display_shows_the_deal_and_the_settings_button_only_past_a_new_players_start) {
    struct Case {
        const char* name;
        int guideStep;
        int roundOrder;  // levels started before this one
        bool setting;
    };
    // The gear is hidden only when both values are at the start: step 0 with two levels behind is
    // enough to show it, and so is step 1 with none.
    for (const Case& c :
         {Case{"a new player's first level", 0, 0, false}, Case{"a new player after two levels", 0, 2, true},
          Case{"past the guide's start", 1, 0, true}}) {
        SCOPED_TRACE(c.name);
        Again();
        SaveRoundOrder(c.roundOrder);
        BootIntoDeal(Player(c.guideStep, 20.5));
        GameWnd* game = Game();
        EXPECT_EQ(game->btnSetting->gameObject()->activeSelf(), c.setting);
        EXPECT_FALSE(game->btnSkip->gameObject()->activeSelf()) << "the skip button is hidden on every show";
        // The fraction has to survive to the display; a whole sum is shown without decimals, as
        // the pause test expects.
        EXPECT_EQ(game->txtCoin->text(), "20.5");
        // One tap on the stock gives the counters something to show. The texts are compared with
        // Stats and not with fixed numbers, so a change in scoring does not break this test.
        auto* stock = MoveRule::Instance().GetCardDeck();
        stock->OnTapCard(stock->GetTopCard());
        Frames(30);
        const Stats& s = Stats::Instance();
        EXPECT_EQ(game->txtMoves->text(), std::to_string(s.moves));
        EXPECT_EQ(game->txtScore->text(), std::to_string(s.score));
        EXPECT_EQ(game->txtTime->text(), Stats::Instance().time());
        EXPECT_TRUE(GameController::Peek()->IsGaming);
        EXPECT_TRUE(GameController::Peek()->IsGame);
    }
}

TEST_F(DealTest, undo_and_hint_count_every_press_and_hiding_keeps_the_card_side) {
    BootIntoDeal();
    GameWnd* game = Game();
    const Stats& s = Stats::Instance();
    Click(game->btnUndo);  // nothing to undo
    Click(game->btnHint, 30);
    Click(game->btnUndo, 30);
    // Two presses make 2, though the first had nothing to take back: the press is counted, not the
    // move undone.
    EXPECT_EQ(s.undo, 2);
    EXPECT_EQ(s.hints, 1);
    Ui()->HideWnd(eUi_gameWnd);
    EXPECT_FALSE(GameController::Peek()->IsGaming);
    EXPECT_TRUE(GameController::Peek()->IsGame) << "the home screen clears it";
}

TEST_F(DealTest, the_settings_highlight_holds_the_idle_pause_until_settings_is_pressed) {
    BootIntoDeal(Player(GuideManager::Step::BuyFishFinish));
    GameWnd* game = Game();
    // The deal's animation ended with the highlight up.
    EXPECT_TRUE(game->mGuideMask->activeSelf());
    // The player was saved at BuyFishFinish, so the step has moved on by itself by the time the
    // table is settled.
    EXPECT_EQ(GuideManager::Instance()->GetCurStep(), GuideManager::Step::BtnSettingGuide);
    EXPECT_FALSE(game->GetIsCanOpenPause());
    // Its own sorting is what lets the gear stand above the mask, and the pointer click further
    // down depends on that.
    EXPECT_TRUE(game->canvasBtnSetting->overrideSorting);
    // It says what to press, as the other guides do: a finger right under the gear, pointing
    // up at it, and a line under the finger.
    engine::GameObject* finger = game->mGuideMask->FindChild("GuideFinger");
    engine::GameObject* tip = game->mGuideMask->FindChild("GuideTip/Text");
    ASSERT_TRUE(finger && tip);
    EXPECT_TRUE(finger->activeInHierarchy() && tip->activeInHierarchy());
    EXPECT_EQ(tip->GetComponent<engine::Text>()->text(), engine::Localization::Get("deal.guide.settings"));
    // Corner 0 is the lower left, 1 the upper left and 2 the upper right. With the gear's lower
    // edge at y 400, the finger's upper edge has to lie above 360 and no higher than 400, and its
    // middle has to fall between the gear's left and right edges.
    engine::Vec3 gear[4], hand[4];
    game->btnSetting->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(gear);
    finger->GetComponent<engine::RectTransform>()->GetWorldCorners(hand);
    const float handMiddle = (hand[0].x + hand[2].x) / 2;
    EXPECT_GT(handMiddle, gear[0].x);
    EXPECT_LT(handMiddle, gear[2].x);
    EXPECT_LE(hand[1].y, gear[0].y) << "below the gear";
    EXPECT_GT(hand[1].y, gear[0].y - 40) << "and close to it";
    // The gear itself takes the press through the mask.
    Click(game->btnSetting);
    EXPECT_TRUE(Shown(eUi_settingWnd));
    EXPECT_FALSE(game->mGuideMask->activeSelf());
    EXPECT_TRUE(game->GetIsCanOpenPause());
    // At any other step the end of a deal's animation only makes sure the highlight is off.
    GuideManager::Instance()->SetGuideStep(GuideManager::Step::End);
    // The event is raised by hand, so the check needs no second deal.
    Messenger::Broadcast(KelvaraGame::EventDefine::START_GAME_ANIM_FINISHED);
    EXPECT_FALSE(game->mGuideMask->activeSelf());
    EXPECT_EQ(GuideManager::Instance()->GetCurStep(), GuideManager::Step::End);
}

TEST_F(DealTest, the_menu_at_the_guides_first_step_offers_only_retry_and_close_and_every_opening_saves) {
    struct Case {
        int guideStep;
        bool all;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.guideStep);
        Again();
        BootIntoDeal(Player(c.guideStep));
        int pauses = 0;
        // The listener holds the counter by reference, so the counter is declared first and
        // outlives the token. The token stays in scope for the whole row, so both openings are
        // counted.
        auto token = Messenger::AddListener(KelvaraGame::EventDefine::PAUSE_GAME,
                                            std::function<void()>([&] { ++pauses; }));
        Click(Game()->btnMenu, 30);
        auto* menu = Wnd<MenuWnd>(eUi_menuWnd);
        ASSERT_TRUE(Shown(eUi_menuWnd));
        EXPECT_EQ(pauses, 1);
        EXPECT_EQ(menu->btnNewDeal->gameObject()->activeSelf(), c.all);
        EXPECT_EQ(menu->btnHome->gameObject()->activeSelf(), c.all);
        EXPECT_TRUE(menu->btnRetry->gameObject()->activeSelf());
        EXPECT_TRUE(menu->btnClose->gameObject()->activeSelf());
        const engine::Vec2 size = menu->rect->sizeDelta(), at = menu->rect->anchoredPosition();
        // With two of the four buttons hidden the panel is 625 high and sits at 285; with all four
        // it keeps its initial height and sits at 0.
        EXPECT_EQ(size.y, c.all ? menu->mInitSize.y : 625);
        EXPECT_EQ(at.y, c.all ? 0 : 285);
        Click(menu->btnClose, 30);
        EXPECT_FALSE(Shown(eUi_menuWnd));
        Click(Game()->btnMenu, 30);
        // The count is taken again after a close and a second opening: 2 shows that the event
        // comes with each opening and not just the first.
        EXPECT_EQ(pauses, 2);
    }
}

TEST_F(DealTest, the_back_key_opens_the_menu_in_a_deal_and_closes_the_dialog_on_top) {
    BootIntoDeal();
    Back();
    ASSERT_TRUE(Shown(eUi_menuWnd));
    Frames(30);
    Back();
    Frames(30);
    EXPECT_FALSE(Shown(eUi_menuWnd));
    EXPECT_TRUE(Shown(eUi_gameWnd));
    Ui()->ShowWnd(eUi_noMoreMoveWnd);
    Frames(30);
    // The same key opens the menu when only the game window is up. If the press reached both
    // windows, the dialog would close and the menu would come up behind it.
    Back();
    Frames(30);
    EXPECT_FALSE(Shown(eUi_noMoreMoveWnd));
    EXPECT_FALSE(Shown(eUi_menuWnd)) << "the key closed the dialog and opened nothing";
}

// The water moves only at home: under the cards, even those of the first deal, it would redraw
// the whole tank at each beat.
TEST_F(DealTest, the_waters_motion_rests_in_a_deal_and_moves_again_at_home) {
    // The steps of BootIntoDeal are taken one by one here, because the water has to be looked at
    // on the home screen before the deal starts.
    engine::PlayerPrefs::SetString("UserData", Player(999));
    BootHome();
    GameController* gc = GameController::Peek();
    ASSERT_TRUE(gc && gc->distortPostEffect && gc->bgCamera);
    auto* caustics = gc->bgCamera->gameObject()->GetComponentInChildren<WaterCauticsPostEffect>(true);
    ASSERT_NE(caustics, nullptr);
    // Calling this runs 30 frames, half a second at 60 a second, and reports whether the caustics'
    // index changed. It moves the game on, so it has to be called while the state under test
    // lasts.
    const auto moves = [caustics] {
        const int at = caustics->index();
        Frames(30);
        return caustics->index() != at;
    };
    // The two effects are checked separately: the distortion by its enabled flag, the caustics by
    // whether their index advances.
    EXPECT_TRUE(gc->distortPostEffect->enabled());
    EXPECT_TRUE(moves());

    StartFromHome();
    ASSERT_NE(SettledTable(), nullptr);
    // No statistics were saved, so the count started at 0 and this deal made it 1.
    ASSERT_EQ(DataStatistics::Instance()->roundOrder(), 1) << "the first deal, where the water used to run";
    EXPECT_FALSE(gc->distortPostEffect->enabled());
    EXPECT_FALSE(moves());

    Click(Game()->btnMenu, 30);
    Click(Wnd<MenuWnd>(eUi_menuWnd)->btnHome, 90);
    ASSERT_TRUE(Shown(eUi_mainWnd));
    EXPECT_FALSE(Shown(eUi_gameWnd));
    EXPECT_TRUE(gc->distortPostEffect->enabled());
    EXPECT_TRUE(moves());
}

// Before the first deal is dealt (the game window waits a second for it), and while it is dealt,
// the buttons that end a deal do nothing: no lost game is counted, one deal comes.
TEST_F(DealTest, the_menus_and_no_more_moves_buttons_are_safe_before_the_first_deal_exists) {
    struct Case {
        const char* name;
        eUi window;
        std::function<void()> press;
    };
    // The handlers are called directly and not through the pointer, so a press lands at the chosen
    // moment whatever the window's animation or the button's state.
    const std::vector<Case> cases = {
        {"menu new deal", eUi_menuWnd, [] { Wnd<MenuWnd>(eUi_menuWnd)->OnBtnNewDealClick(); }},
        {"menu retry", eUi_menuWnd, [] { Wnd<MenuWnd>(eUi_menuWnd)->OnBtnRetryClick(); }},
        {"menu home", eUi_menuWnd, [] { Wnd<MenuWnd>(eUi_menuWnd)->OnBtnHomeClick(); }},
        {"no-more-moves new deal", eUi_noMoreMoveWnd,
         [] { Wnd<NoMoreMoveWnd>(eUi_noMoreMoveWnd)->OnBtnNewDealClick(); }},
        {"no-more-moves wand", eUi_noMoreMoveWnd,
         [] { Wnd<NoMoreMoveWnd>(eUi_noMoreMoveWnd)->OnBtnMagicClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        engine::PlayerPrefs::SetString("UserData", Player(999));
        BootHome();
        StartFromHome();  // no saved table: the first deal starts a second later
        int deals = 0;
        // Added while the first deal is still to come, so that deal is counted as well: this is
        // the 1 in the expected number of deals.
        auto token = Messenger::AddListener<int, KelvaraGame::Define::LevelType>(
            KelvaraGame::EventDefine::START_GAME, [&](int, KelvaraGame::Define::LevelType) { ++deals; });
        // Taken before the first press, so a lost game counted by any of the three presses would
        // show in the difference.
        const int played = Played();
        Ui()->ShowWnd(c.window);
        c.press();
        Frames(20);
        c.press();  // and again while it is being dealt
        ASSERT_NE(SettledTable(), nullptr);
        c.press();  // a settled deal: now it acts
        Frames(30);
        // Only the wait matters, so the result is dropped; a row that ends on the home screen is
        // held to the same counts.
        SettledTable();
        // All three presses of the wand row together leave the flag at 1, and the other rows leave
        // it at 0.
        EXPECT_EQ(ClientManager::Instance()->UserData().isUsedHelpMagic,
                  c.window == eUi_noMoreMoveWnd && std::string(c.name).ends_with("wand"));
        const bool ends = std::string(c.name).ends_with("new deal") || std::string(c.name).ends_with("retry");
        // For "menu retry" the third press ends a real deal, which gives one more game played and
        // 2 deals in all. For "menu home" the games played stay the same and there is 1 deal.
        EXPECT_EQ(Played(), played + (ends ? 1 : 0));
        EXPECT_EQ(deals, 1 + (ends ? 1 : 0));
    }
}

TEST_F(DealTest, a_double_new_deal_deals_once_and_counts_one_lost_game) {
    BootIntoDeal();
    int deals = 0;
    // Added after the first deal has settled, so only the deals asked for by the two windows are
    // counted.
    auto token = Messenger::AddListener<int, KelvaraGame::Define::LevelType>(
        KelvaraGame::EventDefine::START_GAME, [&](int, KelvaraGame::Define::LevelType) { ++deals; });
    const int played = Played();
    for (eUi window : {eUi_menuWnd, eUi_noMoreMoveWnd}) {
        SCOPED_TRACE(window);
        ASSERT_NE(SettledTable(), nullptr);
        Ui()->ShowWnd(window);
        Frames(30);
        engine::Button* newDeal =
            window == eUi_menuWnd ? Wnd<MenuWnd>(window)->btnNewDeal : Wnd<NoMoreMoveWnd>(window)->btnNewDeal;
        // The place is taken once and the presses are sent to it directly. Click would fail on the
        // later ones if the button had already gone with its window.
        const engine::Vec3 at = newDeal->transform()->position();
        // Two presses fall in one frame and a third comes a frame later, when the first has
        // already been acted on. Over both windows that makes six presses, for 2 deals and 2 lost
        // games.
        engine::Input::ClickAtCanvas({at.x, at.y});
        engine::Input::ClickAtCanvas({at.x, at.y});
        Frames(1);
        engine::Input::ClickAtCanvas({at.x, at.y});
        Frames(60);
    }
    ASSERT_NE(SettledTable(), nullptr);
    EXPECT_EQ(deals, 2);
    EXPECT_EQ(Played(), played + 2);
    EXPECT_EQ(Stats::Instance().reason, Stats::REASON_DEAD_GAME);
}

TEST_F(DealTest, the_wand_is_free_once_then_needs_a_video_and_without_one_the_window_closes) {
    BootIntoDeal();
    ASSERT_TRUE(GamePlayControl::instance->CanUseMagicWand());
    auto* wand = Wnd<NoMoreMoveWnd>(eUi_noMoreMoveWnd);
    Ui()->ShowWnd(eUi_noMoreMoveWnd);
    Frames(30);
    EXPECT_TRUE(wand->goFree->activeSelf());
    EXPECT_FALSE(wand->goAD->activeSelf());
    Click(wand->btnMagic);
    EXPECT_EQ(Stats::Instance().wands, 1);
    EXPECT_EQ(ClientManager::Instance()->UserData().isUsedHelpMagic, 1);
    EXPECT_TRUE(wand->isHelperMagic) << "the idle pause waits for the wand";
    // The offer changes from free to video as soon as the free wand is spent, while its hold is
    // still running.
    EXPECT_TRUE(wand->goAD->activeSelf());
    // Two seconds at 60 frames, longer than the hold, which the next test finds to end between 80
    // and 92 frames.
    Frames(120);
    EXPECT_FALSE(wand->isHelperMagic) << "the game window ended the wand's hold";
    ASSERT_NE(SettledTable(), nullptr);

    // No video ready: a tip, the window closes, nothing is used.
    Ui()->ShowWnd(eUi_noMoreMoveWnd);
    Frames(30);
    Click(wand->btnMagic, 30);
    EXPECT_FALSE(Shown(eUi_noMoreMoveWnd));
    EXPECT_EQ(Stats::Instance().wands, 1);
    // Exactly one: a tip raised twice for a single press would fail here.
    EXPECT_EQ(Count("TipsPopup"), 1);
    engine::GameObject* tip = engine::GameObject::Find("TipsPopup");
    engine::GameObject* tipText = tip ? tip->FindChild("Bg/Text") : nullptr;
    ASSERT_NE(tipText, nullptr);
    // The key itself is checked too, because the comparison below would also pass if both texts
    // came from the same missing key.
    EXPECT_TRUE(engine::Localization::Has("tips.hint.noad"));
    EXPECT_EQ(tipText->GetComponent<engine::Text>()->text(), engine::Localization::Get("tips.hint.noad"));

    // A watched video pays the wand; the display's wand button takes the same way.
    VideosReady(true);
    Game()->OnBtnWandClick();
    Frames(2);  // the network's report comes a frame later
    EXPECT_EQ(Stats::Instance().wands, 2);
    EXPECT_EQ(GameController::Peek()->AdSituation(), "dead_game_magic");
}

TEST_F(DealTest, a_second_wand_restarts_the_hold_and_only_its_completion_runs) {
    BootIntoDeal();
    GameWnd* game = Game();
    auto* wand = Wnd<NoMoreMoveWnd>(eUi_noMoreMoveWnd);
    std::string ran;
    // Set by hand because PlayHelpMagic is called directly here, without the wand button that
    // raises the flag. The end of the hold is what clears it.
    wand->isHelperMagic = true;
    game->PlayHelpMagic({0, 0, 0}, [&] { ran += "first "; });
    Frames(60);
    game->PlayHelpMagic({0, 0, 0}, [&] { ran += "second "; });
    // By now 140 frames have passed since the first call, well past one hold. The flag is still
    // up, so the second call started the time afresh.
    Frames(80);  // 1.33 s after the second
    EXPECT_TRUE(wand->isHelperMagic);
    // 92 frames after the second call, about 1.53 seconds, the hold is over.
    Frames(12);
    EXPECT_FALSE(wand->isHelperMagic);
    EXPECT_EQ(ran, "second ");
}

TEST_F(DealTest, the_pause_offers_coins_for_a_video_from_the_second_level_and_pays_into_the_record) {
    struct Case {
        int roundOrder;
        bool ready;
        bool offer;
    };
    // The offer needs both a level past the first and a ready video. The first row lacks the
    // level, the second the video, and the third has both.
    for (const Case& c : {Case{0, true, false}, Case{2, false, false}, Case{2, true, true}}) {
        SCOPED_TRACE(c.roundOrder);
        Again();
        SaveRoundOrder(c.roundOrder);
        if (!c.ready) standinads::Ready(false);  // before the answered consent starts the ads
        BootIntoDeal();
        VideosReady(c.ready);
        Ui()->ShowWnd(eUi_pauseWnd);
        auto* pause = Wnd<PauseWnd>(eUi_pauseWnd);
        EXPECT_TRUE(GameController::Peek()->IsShowPauseWnd());
        Frames(30);
        EXPECT_EQ(pause->btnWatchAD->gameObject()->activeSelf(), c.offer);
        if (!c.offer) {
            Click(pause->btnContinue, 30);
            EXPECT_FALSE(Shown(eUi_pauseWnd));
            EXPECT_FALSE(GameController::Peek()->IsShowPauseWnd());
            continue;
        }
        const double before = ClientManager::Instance()->UserData().Coin;
        const int amount = DataManager::Instance()->GetMiscInfo().watchADInLobby;
        // With an amount of 0 the credit check below would pass without any payment.
        ASSERT_GT(amount, 0);
        EXPECT_NE(pause->txtFreeCoins->text().find(std::to_string(amount)), std::string::npos);
        Click(pause->btnWatchAD, 4);
        // Checked 4 frames after the press, long before the window has to be gone, so the payment
        // does not wait for anything shown in between.
        EXPECT_EQ(ClientManager::Instance()->UserData().Coin, before + amount)
            << "credited with the report, saved";
        EXPECT_EQ(ClientManager::Instance()->AdsMethodsData().PauseCoin.num, 1);
        Frames(180);
        EXPECT_FALSE(Shown(eUi_pauseWnd));
        // The saved 321 coins are whole, so the cast loses nothing: with an amount of 50 the text
        // would have to be "371".
        EXPECT_EQ(Game()->txtCoin->text(), std::to_string(static_cast<int>(before) + amount));
    }
}

TEST_F(DealTest, the_celebration_path_follows_the_levels_started_and_cards_launch_kings_of_clubs_first) {
    // Orders 1, 2 and 3 give the path of the same number and ignore the second value: (1, 3) gives
    // 1. Any other order tried takes the second value: (4, 2) gives 2, (9, 1) gives 1 and (0, 3)
    // gives 3.
    for (auto [order, r, id] : {std::tuple{1, 3, 1}, {2, 1, 2}, {3, 1, 3}, {4, 2, 2}, {9, 1, 1}, {0, 3, 3}})
        EXPECT_EQ(SolitaireResultAnimBase::PathIdFor(order, r), id) << order;
    BootIntoDeal();
    const auto& cards = ResultAnimManager::Instance()->CardDict();
    // The 52 cards lie in four runs of 13: clubs from index 0, hearts from 13, diamonds from 26
    // and spades last, ending with the ace at 51. The size is asserted first because the fixed
    // indexes below depend on it.
    ASSERT_EQ(cards.size(), 52u);
    EXPECT_EQ(cards.front().second->suit, KelvaraGame::Define::CLUB);
    EXPECT_EQ(cards.front().second->rank, 13);
    EXPECT_EQ(cards.back().second->suit, KelvaraGame::Define::SPADE);
    EXPECT_EQ(cards.back().second->rank, 1);
    EXPECT_EQ(cards[13].second->suit, KelvaraGame::Define::HEART);
    EXPECT_EQ(cards[26].second->suit, KelvaraGame::Define::DIAMOND);
}

TEST_F(DealTest, the_celebration_runs_the_cards_round_the_path_and_hands_over_to_the_result_window) {
    BootIntoDeal();
    ResultAnimManager::Instance()->PlayResultAnim();
    EXPECT_FALSE(Game()->topGo->activeSelf());
    EXPECT_FALSE(GameController::Peek()->IsGaming);
    // The celebration runs at 54 frames a second, so waits during it are counted in 54s: this is 3
    // seconds, or 162 frames. The rate is back at 60 once it is over.
    Frames(3 * 54);  // mid-flight
    EXPECT_EQ(engine::Time::targetFrameRate(), 54);
    const auto& cards = ResultAnimManager::Instance()->CardDict();
    int moving = 0;
    for (const auto& [key, card] : cards) moving += engine::Tweens::IsTweening(card->transform());
    // More than 30 of the 52 is enough; the check does not ask every card to be moving in this one
    // frame.
    EXPECT_GT(moving, 30);
    Frames(6 * 60);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    for (const auto& [key, card] : cards) {
        EXPECT_FALSE(engine::Tweens::IsTweening(card->transform())) << card->ToString();
        // The celebration leaves the cards at 0.63 of their size. The torn-down case below uses
        // this to tell a freshly dealt card from one left over.
        EXPECT_NEAR(card->transform()->localScale().x, 0.63f, 1e-3);
    }
    EXPECT_FALSE(Shown(eUi_gameWnd));
    EXPECT_TRUE(Shown(eUi_resultWnd));
}

// The hops chain on for ever; torn down early, a celebration leaves no card moving, and a deal
// dealt meanwhile lies where the table says.
TEST_F(DealTest, a_celebration_torn_down_mid_flight_stops_every_card_tween) {
    BootIntoDeal();
    ResultAnimManager::Instance()->PlayResultAnim();
    Frames(2 * 54);
    Thing::DestroyAllThing();
    Frames(2);
    const auto& cards = ResultAnimManager::Instance()->CardDict();
    for (const auto& [key, card] : cards) EXPECT_FALSE(engine::Tweens::IsTweening(card->transform()));
    // Half a second more, so that a hand-over still waiting to fire would have time to hide the
    // game window.
    Frames(30);
    EXPECT_TRUE(Shown(eUi_gameWnd)) << "nothing handed over";

    ResultAnimManager::Instance()->PlayResultAnim();
    Frames(2 * 54);
    // Deals over a running celebration, with no teardown by the test this time: starting the new
    // game has to stop the cards itself.
    GamePlayControl::instance->StartNewGame();
    GamePlayControl* ctrl = SettledTable();
    ASSERT_NE(ctrl, nullptr);
    Frames(60);
    for (const auto& [key, card] : cards) {
        EXPECT_FALSE(engine::Tweens::IsTweening(card->transform()));
        // Full size means the deal has set the card again; a card still shrunk by the celebration
        // would be below 1.
        EXPECT_NEAR(card->transform()->localScale().x, 1.0f, 1e-3) << card->ToString();
    }
    EXPECT_TRUE(Shown(eUi_gameWnd));
}

// Pictures of the deal's windows for a person to look at: TIDEMOOR_SHOTS=folder.
TEST_F(DealTest, pictures_of_the_deal_windows) {
    const char* folder = std::getenv("TIDEMOOR_SHOTS");
    // An empty value counts as not set. GTEST_SKIP returns from the test, so nothing is created or
    // drawn.
    if (!folder || !*folder) GTEST_SKIP() << "TIDEMOOR_SHOTS names no folder";
    std::filesystem::create_directories(folder);
    for (auto [w, h] : {std::pair{540, 960}, {1280, 720}}) {
        Again();
        engine::EngineConfig config;
        config.windowWidth = w;
        config.windowHeight = h;
        config.screenshotPath = std::string(folder) + "/last.png";  // every frame is kept for a picture
        auto surface = std::make_unique<engine::SdlBackend>(engine::SdlBackend::Mode::Surface);
        // The plain pointer is taken before the move, because the engine owns the backend from
        // Init on and the pictures still need to reach it.
        engine::SdlBackend* backend = surface.get();
        ASSERT_TRUE(engine::Engine::Get().Init(config, std::move(surface)));
        // Three levels started and a later guide step, so the gear is shown, its highlight is up
        // for the first picture, and the pause can offer its coins.
        SaveRoundOrder(3);
        BootIntoDeal(Player(GuideManager::Step::BuyFishFinish));
        // Ready before the pause window opens, so that its picture includes the video offer.
        VideosReady(true);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        // Runs one frame first, so the picture holds the latest state. At 540 by 960 the display
        // is saved as deal-hud-540x960.png.
        auto shot = [&](const std::string& name) {
            Frames(1);
            EXPECT_TRUE(backend->SaveScreenshot(std::string(folder) + "/deal-" + name + "-" + size + ".png"));
        };
        shot("settings-guide");
        // Pressing the gear takes the highlight down, which keeps the mask out of the later
        // pictures. The settings window it opens is then hidden again.
        Click(Game()->btnSetting, 40);
        Ui()->HideWnd(eUi_settingWnd);
        Frames(40);
        // A few moves into the deal.
        for (int i = 0; i < 3; ++i) {
            auto* stock = MoveRule::Instance().GetCardDeck();
            stock->OnTapCard(stock->GetTopCard());
            Frames(30);
        }
        shot("hud");
        Click(Game()->btnMenu, 40);
        shot("menu");
        Wnd<MenuWnd>(eUi_menuWnd)->OnBtnCloseClick();
        Frames(30);
        Ui()->ShowWnd(eUi_pauseWnd);
        Frames(40);
        shot("pause");
        Wnd<PauseWnd>(eUi_pauseWnd)->OnBtnContinueClick();
        Frames(30);
        Ui()->ShowWnd(eUi_noMoreMoveWnd);
        Frames(40);
        shot("nomoremoves");
        Wnd<NoMoreMoveWnd>(eUi_noMoreMoveWnd)->OnBtnBackClick();
        Frames(30);
        // The completion is left empty, as only the look matters here. The picture is taken 20
        // frames in, and the 120 after it outlast the hold before the celebration starts.
        Game()->PlayHelpMagic({0, 200, 0}, {});
        Frames(20);
        shot("wand");
        Frames(120);
        for (CardBase* card : GamePlayControl::instance->Deck()) card->Flip(true, 0);  // as a won table lies
        ResultAnimManager::Instance()->PlayResultAnim();
        // 2.5 seconds at the celebration's 54 frames a second, which is 135 frames.
        Frames(int(2.5 * 54));
        shot("celebration");
        // The scene is cleared while the drawing backend is still there, then the engine goes back
        // to headless for the next size and for other tests. The backend pointer and the shot
        // helper are not for use past this point.
        engine::Scene::Current().Clear();
        engine::Engine::Get().Init(engine::EngineConfig{.headless = true});
    }
}

}  // namespace
