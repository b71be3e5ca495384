// The real first scene boots through the whole start-up chain, headless.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "app/Composition.h"
#include "data/ClientManager.h"
#include "data/DataSetting.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/DrawingTypes.h"
#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Graphic.h"
#include "framework/FlyItem.h"
#include "framework/GameMusic.h"
#include "framework/Messenger.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "framework/Utils.h"
#include "screens/game/GameWnd.h"
#include "screens/game/LoadingWnd.h"
#include "screens/game/MainWnd.h"
#include "screens/game/NewOldWnd.h"
#include "services/DataOrder.h"
#include "tests/common/GameBoot.h"
#include "tests/framework/FrameworkTest.h"

// Starts the game inside the test process and checks the state it settles in: open windows, player
// record, saved preferences, log lines and, in one test, drawn pixels. Preferences and the scene
// are shared by the whole program, so a test writes the saved state it needs before it boots, and
// start-up then reads it. A non-null UIManager::SetWnd is taken as the sign that a window is open.
// The pixel test swaps in a drawing backend and must leave a headless engine behind for the tests
// after it.
class BootChainTest : public FrameworkTest {
protected:
    static ScheduleManager* Boot() { return testboot::Run(); }
};

TEST_F(BootChainTest, a_first_start_runs_the_whole_chain_and_opens_the_greeting) {
    engine::PlayerPrefs::DeleteAll();
    // Static because the sink below captures nothing and can reach only static storage. It
    // outlives one run of the test, hence the clear.
    static std::vector<std::string> problems;
    problems.clear();
    engine::Log::SetTestSink(
        [](engine::LogLevel level, std::string_view line, void*) {
            // Warnings count too, so a start that works but grumbles still fails.
            if (level >= engine::LogLevel::Warning) problems.emplace_back(line);
        },
        nullptr);
    ScheduleManager* boot = Boot();
    // The sink comes off before the checks, so only lines logged during the boot are judged, not
    // those from closing the greeting further down.
    engine::Log::SetTestSink(nullptr, nullptr);
    ASSERT_TRUE(boot->inited());
    for (const auto& line : problems) ADD_FAILURE() << "unexpected log line: " << line;
    EXPECT_EQ(engine::Scene::Current().FindComponent<LoadingWnd>(true), nullptr);  // removed itself
    auto* greeting = UIManager::Instance()->SetWnd(eUi_newOldWnd);
    ASSERT_NE(greeting, nullptr);
    // The greeting's continuation opens the card game.
    UIManager::Instance()->HideWnd(eUi_newOldWnd);
    EXPECT_NE(UIManager::Instance()->SetWnd(eUi_gameWnd), nullptr);
    EXPECT_EQ(ClientManager::Instance()->UserData().isShowNewPlayerWnd, 0);
    // A start without purchases still saves an order list, and it is an empty one.
    EXPECT_EQ(engine::PlayerPrefs::GetString("DataOrderSave"), R"({"orderList":[]})");
    // The Define constants must equal the numbers the engine gives these layer names; a layer
    // renumbered on one side only fails here under its name.
    for (auto [name, layer] : {std::pair{"UI", Define::UILayer},
                               {"Fish", Define::FishLayer},
                               {"Architecture", Define::ArchitectureLayer},
                               {"Food", Define::FoodLayer}})
        EXPECT_EQ(engine::Layers::NameToLayer(name), layer) << name;
}

TEST_F(BootChainTest,
       a_new_installs_greeting_waits_for_the_consent_answer_and_a_kept_answer_waits_for_nothing) {
    auto greetingShown = [] { return UIManager::Instance()->SetWnd(eUi_newOldWnd) != nullptr; };
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept answer" : "new install");
        // The second pass needs a clean start, or windows and answers left by the first would
        // decide its result.
        Fresh();
        engine::PlayerPrefs::DeleteAll();
        if (kept) engine::PlayerPrefs::SetString("GDPRConfirm", R"({"firstShow":false,"agree":true})");
        // leaveOpen keeps the boot helper from answering the question, so the new install stops at
        // it. The kept answer has to be in the preferences before this call.
        ASSERT_TRUE(testboot::Run({}, 120, testboot::Consent::leaveOpen)->inited());
        ASSERT_EQ(consent::Open() != nullptr, !kept);
        EXPECT_EQ(greetingShown(), kept);
        // Holds in both passes: the card game opens only after the greeting closes, and nothing
        // here closes it.
        EXPECT_EQ(UIManager::Instance()->SetWnd(eUi_gameWnd), nullptr);
        if (kept) continue;
        // Time alone must not bring the greeting up; only the answer may. After the answer it is
        // expected at once, with no frame stepped between.
        engine::Engine::Get().StepFrames(120);
        EXPECT_FALSE(greetingShown()) << "still one question at a time";
        ASSERT_TRUE(consent::Answer(true));
        EXPECT_TRUE(greetingShown());
    }
}

