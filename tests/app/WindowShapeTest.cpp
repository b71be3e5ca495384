// The card table in the game window on every window shape, resized live as a player resizes,
// maximises or goes full screen: the phone-shaped canvas fits inside the window with the felt
// in the bars, every pile, card and button lies on screen, a press at a pile's drawn place (in
// screen pixels, as the backend sends it) reaches that pile, and the idle hint's frame stays
// on its card through every resize and after returning to the first size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Composition.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/ScheduleManager.h"
#include "framework/UIManager.h"
#include "solitaire/CardBase.h"
#include "solitaire/CardSlot.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/PileLayout.h"
#include "solitaire/TableServices.h"
#include "solitaire/TableWidgets.h"
#include "tests/common/Consent.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using engine::Rect;
using engine::Screen;
using engine::Vec2;
using engine::Vec3;
using namespace SolitaireReefholm;

struct Shape {
    const char* name;
    int width, height;
};
const Shape kShapes[] = {
    {"9:16", 540, 960},   {"3:4", 768, 1024},       {"1:1", 1000, 1000},       {"16:9", 1920, 1080},
    {"21:9", 2560, 1080}, {"very tall", 600, 1800}, {"16:9 again", 1280, 720},
};

// A canvas rect in screen pixels.
Rect OnScreen(Rect canvas) {
    const Vec2 lo = Screen::CanvasToScreen({canvas.x, canvas.y});
    const Vec2 hi = Screen::CanvasToScreen({canvas.x + canvas.width, canvas.y + canvas.height});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

::testing::AssertionResult InsideWindow(Rect r, const std::string& what) {
    constexpr float slack = 0.5f;  // rounding of the fit
    if (r.x >= -slack && r.y >= -slack && r.x + r.width <= Screen::width() + slack &&
        r.y + r.height <= Screen::height() + slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << what << " at " << r.x << "," << r.y << " size " << r.width << "x" << r.height << " leaves the "
           << Screen::width() << "x" << Screen::height() << " window";
}

Rect CardRect(Vec3 at) {
    return {at.x - CardBase::width / 2, at.y - CardBase::height / 2, CardBase::width, CardBase::height};
}

class WindowShapeTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        Screen::SetSize(540, 960);
    }
    void TearDown() override {
        Screen::SetSize(540, 960);
        engine::Tweens::Reset();
        TableSeam::Uninstall();
        FrameworkTest::TearDown();
    }

    // The normal start to a dealt table: the greeting's first answer opens it.
    static GamePlayControl* OpenTable() {
        app::BuildFirstScene(app::Options{});
        auto* boot = engine::Scene::Current().FindComponent<ScheduleManager>();
        for (int i = 0; i < 600 && boot && !boot->inited(); ++i) Frames(1);
        Frames(120);
        consent::Answer();
        WndBase* greeting = UIManager::Instance()->SetWnd(eUi_newOldWnd);
        if (!greeting) return nullptr;
        for (engine::Button* b : greeting->gameObject()->GetComponentsInChildren<engine::Button>(false)) {
            auto* text = b->gameObject()->GetComponentInChildren<engine::Text>();
            if (!text || text->text() != "New player") continue;
            const Vec3 at = b->transform()->position();
            engine::Input::ClickAtCanvas({at.x, at.y});
        }
        for (int i = 0; i < 900; ++i) {
            Frames(1);
            if (auto* ctrl = GamePlayControl::instance; ctrl && ctrl->IsSettled()) return ctrl;
        }
        return nullptr;
    }

    // Down and up at a screen pixel, one frame each, then the flights land.
    static void TapScreen(Vec2 screen) {
        engine::Input::PointerDown(screen);
        Frames(1);
        engine::Input::PointerUp(screen);
        Frames(40);
    }

    // The hint's frame sits on what it frames: the hinted card, or its flying copy (half the
    // run's fan below it), or the stock's next place.
    static ::testing::AssertionResult HintFrameOnItsCard(GamePlayControl* ctrl, const std::string& when) {
        if (!ctrl->uiHint->IsShowing()) return ::testing::AssertionFailure() << "no hint frame " << when;
        const auto& hint = ctrl->LastHint();
        Vec3 want;
        if (hint.shineStock) {
            want = MoveRule::Instance().GetCardDeck()->GetEmptyPosition(1).front();
        } else {
            if (hint.cards.empty()) return ::testing::AssertionFailure() << "no hinted card " << when;
            const CardBase* lead = ctrl->hintCards.empty() ? hint.cards.front() : ctrl->hintCards.front();
            want = lead->GetPosition();
            want.y -= flipCardSpace * static_cast<float>(hint.cards.size() - 1) / 2;
        }
        const Rect frame =
            engine::CanvasRectOf(ctrl->uiHint->gameObject()->GetComponent<engine::RectTransform>());
        const Vec2 at = frame.Center();
        if (std::abs(at.x - want.x) > 0.5f || std::abs(at.y - want.y) > 0.5f)
            return ::testing::AssertionFailure()
                   << "the hint frame " << when << " is drawn at " << at.x << "," << at.y << ", its card at "
                   << want.x << "," << want.y;
        return ::testing::AssertionSuccess();
    }
};

