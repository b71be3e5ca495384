/*
 * Builds the plain table bars out of coloured panels and centred texts, and holds the button
 * handlers that drive the running deal. The handlers reach the deal through
 * GamePlayControl::instance and do nothing when there is none; the counts they keep go to Stats,
 * which GameBarHud reads back as it updates. One component class serves both the score line and
 * the notice, told apart by which of its pointers is set. BuildNoMoreMoveNotice must run before
 * ShowNoMoreMoveNotice can show anything, since the handle in gNotice is the link between them.
 */
#include "screens/game/GameBar.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/GameSaveData.h"
#include "framework/UiParts.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/Stats.h"

namespace GameScreens {

namespace {

using SolitaireReefholm::GamePlayControl;

constexpr engine::Color kBarColor{0, 0, 0, 0.25f};
constexpr engine::Color kButtonColor{0.05f, 0.2f, 0.25f, 0.9f};
constexpr float kButtonStep = 280;

// Shows the running game's numbers and puts the notice away once its time is up.
class GameBarHud : public engine::Component {
public:
    engine::Text* numbers = nullptr;
    engine::GameObject* notice = nullptr;
    // Game time at which the notice goes; zero means no notice is being timed.
    double noticeUntil = 0;

protected:
    void Update() override {
        Stats& s = Stats::Instance();
        if (numbers)
            numbers->setText("Score " + std::to_string(s.score) + "    Moves " + std::to_string(s.moves) +
                             "    " + s.time());
        if (notice && noticeUntil > 0 && engine::Time::time() > noticeUntil) {
            notice->SetActive(false);
            noticeUntil = 0;
        }
        // The engine rests between frames: wake when the clock turns over and when the notice goes.
        WakeForClock();
        // noticeUntil is in game time, so what is left is divided by the time scale to get real
        // seconds: 2 game seconds at scale 0.5 ask for a wake in 4. A scale of zero is skipped, as
        // it would divide by zero.
        if (notice && noticeUntil > 0 && engine::Time::timeScale() > 0)
            engine::Engine::Get().WakeAfter((noticeUntil - engine::Time::time()) / engine::Time::timeScale());
    }
};

}  // namespace

void WakeForClock() {
    const Stats& s = Stats::Instance();
    // The wait runs to the next whole second of the wall clock: at 250 ms past, 1.0 - 0.25 asks
    // for 0.75 s. Exactly on the second it asks for a full 1.0, so the wait is never zero.
    if (s.startTime != 0 && !s.pause)
        engine::Engine::Get().WakeAfter(1.0 - engine::WallClock::NowUnixMillis() % 1000 / 1000.0);
}

void OnBtnUndoClick() {
    if (auto* c = GamePlayControl::instance) {
        c->ResetAutoHintCardTimer();
        Stats::Instance().undo = AddToCount(Stats::Instance().undo, 1);
        c->UndoMove();
    }
}

void OnBtnHintClick() {
    if (auto* c = GamePlayControl::instance) {
        c->ResetAutoHintCardTimer();
        Stats::Instance().hints = AddToCount(Stats::Instance().hints, 1);
        c->ShowHint();
    }
}

void OnBtnMagicClick() {
    auto* c = GamePlayControl::instance;
    if (!c || !c->Clickable() || !c->CanUseMagicWand()) return;
    Stats::Instance().AddMagicWand();
    c->ShowMagicWandEffect();
}

void OnBtnRetryClick() {
    if (auto* c = GamePlayControl::instance) {
        // The old deal is closed by SetGameFail before the restart puts another in its place.
        c->SetGameFail();
        c->RestartGame();
    }
}

void OnBtnNewClick() {
    if (auto* c = GamePlayControl::instance) {
        c->SetGameFail();
        Stats::Instance().SetGameStartReason(Stats::REASON_MENU);
        c->StartNewGame();
    }
}

engine::GameObject* Panel(engine::GameObject* parent, const char* name, engine::Vec2 pos, engine::Vec2 size,
                          engine::Color color) {
    return MakePlainImage(parent, name, pos, size, color)->gameObject();
}

engine::Text* Caption(engine::GameObject* parent, const std::string& text, int fontSize, engine::Vec2 size) {
    return MakeCentredText(parent, "Text", text, fontSize, size);
}

engine::GameObject* AddButton(engine::GameObject* parent, const std::string& label, engine::Vec2 pos,
                              engine::Vec2 size, std::function<void()> press) {
    engine::GameObject* btn = Panel(parent, label.c_str(), pos, size, kButtonColor);
    btn->GetComponent<engine::Image>()->setRaycastTarget(true);
    Caption(btn, label, 46, size);
    btn->AddComponent<engine::Button>()->onClick.AddListener([press] {
        if (press) press();
    });
    return btn;
}

engine::GameObject* BuildFelt(engine::GameObject* parent) {
    engine::GameObject* felt = engine::GameObject::Create("Felt", parent);
    auto* rt = felt->AddComponent<engine::RectTransform>();
    rt->setFillsWindow(true);  // the bars beside the table show the felt too
    auto* bg = felt->AddComponent<engine::Image>();
    // Sea-green and see-through: the fish cross behind the table, the cards stay easy to read.
    bg->setColor({0.04f, 0.26f, 0.30f, 0.72f});
    bg->setRaycastTarget(false);
    return felt;
}

engine::GameObject* BuildScoreLine(engine::GameObject* parent) {
    engine::GameObject* top = Panel(parent, "TopBar", {0, 1120}, {1440, 120}, kBarColor);
    auto* hud = top->AddComponent<GameBarHud>();
    hud->numbers = Caption(top, "", 52);
    return top;
}

engine::GameObject* BuildButtonBar(engine::GameObject* parent, const std::vector<BarButton>& buttons) {
    engine::GameObject* bar = Panel(parent, "BottomBar", {0, -1130}, {1440, 170}, kBarColor);
    // Centres the row on the bar: four buttons give -280 * 3 / 2 = -420, so they stand at -420,
    // -140, 140 and 420, with gaps of 30 between their 250 widths. The cast comes before the
    // subtraction, so an empty list gives -1 and not a wrapped size, and the loop then places
    // nothing.
    const float first = -kButtonStep * (static_cast<float>(buttons.size()) - 1) / 2;
    for (size_t i = 0; i < buttons.size(); ++i)
        AddButton(bar, buttons[i].label, {first + kButtonStep * static_cast<float>(i), 0}, {250, 130},
                  buttons[i].press);
    return bar;
}

namespace {
// The notice of the table on screen; there is one table at a time.
engine::Handle<GameBarHud> gNotice;
}  // namespace

void BuildNoMoreMoveNotice(engine::GameObject* parent) {
    engine::GameObject* notice = Panel(parent, "Notice", {0, -300}, {1000, 160}, {0, 0, 0, 0.6f});
    Caption(notice, "No more moves: try the wand", 52, {1000, 160});
    notice->SetActive(false);
    auto* hud = notice->AddComponent<GameBarHud>();
    hud->notice = notice;
    gNotice = hud;
}

void ShowNoMoreMoveNotice() {
    GameBarHud* h = gNotice.get();
    if (!h) return;
    h->gameObject()->SetActive(true);
    // The end is set anew, so a repeat call while the notice shows restarts the 2.5 seconds
    // instead of adding to them.
    h->noticeUntil = engine::Time::time() + 2.5;
}

}  // namespace GameScreens
