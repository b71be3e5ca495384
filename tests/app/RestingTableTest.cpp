// A still card table lets the engine rest, and what it shows that changes with time still
// changes: the game's clock turns over on the second while no frame is due in between.
#include <gtest/gtest.h>

#include <string>

#include "app/Composition.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "engine/ui/Text.h"
#include "framework/Messenger.h"
#include "framework/Singleton.h"
#include "solitaire/CardSlot.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/TableServices.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using SolitaireReefholm::GamePlayControl;

class RestingTableTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::WallClock::SetForTest([this] { return millis; });
    }
    void TearDown() override {
        FrameworkTest::TearDown();
        engine::WallClock::ClearTestClock();
        SolitaireReefholm::TableSeam::Uninstall();
    }
    // One frame of dt seconds on both clocks.
    void Frame(double dt) {
        millis += static_cast<int64_t>(dt * 1000 + 0.5);
        engine::Engine::Get().StepFrame(dt);
    }
    static std::string Numbers() {
        for (auto* t : engine::Scene::Current().FindComponents<engine::Text>())
            if (t->text().rfind("Score", 0) == 0) return t->text();
        return {};
    }
    int64_t millis = 5'000'250;
};

TEST_F(RestingTableTest, TheGamesClockWakesTheEngineWhenItTurnsOver) {
#ifdef TIDEMOOR_DEV_TOOLS
    app::Options options;
    options.dev = true;
    options.tableLevel = 3;
    app::BuildFirstScene(options);
    for (int i = 0; i < 400 && !(GamePlayControl::instance && GamePlayControl::instance->IsSettled()); ++i)
        Frame(0.02);
    ASSERT_TRUE(GamePlayControl::instance && GamePlayControl::instance->IsSettled());
    auto* stock = SolitaireReefholm::MoveRule::Instance().GetCardDeck();
    stock->OnTapCard(stock->GetTopCard());  // the first move starts the clock
    // Frames as a resting Engine::Run would make them: at once while one is due, else after
    // the rest it asks for.
    auto frame = [&] {
        const double due = engine::Engine::Get().SecondsUntilDue();
        Frame(due > 1.0 / 60 ? due : 1.0 / 60);
        return due;
    };
    for (int i = 0; i < 300 && frame() == 0; ++i) {
    }
    const std::string before = Numbers();
    ASSERT_NE(before.find("Moves 1"), std::string::npos) << before;
    for (int i = 0; i < 100 && Numbers() == before; ++i) frame();
    ASSERT_NE(Numbers(), before);
    EXPECT_LE(millis % 1000, 2) << "the clock turned over late, on a frame made for something else";
#else
    GTEST_SKIP() << "a developer build only";
#endif
}

}  // namespace