TEST_F(WindowShapeTest, every_window_shape_shows_the_whole_table_and_takes_presses_where_it_is_drawn) {
    GamePlayControl* ctrl = OpenTable();
    ASSERT_NE(ctrl, nullptr);
    engine::GameObject* wnd = UIManager::Instance()->GetWnd(eUi_gameWnd)->gameObject();
    engine::GameObject* felt = wnd->FindChild("Felt");
    ASSERT_NE(felt, nullptr);
    bool hintShown = false;
    int flights = 0;  // hints whose frame rode on a flying copy

    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Screen::SetSize(shape.width, shape.height);  // what the backend does on a resize
        Frames(2);
        if (hintShown) {
            EXPECT_TRUE(HintFrameOnItsCard(ctrl, std::string("after the resize to ") + shape.name));
        }

        // The phone's canvas fits: it touches two opposite sides and the felt fills the rest.
        const Rect canvas = Screen::canvasRect();
        EXPECT_TRUE(InsideWindow(canvas, "the canvas"));
        EXPECT_TRUE(std::abs(canvas.width - shape.width) < 0.5f ||
                    std::abs(canvas.height - shape.height) < 0.5f);
        const Rect feltRect = OnScreen(engine::CanvasRectOf(felt->GetComponent<engine::RectTransform>()));
        EXPECT_NEAR(feltRect.x, 0, 0.5f);
        EXPECT_NEAR(feltRect.y, 0, 0.5f);
        EXPECT_NEAR(feltRect.width, shape.width, 0.5f);
        EXPECT_NEAR(feltRect.height, shape.height, 0.5f);

        // Every pile, every card and every button of the game window is on screen.
        for (int p = 0; p < pileCount; ++p) {
            if (p == emptyIndex) continue;
            CardSlot* pile = MoveRule::Instance().Get(p);
            EXPECT_TRUE(InsideWindow(OnScreen(CardRect(pile->GetPosition())), "pile " + std::to_string(p)));
            for (const CardBase* card : pile->cardStack)
                EXPECT_TRUE(InsideWindow(OnScreen(CardRect(card->GetPosition())), card->ToString()));
        }
        int buttons = 0;
        for (engine::Button* b : wnd->GetComponentsInChildren<engine::Button>(false)) {
            auto* text = b->gameObject()->GetComponentInChildren<engine::Text>();
            EXPECT_TRUE(InsideWindow(
                OnScreen(engine::CanvasRectOf(b->gameObject()->GetComponent<engine::RectTransform>())),
                "button " + (text ? text->text() : std::string("?"))));
            ++buttons;
        }
        EXPECT_EQ(buttons, 4);  // menu, undo, hint, wand: a new player's first deal has no settings yet
        engine::GameObject* top = wnd->FindChild("topGo");
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(InsideWindow(OnScreen(engine::CanvasRectOf(top->GetComponent<engine::RectTransform>())),
                                 "score line"));

        // A press at a pile's drawn place reaches that pile: its top card, or the stock itself.
        for (int p = 0; p < pileCount; ++p) {
            CardSlot* pile = MoveRule::Instance().Get(p);
            const CardBase* top = pile->GetTopCard();
            if (!top && p != deckIndex) continue;  // an empty foundation or column only takes drops
            const Vec3 at = top ? top->GetPosition() : pile->GetPosition();
            const Vec2 screen = Screen::CanvasToScreen({at.x, at.y});
            engine::Input::PointerDown(screen);
            Frames(1);
            engine::GameObject* pressed = engine::EventSystem::pointer().pointerPress;
            const CardBase* card = pressed ? pressed->GetComponent<CardBase>() : nullptr;
            const CardSlot* reached = card      ? card->GetSourceSlot()
                                      : pressed ? pressed->GetComponent<CardSlot>()
                                                : nullptr;
            EXPECT_EQ(reached, pile) << "a press at " << screen.x << "," << screen.y << " on pile " << p;
            engine::Input::PointerUp(screen);
            Frames(40);
        }
        // A tap on the stock, in screen pixels, draws.
        CardSlot* waste = MoveRule::Instance().Get(drawIndex);
        CardSlot* stock = MoveRule::Instance().GetCardDeck();
        if (stock->Count() > 0) {
            const int before = waste->Count();
            const Vec3 at = stock->GetTopCard()->GetPosition();
            TapScreen(Screen::CanvasToScreen({at.x, at.y}));
            EXPECT_GT(waste->Count(), before);
        }

        // The hint button, pressed where it is drawn, shows the hint; its frame rides on the
        // flying copy of the hinted card.
        engine::Button* hintButton = nullptr;
        for (engine::Button* b : wnd->GetComponentsInChildren<engine::Button>(false))
            if (auto* text = b->gameObject()->GetComponentInChildren<engine::Text>();
                text && text->text() == "Hint")
                hintButton = b;
        ASSERT_NE(hintButton, nullptr);
        const Rect button =
            engine::CanvasRectOf(hintButton->gameObject()->GetComponent<engine::RectTransform>());
        const Vec2 press = Screen::CanvasToScreen(button.Center());
        engine::Input::PointerDown(press);
        Frames(1);
        engine::Input::PointerUp(press);
        Frames(10);
        EXPECT_TRUE(HintFrameOnItsCard(ctrl, std::string("in flight at ") + shape.name));
        flights += !ctrl->hintCards.empty();
        Frames(120);                     // the copy lands and goes
        ctrl->ResetAutoHintCardTimer();  // as the next touch does: a shining stock goes out too
        ASSERT_FALSE(ctrl->uiHint->IsShowing());

        // The idle hint frames its card at this size.
        ctrl->DoShowHint(true);
        Frames(1);
        hintShown = ctrl->uiHint->IsShowing();
        if (hintShown) {
            EXPECT_TRUE(HintFrameOnItsCard(ctrl, std::string("at ") + shape.name));
        }
    }
    EXPECT_GT(flights, 0);
    ASSERT_TRUE(hintShown) << "the last deal had no hint to show";
    Screen::SetSize(540, 960);
    Frames(2);
    EXPECT_TRUE(HintFrameOnItsCard(ctrl, "back at 540x960"));
}

}  // namespace
