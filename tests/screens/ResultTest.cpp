// The result window and the reward of a win: which fish turn into how many coins, when the
// buttons come alive, that collect pays once and at once, that a video doubles the coins,
// and that a game killed anywhere in the sequence pays the win exactly once.
#include <sys/wait.h>
#include <unistd.h>

#include "data/GuideManager.h"
#include "engine/Application.h"
#include "engine/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/screens/ResultSupport.h"

namespace {

// Runs wins over saved records and compares what the player is left with, as one Expected, at
// chosen moments. The first test only computes the reward; the others write a player and a table
// one card from won, start the game, win with one tap and step frames to the moment they check.
// The records have to be written before the start, which is what reads them. The last test plays
// the win in a forked child, so the parent can judge it only by what the store holds on the next
// start.
struct Expected {
    double coin, exp, star;
    int level;
};

// Takes a copy of the live player record, not of the saved one. The values are listed in the field
// order of Expected, and the brace lists in the tests, such as {100, 15, 6, 4}, rely on the same
// order: coin, exp, star, level.
Expected Records() {
    const UserData& u = ClientManager::Instance()->UserData();
    return {u.Coin, u.Exp, u.Star, u.Level};
}

// Uses EXPECT for each field, so one wrong record reports all its differences at once and the test
// goes on. The text in where tells apart the several calls a test makes.
void ExpectRecords(const Expected& want, const std::string& where) {
    const Expected got = Records();
    EXPECT_EQ(got.coin, want.coin) << where;
    EXPECT_EQ(got.exp, want.exp) << where;
    EXPECT_EQ(got.star, want.star) << where;
    EXPECT_EQ(got.level, want.level) << where;
}

// Two fish in the tank: the whale shark (49 coins) and the clownfish (2.5, so 2). The misc
// table gives a win 30 coins and 10 experience; level 4 ends at 20.
const std::vector<std::pair<int, int>> kTwoFish{{24, 1}, {1, 1}};
constexpr int kTwoFishCoins = 30 + 49 + 2;
const Expected kPaid{100 + kTwoFishCoins, 5, 7, 5};  // 15 + 10 experience leaves level 4 with 5

}  // namespace

TEST_F(ResultTest, a_win_is_worth_its_coins_and_the_whole_coins_of_the_six_best_fish_of_the_tank) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> fish;
        const char* player;
        std::vector<int> shown;
        int coin, exp;
    };
    // In the first case the stored 24 and the one in tank 2 are left out. Seven fish remain in
    // tank 1, the clownfish is worth least and drops out, and the win gives 30 + 49 + 43 + 37 + 33
    // + 29 + 25 = 246. In the second the clownfish counts 2 and the other two 6 together, so 30 +
    // 8 = 38.
    const Case cases[] = {
        {"seven fish, one stored, one in another tank",
         {{1, 1}, {19, 1}, {24, -1}, {20, 1}, {21, 1}, {24, 2}, {22, 1}, {23, 1}, {24, 1}},
         kPlayer,
         {24, 23, 22, 21, 20, 19},
         30 + 49 + 43 + 37 + 33 + 29 + 25,
         10},
        {"equal worth: the higher id first; 2.5 coins count 2",
         {{2, 1}, {1, 1}, {3, 1}},
         kPlayer,
         {3, 2, 1},
         38,
         10},
        {"two of a kind both count", {{5, 1}, {5, 1}}, kPlayer, {5, 5}, 38, 10},
        {"no fish", {}, kPlayer, {}, 30, 10},
        {"a level the table has no row for earns no experience",
         {},
         R"({"GuideStep":999,"isGetLevelUpReward":1,"Coin":100.0,"Level":900})",
         {},
         30,
         0},
    };
    // Each case is a full new start over its own records, so no fish or level carries over from
    // the case before. OfWin is asked directly, without a table being played.
    for (const Case& c : cases) {
        SavePlayer(c.fish, c.player);
        ASSERT_TRUE(Restart()) << c.what;
        const ResultReward r = ResultReward::OfWin();
        EXPECT_EQ(r.fish, c.shown) << c.what;
        EXPECT_EQ(r.coin, c.coin) << c.what;
        EXPECT_EQ(r.exp, c.exp) << c.what;
    }
}

