// The developer table: --dev --table LEVEL builds the card table on its own and deals that
// level; a quit saves the deal and the next start with the same level brings it back.
#include <gtest/gtest.h>

#include "app/Composition.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "framework/Messenger.h"
#include "framework/Singleton.h"
#include "solitaire/CardSlot.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/TableServices.h"

namespace {

using SolitaireReefholm::GamePlayControl;

class DevTableTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override {
        Fresh();
        SolitaireReefholm::TableSeam::Uninstall();
    }
    static void Fresh() {
        engine::TimedTasks::Reset();
        engine::Tweens::Reset();
        engine::Flows::Reset();
        engine::Scene::Current().Clear();
        singleton_detail::ResetAll();
        Messenger::Cleanup();
        engine::Application::ResetStateForTest();
    }
    static GamePlayControl* Open(int level) {
        app::Options options;
        options.dev = true;
        options.tableLevel = level;
        app::BuildFirstScene(options);
        for (int i = 0; i < 400; ++i) {
            engine::Engine::Get().StepFrames(1);
            auto* ctrl = GamePlayControl::instance;
            if (ctrl && ctrl->IsSettled()) break;
        }
        return GamePlayControl::instance;
    }
};

TEST_F(DevTableTest, OpensTheTableDealsTheLevelAndBringsItBackAfterAQuit) {
#ifdef TIDEMOOR_DEV_TOOLS
    GamePlayControl* ctrl = Open(3);
    ASSERT_TRUE(ctrl);
    ASSERT_TRUE(ctrl->IsSettled());
    EXPECT_EQ(ctrl->currentLevelId, 3);
    auto* stock = SolitaireReefholm::MoveRule::Instance().GetCardDeck();
    stock->OnTapCard(stock->GetTopCard());
    engine::Engine::Get().StepFrames(30);
    const auto table = ctrl->model;
    engine::Application::RaiseQuit();
    engine::PlayerPrefs::Save();

    Fresh();
    ctrl = Open(3);
    ASSERT_TRUE(ctrl);
    engine::Engine::Get().StepFrames(5);
    EXPECT_EQ(ctrl->model.piles, table.piles);
#else
    GTEST_SKIP() << "a developer build only";
#endif
}

}  // namespace