TEST_F(BootChainTest, the_first_frame_of_a_start_already_shows_the_loading_screen) {
    engine::EngineConfig config;
    config.windowWidth = 540;
    config.windowHeight = 960;
    auto surface = std::make_unique<engine::SdlBackend>(engine::SdlBackend::Mode::Surface);
    // Ownership moves into the engine on the next line, so this plain pointer is kept for reading
    // pixels back.
    engine::SdlBackend* backend = surface.get();
    ASSERT_TRUE(engine::Engine::Get().Init(config, std::move(surface)));
    engine::PlayerPrefs::DeleteAll();
    // An install that answered the consent question before, so none is drawn over the screen.
    engine::PlayerPrefs::SetString("GDPRConfirm", R"({"firstShow":false,"agree":true})");
    app::BuildFirstScene(app::Options{});
    // Exactly one frame: a loading screen that appeared a frame late would fail the colour checks.
    engine::Engine::Get().StepFrame(1.0 / 60);

    auto colourAt = [&](engine::Vec2 screen) {
        uint8_t px[4] = {};
        EXPECT_TRUE(backend->ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y), px));
        return std::array<int, 3>{px[0], px[1], px[2]};
    };
    // The sea from corner to corner (blue above, sand at the bottom; screen pixels are y-up),
    // and the red car at the start of its track.
    for (engine::Vec2 p : {engine::Vec2{5, 955}, {535, 480}}) {
        const auto c = colourAt(p);
        // Blue must beat red by more than 60: red 40 with blue 120 passes, a grey or black pixel
        // does not.
        EXPECT_GT(c[2], c[0] + 60) << p.x << ", " << p.y;
    }
    const auto sand = colourAt({270, 5});
    EXPECT_GT(sand[0], 100);
    auto* loading = engine::Scene::Current().FindComponent<LoadingWnd>();
    ASSERT_NE(loading, nullptr);
    engine::GameObject* car = loading->gameObject()->FindChild("Content/Car");
    ASSERT_NE(car, nullptr);
    const engine::Vec3 at = car->transform()->position();
    // The sample point comes from the car's own transform, so moving the car in the layout does
    // not break the check.
    const auto body = colourAt(engine::Screen::CanvasToScreen({at.x, at.y}));
    EXPECT_GT(body[0], 150);
    // The low green limit tells red paint from white or yellow, which are bright in red as well.
    EXPECT_LT(body[1], 110);
    engine::Scene::Current().Clear();
    engine::Engine::Get().Init(engine::EngineConfig{.headless = true});
}

TEST_F(BootChainTest, a_pending_purchase_is_announced_again_when_loading_ends) {
    engine::PlayerPrefs::SetString("DataOrderSave",
                                   R"({"orderList":[{"orderId":"r1","produceName":"p","status":2},)"
                                   R"({"orderId":"r2","produceName":"p","status":3},)"
                                   R"({"orderId":"r3","produceName":"p","status":2}]})");
    // Declared before the token, so it is destroyed after it and the listener's reference stays
    // valid for as long as the token lives.
    std::vector<std::string> announced;
    // Listening has to start before the boot, because the announcements come while it runs.
    auto token = Messenger::AddListener<std::string>("purchase_success",
                                                     [&](std::string id) { announced.push_back(id); });
    ASSERT_TRUE(Boot()->inited());
    // Orders r1 and r3 have status 2 and are announced in saved order; r2 with status 3 is left
    // out.
    EXPECT_EQ(announced, (std::vector<std::string>{"r1", "r3"}));
}

TEST_F(BootChainTest, switching_music_off_stops_the_legacy_player_and_does_nothing_without_one) {
    ASSERT_TRUE(Boot()->inited());
    auto* setting = SolitaireReefholm::DataSetting::Instance();
    setting->SetMusic(true);
    setting->SetMusic(false);  // no legacy player in the scene: nothing happens
    engine::GameObject* go = engine::GameObject::Create("GameMusic");
    auto* source = go->AddComponent<engine::AudioSource>();
    go->AddComponent<KelvaraGame::GameMusic>()->music = source;
    // The setting is already off here, yet the call must still reach the player that has just
    // appeared.
    setting->SetMusic(false);
    // The volume is checked only after these frames, so silence need not be immediate, but it must
    // end at exactly zero and muted.
    engine::Engine::Get().StepFrames(90);
    EXPECT_EQ(source->volume, 0.0f);
    EXPECT_TRUE(source->mute);
}

TEST_F(BootChainTest, the_returning_players_gift_is_granted_then_flown_to_the_counters) {
    engine::PlayerPrefs::DeleteAll();  // a first start: the greeting, not a deal, is showing
    ASSERT_TRUE(Boot()->inited());
    auto* client = ClientManager::Instance();
    const double coins = client->UserData().Coin;
    const int food = client->UserData().FishFoodNum;
    // The second number shows the order of events. Starting from 100 coins, a gift granted before
    // its flight gives {2500, 2600}; one granted after it would give {2500, 100}.
    std::vector<std::pair<int, double>> counted;  // amount, record when the counter starts
    // Starts from a copy of the installed targets, so everything but the two replaced counters
    // behaves as in the game.
    FlyItemTargets targets = FlyItemSeam::Get();  // the game's own, with two counters watched
    targets.topCoinChangeAnim = [&](int n, float, bool) { counted.emplace_back(n, client->UserData().Coin); };
    targets.foodChangeAnim = [&](int n, float, bool) {
        counted.emplace_back(n, client->UserData().FishFoodNum);
    };
    FlyItemSeam::Install(targets);
    UIManager::Instance()->ShowWnd(eUi_upUpdateWnd);
    UIManager::Instance()->HideWnd(eUi_upUpdateWnd);
    engine::Engine::Get().StepFrames(120);
    EXPECT_EQ(client->UserData().Coin, coins + 2500);
    EXPECT_EQ(client->UserData().FishFoodNum, food + 10);
    // Also fixes the sequence: the coin counter starts before the food counter, and each starts
    // just once.
    EXPECT_EQ(counted, (std::vector<std::pair<int, double>>{{2500, coins + 2500}, {10, food + 10}}));
    EXPECT_NE(UIManager::Instance()->SetWnd(eUi_mainWnd), nullptr);
}