TEST_F(ResultTest, the_window_counts_every_coin_in_and_its_buttons_wake_only_after_the_last_one_landed) {
    SavePlayer(kTwoFish);
    SaveTableOneCardFromWon();
    ASSERT_TRUE(Boot());
    // The first fish's slot far off to the left: its coin flies much longer than the second's,
    // so the last fish to start is not the last coin to land.
    auto* slot = Result()->gameObject()->FindChild("Content/Center/Box/FishList/FishItem0");
    ASSERT_NE(slot, nullptr);
    // Has to happen before the win, while the window is still hidden, so that the flight already
    // starts from the moved slot.
    slot->GetComponent<engine::RectTransform>()->setAnchoredPosition({-2600, 0});
    ASSERT_TRUE(WinTheSavedTable());
    ASSERT_TRUE(FramesUntil([] { return Shown(eUi_resultWnd); }));
    auto* coins = Result()->gameObject()->FindChild("Content/Center/Rewards/Coin/txtCoin");
    ASSERT_NE(coins, nullptr);
    auto* coinText = coins->GetComponent<engine::Text>();
    // The count starts from the coins of the win alone. FramesUntil tests its condition before
    // each step, so this reads the window in the first frame it is found shown, before any fish
    // has added its coins.
    EXPECT_EQ(coinText->text(), "30");
    EXPECT_EQ(Result()->FishIDList(), (std::vector<int>{24, 1}));
    engine::GameObject* note = Result()->gameObject()->FindChild("Content/Center/Box/TrayNote");
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->activeSelf()) << "the tray holds its fish";

    // Keeps each new text once, by comparing it with the last one kept. The whale shark starts
    // first but flies far, so the clownfish's 2 arrives before it: 30, then 30 + 2 = 32, then 32 +
    // 49 = 81. Buttons that woke after the last start instead of the last landing would end the
    // loop early and leave 81 out.
    std::vector<std::string> seen{coinText->text()};
    for (int frame = 0; frame < 900 && !Result()->ButtonsAlive(); ++frame) {
        Frames(1);
        if (coinText->text() != seen.back()) seen.push_back(coinText->text());
    }
    // The loop also ends after 900 frames, so this tells a finished count from one that ran out of
    // time.
    ASSERT_TRUE(Result()->ButtonsAlive());
    EXPECT_EQ(seen, (std::vector<std::string>{"30", "32", "81"})) << "the clownfish's coin lands first";
    EXPECT_EQ(Result()->CurScore(), kTwoFishCoins);
    EXPECT_EQ(Result()->AnimTriggerName(), "UpHaveFishNoAD");
    EXPECT_TRUE(note->activeSelf()) << "the fish have all gone to coins";
    EXPECT_FALSE(Result()->WatchADShown()) << "no video is ready";
}

TEST_F(ResultTest, collect_pays_the_win_at_once_and_a_second_press_pays_nothing) {
    SavePlayer(kTwoFish);
    SaveTableOneCardFromWon();
    ASSERT_TRUE(Boot());
    int rateAsked = 0;
    // The comma expression counts the call and then answers true, so a request for a rating would
    // show up in rateAsked even though the test expects none.
    KelvaraSDK::RateController::ruleForTest = [&] { return ++rateAsked, true; };
    ASSERT_TRUE(WinTheSavedTable());
    // Winning alone changes no record. The reward exists only as the pending claim until collect
    // turns it into coins, experience and a star.
    ExpectRecords({100, 15, 6, 4}, "won, not yet collected");
    EXPECT_TRUE(ResultReward::Pending()) << "the claim is saved with the win";
    ASSERT_TRUE(FramesUntil([] { return Shown(eUi_resultWnd) && Result()->ButtonsAlive(); }));

    engine::Button* collect = ResultButton("btnAck");
    Click(collect);
    // Checked one frame after the press, while the flights are still to come: the records must not
    // wait for the animation.
    ExpectRecords(kPaid, "just collected");
    EXPECT_FALSE(ResultReward::Pending());
    Click(collect);
    // Calls the handler directly as well, because a click could be stopped by a button that no
    // longer reacts. The handler itself has to refuse a second payment.
    Result()->OnBtnAck();
    ExpectRecords(kPaid, "pressed again");

    ASSERT_TRUE(FramesUntil([] { return !Shown(eUi_resultWnd) && FlyItem::ActiveFlights() == 0; }));
    // Leaves time for anything that might still pay late, after the window has closed and the last
    // flight has ended.
    Frames(120);
    ExpectRecords(kPaid, "after every flight");
    EXPECT_TRUE(Shown(eUi_mainWnd));
    EXPECT_FALSE(Shown(eUi_gameWnd));
    EXPECT_EQ(rateAsked, 0) << "a win that raised the level asks for no rating";
}

