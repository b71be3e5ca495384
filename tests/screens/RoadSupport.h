#pragma once
// The roads a new player walks, each step a pointer gesture: the dealt catalogue table won by
// the solver's line, the fish-unlock popup, the buy-fish guide.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/UIManager.h"
#include "screens/game/TopInfoWnd.h"
#include "screens/meta/LevelUpTipsWnd.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/KlondikeSolver.h"
#include "tests/solitaire/TableSceneSupport.h"

namespace road {

// The card table's pointer gestures, shared with the table's own tests.
struct TablePointer : tabletest::TableTest {
    using TableTest::DragTo;
    using TableTest::Pile;
    using TableTest::TapStock;
};

inline void Frames(int n) {
    engine::Engine::Get().StepFrames(n, 1.0 / 60.0);
}

// Steps frames until done answers true; false after limit frames.
inline bool Until(const std::function<bool()>& done, int limit = 1200) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
}

inline bool Shown(eUi ui) {
    return UIManager::Instance()->SetWnd(ui) != nullptr;
}

// A press where the button is drawn.
inline void Click(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    const engine::Vec3 at = button->transform()->position();
    engine::Input::ClickAtCanvas({at.x, at.y});
    Frames(1);
}

// The dealt table once its cards have landed, or null after a while without one.
inline SolitaireReefholm::GamePlayControl* SettledTable() {
    using SolitaireReefholm::GamePlayControl;
    for (int i = 0; i < 1200 && !(GamePlayControl::instance && GamePlayControl::instance->IsSettled()); ++i)
        Frames(1);
    Frames(30);
    return GamePlayControl::instance;
}

// Wins the dealt table by the solver's line.
inline void WinBySolver(bool draw3) {
    using namespace SolitaireReefholm;
    GamePlayControl* ctrl = SettledTable();
    ASSERT_NE(ctrl, nullptr);
    const auto outcome = KlondikeSolver(draw3).Solve(ctrl->model);
    ASSERT_EQ(outcome.result, KlondikeSolver::Result::solved);
    std::vector<GameAction> actions;
    ASSERT_TRUE(LineToActions(ctrl->model, draw3, outcome.line, actions));
    for (const GameAction& a : actions) {
        if (a.type == GameAction::move) {
            CardSlot* from = TablePointer::Pile(a.from);
            ASSERT_GE(from->Count(), a.count);
            TablePointer::DragTo(from->cardStack[from->Count() - a.count], a.to);
        } else {
            TablePointer::TapStock();
        }
        Frames(30);
        if (ctrl->model.IsWon()) break;
    }
    ASSERT_TRUE(ctrl->model.IsWon());
}

// The popup of a fish the level unlocked: acknowledged once it takes the press, then its fish
// flies to the tab bar and the popup closes.
inline void AcknowledgeFishPopup() {
    ASSERT_TRUE(Until([] { return Shown(eUi_levelUpTipsWnd); }));
    auto* tips = UIManager::Instance()->GetWnd<LevelUpTipsWnd>(eUi_levelUpTipsWnd);
    ASSERT_TRUE(Until([&] { return tips->btnAck->interactable(); }));
    Click(tips->btnAck);
    ASSERT_TRUE(Until([] { return !Shown(eUi_levelUpTipsWnd); }));
}

// The buy-fish guide: its shop button, then its finger on the first fish, whose preview it
// leaves shown.
inline void FollowTheFishGuide() {
    auto* top = UIManager::Instance()->GetWnd<TopInfoWnd>(eUi_topInfoWnd);
    ASSERT_TRUE(Until([&] { return top->GuidancePart->activeInHierarchy(); }));
    Click(top->btnGuidanceBuyFish.get());
    ASSERT_TRUE(Until([&] { return Shown(eUi_fishShopWnd) && top->buyFishGuidePart->activeInHierarchy(); }));
    Frames(10);
    Click(top->buyFishGuideFinger->child(0)->GetComponent<engine::Button>());
    ASSERT_TRUE(Until([] { return Shown(eUi_fishDisplayWnd); }));
    Frames(30);
}

}  // namespace road
