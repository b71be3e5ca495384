// The developer table: --dev --table LEVEL builds the card table on its own and deals that
// level; a quit saves the deal and the next start with the same level brings it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/Composition.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "engine/ui/Text.h"
#include "framework/Messenger.h"
#include "framework/Singleton.h"
#include "solitaire/CardBase.h"
#include "solitaire/CardSlot.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/TableServices.h"
#include "solitaire/TableWidgets.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using SolitaireReefholm::GamePlayControl;

class DevTableTest : public FrameworkTest {
protected:
    void TearDown() override {
        SolitaireReefholm::TableSeam::Uninstall();
        FrameworkTest::TearDown();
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

// The box a rect covers in world space: left, bottom, right, top.
struct Box {
    float l, b, r, t;
};
Box BoxOf(const engine::GameObject* go) {
    engine::Vec3 c[4];
    go->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
            std::max(c[0].y, c[2].y)};
}
bool Overlap(const Box& a, const Box& b) {
    return a.l < b.r && b.l < a.r && a.b < b.t && b.b < a.t;
}

// A score floats for a card on every pile a score can come from: the foundations and the
// waste in the top row, a column's top card and a card deep in a long column. Through its
// whole life it never covers the score, moves and time line.
TEST_F(DevTableTest, AFloatingScoreNeverCoversTheScoreLine) {
#ifdef TIDEMOOR_DEV_TOOLS
    GamePlayControl* ctrl = Open(3);
    ASSERT_TRUE(ctrl);
    const engine::GameObject* bar = engine::GameObject::Find("TopBar");
    ASSERT_NE(bar, nullptr);
    const Box line = BoxOf(bar);
    using namespace SolitaireReefholm;
    auto& rule = MoveRule::Instance();
    std::vector<CardBase*> cards;
    for (int pile : {siteIndex, siteIndex + 3, drawIndex, anchorIndex, pileCount - 1}) {
        CardSlot* slot = rule.Get(pile);
        // Foundations and the waste are empty after the deal: a card is shown resting there.
        CardBase* card = pile >= anchorIndex ? slot->GetTopCard() : ctrl->Deck()[pile + 10];
        if (pile < anchorIndex) card->SetPosition(slot->GetPosition());
        cards.push_back(card);
    }
    for (CardBase* card : cards) {
        card->ShowScore(10);
        bool seen = false;
        for (int frame = 0; frame < 150; ++frame) {
            engine::Engine::Get().StepFrames(1);
            for (engine::GameObject* go : EffectPool::Instance().Live(EffectPool::SCORE_IN))
                for (engine::Text* text : go->GetComponentsInChildren<engine::Text>(false)) {
                    seen = true;
                    EXPECT_FALSE(Overlap(BoxOf(text->gameObject()), line))
                        << card->ToString() << " at frame " << frame;
                }
        }
        EXPECT_TRUE(seen) << card->ToString();
    }
#else
    GTEST_SKIP() << "a developer build only";
#endif
}

}  // namespace