TEST_F(ResultTest, a_win_worth_no_coins_still_pays_its_experience_and_ends_its_sequence) {
    // The player has no star field, so the single star expected at the end is the one from this
    // win. From 0 experience the win's 10 stay below the 20 that end level 4, so the level does
    // not rise.
    SavePlayer({}, R"({"GuideStep":999,"isGetLevelUpReward":1,"Coin":100.0,"Level":4,"Exp":0.0})");
    SaveTableOneCardFromWon();
    ASSERT_TRUE(Boot());
    // Changes the loaded table in memory, so it must come after the start and before the win. With
    // no fish either, the reward is 0 coins.
    const_cast<MiscInfo&>(DataManager::Instance()->GetMiscInfo()).winAddCoin = 0;
    int rateAsked = 0;
    KelvaraSDK::RateController::ruleForTest = [&] { return ++rateAsked, false; };
    ASSERT_TRUE(WinTheSavedTable());
    ASSERT_TRUE(FramesUntil([] { return Shown(eUi_resultWnd) && Result()->ButtonsAlive(); }));
    EXPECT_EQ(Result()->AnimTriggerName(), "UpNoFishNoAD");
    EXPECT_TRUE(Result()->gameObject()->FindChild("Content/Center/Box/TrayNote")->activeSelf())
        << "the empty tray";
    Click(ResultButton("btnAck"));
    // Waits for the rating as well as for the closed window, since the rating comes at the end of
    // the sequence. A chain that stopped at the empty coin flight would time out here.
    ASSERT_TRUE(FramesUntil([&] { return !Shown(eUi_resultWnd) && rateAsked > 0; }))
        << "the coin flight of nothing still hands over to the experience flight and the rating";
    ExpectRecords({100, 10, 1, 4}, "after the sequence");
    EXPECT_EQ(FlyItem::ActiveFlights(), 0);
    EXPECT_EQ(rateAsked, 1);
}

TEST_F(ResultTest, a_watched_video_doubles_the_coins_and_collects_at_once) {
    SavePlayer(kTwoFish);
    SaveTableOneCardFromWon();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(standinads::Start());
    // Two chances counted already: this showing's makes the third, which the schedule offers on.
    Client().AdsMethodsData().LevelDouble.frq = 2;
    ASSERT_TRUE(WinTheSavedTable());
    ASSERT_TRUE(FramesUntil([] { return Shown(eUi_resultWnd) && Result()->ButtonsAlive(); }));
    ASSERT_TRUE(Result()->WatchADShown());
    EXPECT_EQ(Result()->AnimTriggerName(), "UpHaveFishHaveAD");

    Click(ResultButton("btnWatchAD"));
    ASSERT_TRUE(standinads::Showing());
    standinads::Finish();
    // Read right after the video ends, with no frame stepped between: 100 + 2 * 81 = 262 coins.
    // Only the coins double; experience, star and level are those of a plain collect.
    ExpectRecords({100 + 2 * kTwoFishCoins, 5, 7, 5}, "after the video");
    EXPECT_EQ(Client().AdsMethodsData().LevelDouble.num, 1);
    auto* coins = Result()->gameObject()->FindChild("Content/Center/Rewards/Coin/txtCoin");
    EXPECT_EQ(coins->GetComponent<engine::Text>()->text(), "+" + std::to_string(2 * kTwoFishCoins));
    // Neither button may pay once the video has: a second offer would add coins again, and collect
    // would add the plain 81.
    Click(ResultButton("btnWatchAD"));
    Click(ResultButton("btnAck"));
    ExpectRecords({100 + 2 * kTwoFishCoins, 5, 7, 5}, "pressed again");
}

