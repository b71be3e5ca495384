// The aquarium hub: the tank made from the player's records, the counted dialog blur, the
// idle pause during a deal, the pause broadcast, and developer keys only where they belong.
#include "aquarium/PostGaussianBlur.h"
#include "data/ClientManager.h"
#include "data/DataManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "framework/EventDefine.h"
#include "framework/UIManager.h"
#include "framework/WndBase.h"
#include "tests/aquarium/AquariumTest.h"
#include "tests/common/StandInWindows.h"

namespace {

// Drives the aquarium's controller and watches the windows, the blur, the idle timer and the fish
// it makes. The fixture puts a bare window behind each id the controller may show or hide, so that
// only visibility is tested and no window logic takes part. The tests set the controller's state
// directly, let frames or seconds pass, and then ask Shown or Blurred. Tests that touch coins or
// fish records first run the client's Init, and the fish test also needs the data tables.
class PlainWnd : public WndBase {};
class HomeWnd : public PlainWnd {};
class PauseWnd : public PlainWnd {};
class ResultWnd : public PlainWnd {};
class NoMoreMoveWnd : public PlainWnd {};

class GameControllerTest : public AquariumTest {
protected:
    void SetUp() override {
        AquariumTest::SetUp();
        windows.Begin();
        windows.Place<HomeWnd>(eUi_mainWnd);
        windows.Place<PauseWnd>(eUi_pauseWnd);
        windows.Place<ResultWnd>(eUi_resultWnd);
        windows.Place<NoMoreMoveWnd>(eUi_noMoreMoveWnd);
        // The windows must be placed before Start, and the UI manager is read only once Start has
        // succeeded.
        ASSERT_TRUE(windows.Start());
        ui = windows.ui;
    }
    void TearDown() override {
        // Torn down in the reverse order of SetUp: the windows go while the aquarium still stands.
        windows.End();
        AquariumTest::TearDown();
    }
    bool Shown(eUi id) const { return windows.Shown(id); }
    bool Blurred() { return gc->postGaussianBlur()->enabled(); }

