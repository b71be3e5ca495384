// The developer tank and the normal start's tank: --dev --tank ID --fish N fills a tank on its
// own with N fish of different kinds, tank 0 every tank in turn; the normal start shows the player's fish of
// the current tank under the home window; options that ask for a tank are checked.
#include <gtest/gtest.h>

#include <set>

#include "app/Composition.h"
#include "app/Options.h"
#include "aquarium/BGCamera.h"
#include "aquarium/FishBase.h"
#include "aquarium/GameController.h"
#include "aquarium/Thing.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "framework/Messenger.h"
#include "framework/ScheduleManager.h"
#include "framework/Singleton.h"
#include "framework/UIManager.h"
#include "solitaire/TableServices.h"
#include "tests/common/GameBoot.h"
#include "tests/framework/FrameworkTest.h"

namespace {

// Boots the game into a tank and reads the outcome from FishBase::fishDict and the GameController
// singleton, stepping frames by hand where time has to pass. Two tests boot with developer
// options, one boots with the defaults over a seeded save, and the last checks option parsing
// alone, without this fixture. Saved records are wiped before each fixture test, so a test that
// needs a player's fish must write them before it boots.
class DevTankTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        SolitaireReefholm::TableSeam::Uninstall();
        FrameworkTest::TearDown();
    }
    static void Boot(const app::Options& options) { testboot::Boot(options, 0); }
};

TEST_F(DevTankTest, ADeveloperTankHoldsTheFishAskedFor) {
#ifdef TIDEMOOR_DEV_TOOLS
    app::Options options;
    ASSERT_FALSE(app::ParseOptions({"--dev", "--tank", "3", "--fish", "12"}, options));
    Boot(options);
    ASSERT_EQ(FishBase::fishDict.size(), 12u);
    // A set drops repeated ids, so it reaches 12 only if no two of the twelve fish share a kind.
    std::set<int> kinds;
    for (auto& [uid, fish] : FishBase::fishDict) kinds.insert(fish->Info().id);
    EXPECT_EQ(kinds.size(), 12u) << "each of a different kind";
    EXPECT_TRUE(GameController::Instance()->devKeys);
    engine::Engine::Get().StepFrames(60 * 10);
    // The bound is asked for at each fish's own z, because how far out a fish may be and still
    // count depends on its depth. Up to four of the twelve may be outside at the sampled frame.
    int inView = 0;
    for (auto& [uid, fish] : FishBase::fishDict)
        inView +=
            std::fabs(fish->position().x) < GameController::Instance()->geometry().W(fish->position().z);
    EXPECT_GE(inView, 8) << "they have swum in";
#else
    GTEST_SKIP() << "a developer build only";
#endif
}

TEST_F(DevTankTest, TankZeroShowsEveryTankInTurn) {
#ifdef TIDEMOOR_DEV_TOOLS
    app::Options options;
    ASSERT_FALSE(app::ParseOptions({"--dev", "--tank", "0", "--fish", "3"}, options));
    Boot(options);
    auto* plane = GameController::Instance()->bgCamera->gameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(plane, nullptr);
    std::set<const engine::Texture*> pictures;
    for (int tank = 1; tank <= 4; ++tank) {
        SCOPED_TRACE(tank);
        EXPECT_EQ(FishBase::fishDict.size(), 3u) << "the last tank's fish gone, this one's made";
        pictures.insert(plane->texture.get());
        // The loop samples 0, 630, 1260 and 1890 frames after the boot, and each sample must land
        // on a different tank. Changing this step, or how long a tank stays on, can make two
        // samples hit the same one.
        engine::Engine::Get().StepFrames(60 * 10 + 30);
    }
    EXPECT_EQ(pictures.size(), 4u);
#else
    GTEST_SKIP() << "a developer build only";
#endif
}

TEST_F(DevTankTest, TheNormalStartShowsThePlayersFishUnderTheHomeWindow) {
    engine::PlayerPrefs::SetString(
        "UserData", R"({"GuideStep":999,"isGetLevelUpReward":1,"SceneIDs":[1,2],"CurSceneID":2})");
    // Fish 1700000001 and 1700000002 have sceneID 2, which matches CurSceneID above; 1700000003 is
    // in tank 1. A count of 3 below would mean that fish of other tanks are shown too.
    engine::PlayerPrefs::SetString(
        "FishData",
        R"({"1700000001":{"uid":"1700000001","id":4,"hunger":10,"eatTime":"1700000001","name":"a","sceneID":2},)"
        R"("1700000002":{"uid":"1700000002","id":5,"hunger":10,"eatTime":"1700000002","name":"b","sceneID":2},)"
        R"("1700000003":{"uid":"1700000003","id":6,"hunger":10,"eatTime":"1700000003","name":"c","sceneID":1}})");
    engine::PlayerPrefs::Save();
    Boot(app::Options{});
    EXPECT_EQ(FishBase::fishDict.size(), 2u) << "the fish of the current tank";
    EXPECT_EQ(GameController::Instance()->curFishNum(), 2);
    EXPECT_FALSE(GameController::Instance()->devKeys);
    engine::Engine::Get().StepFrames(120);
    EXPECT_NE(UIManager::Instance()->SetWnd(eUi_mainWnd), nullptr);
    EXPECT_EQ(engine::Camera::main(), GameController::Instance()->mainCamera) << "the tank's camera";
}

TEST(TankOptionsTest, ATankAndAFishCountAreWholeNumbersInADeveloperRun) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // A tank needs --dev and a fish count needs a tank. Zero fish is accepted, while a negative
    // tank, a missing value and a word in place of a number are refused.
    const Case cases[] = {
        {{"--dev", "--tank", "2"}, true},
        {{"--dev", "--tank", "2", "--fish", "0"}, true},
        {{"--tank", "2"}, false},
        {{"--dev", "--fish", "3"}, false},
        {{"--dev", "--tank"}, false},
        {{"--dev", "--tank", "-1"}, false},
        {{"--dev", "--tank", "1", "--fish", "many"}, false},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so that nothing parsed by one carries over into the next.
        app::Options o;
        EXPECT_EQ(!app::ParseOptions(c.args, o).has_value(), c.ok) << c.args.size();
    }
}

}  // namespace