// The double offer of the result window through each network alone: the network's own overlay
// takes the screen with the game paused under it, the video pays exactly once, and the game
// goes on to the next screen.
TEST_F(ResultTest, each_network_plays_the_double_offer_in_its_own_overlay_and_pays_it_once) {
    struct Case {
        const char* provider;
        const platform::adkit::Network* network;
    };
    const Expected doubled{100 + 2 * kTwoFishCoins, 5, 7, 5};
    for (const Case& c :
         {Case{"admob", &platform::google::Network()}, Case{"fb", &platform::social::Network()},
          Case{"u3d", &platform::engineads::Network()}}) {
        // Adds the provider to every failure in this pass, including those reported inside
        // ExpectRecords.
        SCOPED_TRACE(c.provider);
        SavePlayer(kTwoFish);
        SaveTableOneCardFromWon();
        // Served before the start: from the second case on, the kept consent answer starts
        // the ads at once.
        const std::string table = standinads::ShippedTable({{"ad_provider", std::string(c.provider) + "=1"}});
        standinads::ServeSettings(table);
        ASSERT_TRUE(Restart());
        ASSERT_TRUE(standinads::Start(true, table));
        Client().AdsMethodsData().LevelDouble.frq = 2;
        ASSERT_TRUE(WinTheSavedTable());
        ASSERT_TRUE(FramesUntil([] { return Shown(eUi_resultWnd) && Result()->ButtonsAlive(); }));
        ASSERT_TRUE(Result()->WatchADShown());
        // Remembered before the video, so the check below asks for a growth of one whatever count
        // this pass began with.
        const int watched = Client().AdsMethodsData().LevelDouble.num;

        Click(ResultButton("btnWatchAD"));
        Frames(2);
        ASSERT_TRUE(standinads::Showing());
        EXPECT_EQ(platform::adkit::ShowingTitle(), c.network->title());
        EXPECT_TRUE(engine::Application::isPaused()) << "the app is paused under the ad";
        standinads::Finish();
        EXPECT_FALSE(engine::Application::isPaused());
        EXPECT_FALSE(standinads::Showing());
        ExpectRecords(doubled, "after the video");
        // Reports the same video finished a second time, after it was paid. The three frames let a
        // late payment show before the records are compared.
        standinads::ReportAgain(KelvaraSDK::AdBase::rewardvideo_finished);
        Frames(3);
        ExpectRecords(doubled, "a repeated report");
        EXPECT_EQ(Client().AdsMethodsData().LevelDouble.num, watched + 1);

        Click(ResultButton("btnAck"));
        ASSERT_TRUE(FramesUntil([] { return !Shown(eUi_resultWnd); }));
        ExpectRecords(doubled, "collected");
    }
}

// Each step is run in a child process that is killed there (it ends without a word to the
// store, as a killed process does); the next start must leave the player paid exactly once.
TEST_F(ResultTest, a_game_killed_at_any_step_of_the_result_sequence_is_paid_exactly_once_on_the_next_start) {
    // The function reach runs in the child after the win, steps the game to the point where it is
    // to die and answers whether it got there.
    struct Step {
        const char* name;
        std::function<bool()> reach;
    };
    auto alive = [] { return Shown(eUi_resultWnd) && Result()->ButtonsAlive(); };
    // Presses collect through its handler once the buttons are alive. The later steps build on it
    // and differ only in how far they let the sequence run on.
    auto collect = [alive] {
        if (!FramesUntil(alive)) return false;
        Result()->OnBtnAck();
        return true;
    };
    const Step steps[] = {
        {"the won table, before the window", [] { return true; }},
        {"the window counting the fish",
         [] {
             // A score of 30 means the window is up and no fish has been added yet; 150 more
             // frames then carry it into the count. The comma expression steps the frames and
             // answers true.
             return FramesUntil([] { return Shown(eUi_resultWnd) && Result()->CurScore() == 30; }) &&
                    (Frames(150), true);
         }},
        {"the buttons alive", [alive] { return FramesUntil(alive); }},
        {"the star flying home", [collect] { return collect() && (Frames(20), true); }},
        {"the window closing over home",
         [collect] { return collect() && FramesUntil([] { return Shown(eUi_mainWnd); }); }},
        {"the coins flying to the bar",
         [collect] { return collect() && FramesUntil([] { return !Shown(eUi_resultWnd); }); }},
        {"all done",
         [collect] {
             return collect() && FramesUntil([] { return !Shown(eUi_resultWnd); }) && (Frames(240), true);
         }},
    };
    for (const Step& step : steps) {
        engine::PlayerPrefs::DeleteAll();
        SavePlayer(kTwoFish);
        SaveTableOneCardFromWon();
        // Closed before the fork, so the child does not inherit an open store that the parent goes
        // on using.
        engine::PlayerPrefs::Close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const bool reached = Boot() && WinTheSavedTable() && step.reach();
            // _exit skips static destructors and exit handlers, so nothing gets a last chance to
            // save. Checks that fail in the child do not reach the parent's results; the exit
            // code, 0 or 3, is all it learns.
            _exit(reached ? 0 : 3);
        }
        int status = 0;
        // The child must have ended before the parent starts the game on the same store. WIFEXITED
        // also turns a child that crashed into a failure.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not reach " << step.name;
        ASSERT_TRUE(Restart()) << step.name;
        // The same records are expected whether the child died before collect, when this start has
        // to pay the claim, or after it, when there is nothing left to pay.
        ExpectRecords(kPaid, step.name);
        EXPECT_FALSE(ResultReward::Pending()) << step.name;
        // The second start proves the claim is gone from the store too: one left behind after
        // payment would be paid again here, giving 262 coins instead of 181.
        ASSERT_TRUE(Restart()) << step.name;
        ExpectRecords(kPaid, std::string(step.name) + ", a second start");
        Fresh();
    }
}