    StandInWindows windows;
    UIManager* ui = nullptr;
};

TEST_F(GameControllerTest, TheBlurIsCountedAndOnlyAHiddenHomeWindowComesBack) {
    ui->ShowWnd(eUi_mainWnd);
    gc->ShowGaussianBlur();
    gc->ShowGaussianBlur();  // a second dialog over the first
    EXPECT_TRUE(Blurred());
    EXPECT_FALSE(Shown(eUi_mainWnd));
    // The count goes from 2 to 1 here. Only the step from 1 to 0 ends the blur and brings the home
    // window back.
    gc->HideGaussianBlur();
    EXPECT_TRUE(Blurred()) << "one dialog is still open";
    EXPECT_FALSE(Shown(eUi_mainWnd));
    gc->HideGaussianBlur();
    EXPECT_FALSE(Blurred());
    EXPECT_TRUE(Shown(eUi_mainWnd));
    gc->HideGaussianBlur();  // a hide without its show changes nothing
    EXPECT_EQ(gc->blurCount(), 0);
    EXPECT_TRUE(Shown(eUi_mainWnd));

    // A home window that was not showing is not brought up by the blur's end.
    ui->HideWnd(eUi_mainWnd);
    // The home window is already hidden when the blur starts, so the blur has nothing to restore
    // at its end.
    gc->ShowGaussianBlur();
    gc->HideGaussianBlur();
    EXPECT_FALSE(Shown(eUi_mainWnd));
    // During a deal nothing is blurred or hidden.
    gc->IsGaming = true;
    ui->ShowWnd(eUi_mainWnd);
    gc->ShowGaussianBlur();
    EXPECT_FALSE(Blurred());
    EXPECT_TRUE(Shown(eUi_mainWnd));
    EXPECT_EQ(gc->blurCount(), 0);
}

TEST_F(GameControllerTest, ThreeIdleMinutesInADealOpenThePauseOnceWhenNothingForbidsIt) {
    struct Case {
        const char* what;
        bool gaming, canPause;
        eUi alsoShown;
        bool opens;
    };
    const Case cases[] = {
        {"a deal, nothing in the way", true, true, eUi_empty, true},
        {"outside a deal", false, true, eUi_empty, false},
        {"the result window is up", true, true, eUi_resultWnd, false},
        {"the no-more-moves window is up", true, true, eUi_noMoreMoveWnd, false},
        {"the game window forbids it", true, false, eUi_empty, false},
    };
    for (const Case& c : cases) {
        // Windows are hidden without animation, so that what one case left open cannot block or
        // fake the result of the next.
        ui->HideNoAnim(eUi_pauseWnd);
        ui->HideNoAnim(eUi_resultWnd);
        ui->HideNoAnim(eUi_noMoreMoveWnd);
        if (c.alsoShown != eUi_empty) ui->ShowWnd(c.alsoShown);
        gc->IsGaming = c.gaming;
        canOpenPause = c.canPause;
        // The flag must be cleared first, because the timer stands still while it is set.
        gc->setIsShowPauseWnd(false);
        // Starting half a second short of the limit and running 0.6 s crosses it by 0.1 s, without
        // simulating the full wait.
        gc->setPauseTimer(gc->pauseAmountTime() - 0.5f);
        Seconds(0.6);
        EXPECT_EQ(Shown(eUi_pauseWnd), c.opens) << c.what;
        EXPECT_EQ(gc->IsShowPauseWnd(), c.opens) << c.what;
        // Holds for the blocked cases too: the timer falls back to the start even when no window
        // opened.
        EXPECT_LT(gc->pauseTimer(), 1) << c.what << ": the timer starts again";
    }
    // While the pause is flagged the timer does not count, but a press still resets it.
    gc->IsGaming = true;
    canOpenPause = true;
    gc->setIsShowPauseWnd(true);
    gc->setPauseTimer(50);
    Seconds(1);
    EXPECT_FLOAT_EQ(gc->pauseTimer(), 50);
    engine::Input::PointerDown({10, 10});
    // The press is only queued as input; the timer is reset when the next frame runs.
    Frames(1);
    EXPECT_FLOAT_EQ(gc->pauseTimer(), 0);
}

TEST_F(GameControllerTest, SendingTheAppAwayBroadcastsThePauseAndArmsTheIdleRule) {
    int heard = 0;
    auto token =
        Messenger::AddListener(KelvaraGame::EventDefine::PAUSE_GAME, std::function<void()>([&] { ++heard; }));
    gc->IsGaming = true;
    // The listener is expected to have run before a single frame passes, so the broadcast is
    // synchronous, while the window needs frames to open.
    engine::Application::RaisePause(true);
    EXPECT_EQ(heard, 1);
    Frames(2);
    EXPECT_TRUE(Shown(eUi_pauseWnd)) << "back in the deal, the pause window opens within a frame or two";
}

TEST_F(GameControllerTest, DeveloperKeysAnswerOnlyInADeveloperRun) {
    ASSERT_TRUE(Run(ClientManager::Instance()->Init()));
    ClientManager* client = ClientManager::Instance();
    // Coins are added so that a wipe would show as a lower balance; with nothing to lose the
    // checks below would prove nothing.
    client->AddCoin(500);
    const double coins = client->UserData().Coin;
    // Down and up are queued with a frame between them, so that each call is a fresh press and not
    // a key still held.
    auto pressB = [] {
        engine::Input::QueueKey(engine::Key::B, true);
        Frames(1);
        engine::Input::QueueKey(engine::Key::B, false);
        Frames(1);
    };
    gc->devKeys = false;
    pressB();
    EXPECT_EQ(client->UserData().Coin, coins) << "a run without --dev keeps the player's data";
    engine::Input::QueueKey(engine::Key::Space, true);
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
#ifdef TIDEMOOR_DEV_TOOLS
    // This part is compiled only with the developer tools. It shows that the flag alone is not
    // enough: an active text field still keeps the key from wiping the data.
    gc->devKeys = true;
    auto* field = engine::GameObject::Create("Field")->AddComponent<engine::InputField>();
    field->ActivateInputField();
    pressB();
    EXPECT_EQ(client->UserData().Coin, coins) << "a B typed into a text field is text";
    field->DeactivateInputField();
    pressB();
    EXPECT_LT(client->UserData().Coin, coins) << "--dev in a developer build wipes it";
#endif
}

TEST_F(GameControllerTest, TheCurrentTanksFishComeFromThePlayersRecords) {
    ASSERT_TRUE(Run(ClientManager::Instance()->Init()));
    ASSERT_TRUE(Run(DataManager::Instance()->Init()));
    ClientManager* client = ClientManager::Instance();
    const int tank = client->UserData().CurSceneID;
    auto add = [&](const char* uid, int id, int scene) {
        FishData f(uid, id, "f");
        f.sceneID = scene;
        // The meal is set to now, so no hunger period has passed when the fish are made.
        f.eatTime = std::to_string(engine::WallClock::NowUnixSeconds());
        client->FishDataDict()[uid] = f;
    };
    add("1700000001", 1, tank);
    add("1700000002", 5, tank);
    add("1700000003", 999, tank);  // no such kind: counted, but no fish
    add("1700000004", 2, tank + 1);
    add("1700000005", 3, -1);  // put away
    Run(gc->CreateFishInScene());
    // Three records name this tank: kinds 1, 5 and 999. The unknown kind is in the count but not
    // in the dictionary, which is why the next line expects 2.
    EXPECT_EQ(gc->curFishNum(), 3);
    EXPECT_EQ(FishBase::fishDict.size(), 2u);
    EXPECT_EQ(feedRefreshes, 2) << "the feed button follows each new fish";
    // Records, things and the fish dictionary are emptied together, so the second run starts from
    // nothing. The count must then drop from 3 to 0, which shows that it is worked out anew and
    // not added to.
    client->FishDataDict().clear();
    Thing::ResetAll();
    FishBase::fishDict.clear();
    Run(gc->CreateFishInScene());
    EXPECT_EQ(gc->curFishNum(), 0);
}

}  // namespace
