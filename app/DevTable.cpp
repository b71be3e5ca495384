/*
 * Sets up a card table that can be played without the game's windows. OpenDevTable builds the
 * canvas back to front: the felt, the table, a bar of numbers, a notice panel and a row of
 * buttons. DevTableHud refreshes the numbers in Update and times the notice, while DevTableHost
 * deals or restores the level in Start and asks for a save on pause or quit. The buttons look up
 * GamePlayControl::instance when they are pressed and share the Stats counters with the display.
 * Without TIDEMOOR_DEV_TOOLS nothing is built and the answer is false.
 */
#include "app/DevTable.h"

#include "data/ClientManager.h"
#include "data/DataStatistics.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/EventDefine.h"
#include "framework/Messenger.h"
#include "screens/game/CardTableServices.h"
#include "solitaire/CardTable.h"
#include "solitaire/GameHooks.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/PrefsSaveStore.h"
#include "solitaire/Stats.h"
#include "solitaire/TableServices.h"

namespace app {

namespace {

using SolitaireReefholm::GamePlayControl;

// The image takes no raycasts, so a plain panel does not catch presses meant for the cards beneath
// it. AddButton turns them back on for its own panel.
engine::GameObject* Panel(engine::GameObject* parent, const char* name, engine::Vec2 pos, engine::Vec2 size,
                          engine::Color color) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    auto* img = go->AddComponent<engine::Image>();
    img->setColor(color);
    img->setRaycastTarget(false);
    return go;
}

// The text ignores raycasts, so a press on a button's label reaches the button image behind it.
engine::Text* Caption(engine::GameObject* parent, const std::string& text, int size) {
    engine::GameObject* go = engine::GameObject::Create("Text", parent);
    go->AddComponent<engine::RectTransform>()->setSizeDelta({900, 110});
    auto* t = go->AddComponent<engine::Text>();
    t->setText(text);
    t->fontSize = size;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->setRaycastTarget(false);
    return t;
}

// The game window's buttons, until the game window holds the table: undo, hint, the wand,
// the retry and a new deal.
void AddButton(engine::GameObject* bar, const char* label, float x, std::function<void()> press) {
    // Callers place the buttons 280 apart from -560 to 560; at 250 wide, that leaves a gap of 30
    // between neighbours.
    engine::GameObject* btn = Panel(bar, label, {x, 0}, {250, 130}, {0.05f, 0.2f, 0.25f, 0.9f});
    btn->GetComponent<engine::Image>()->setRaycastTarget(true);
    Caption(btn, label, 46);
    auto* button = btn->AddComponent<engine::Button>();
    // The listener holds its own copy of the function, so it does not depend on the caller's
    // argument after this returns.
    button->onClick.AddListener([press] { press(); });
}

// The running game's numbers, as the game window shows them.
class DevTableHud : public engine::Component {
public:
    // Both texts are filled in by OpenDevTable after the component is added; Update skips
    // whichever is still null.
    engine::Text* numbers = nullptr;
    engine::Text* notice = nullptr;
    // Engine time after which the notice text goes; 0 means no hiding is pending.
    double noticeUntil = 0;

protected:
    void Update() override {
        Stats& s = Stats::Instance();
        if (numbers)
            numbers->setText("Score " + std::to_string(s.score) + "    Moves " + std::to_string(s.moves) +
                             "    " + s.time());
        // Shown at time 10, the notice has a deadline of 12.5, and the first update past that
        // hides the text and sets the deadline back to 0. Showing it again earlier just moves the
        // deadline on.
        if (notice && noticeUntil > 0 && engine::Time::time() > noticeUntil) {
            notice->gameObject()->SetActive(false);
            noticeUntil = 0;
        }
    }
};

// Keeps the table's listeners for the run: a pause or a quit of the app saves the deal.
class DevTableHost : public engine::Component {
public:
    // Start compares this with the saved level and deals from it, so it has to be set before Start
    // runs.
    int level = 1;

protected:
    void Start() override {
        auto* ctrl = SolitaireReefholm::GamePlayControl::instance;
        if (!ctrl) return;
        // Only going into pause is passed on; the notice that the app has resumed broadcasts
        // nothing.
        mPause = engine::Application::pauseNotice().Add([](bool paused) {
            if (paused) Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME);
        });
        mQuit = engine::Application::quittingNotice().Add(
            [] { Messenger::Broadcast(KelvaraGame::EventDefine::PAUSE_GAME); });
        // The saved deal of this level comes back; any other level is dealt afresh.
        const auto saved =
            SolitaireReefholm::GameHooks::Store().Load(SolitaireReefholm::GamePlayControl::levelKey);
        // The key is compared as text, so level 7 matches only a stored "7". LoadGame is tried
        // only after that match, and when it answers false the level is dealt from the start.
        if (saved && *saved == std::to_string(level) && ctrl->LoadGame()) return;
        ctrl->DevStartLevel(level);
    }

private:
    engine::NoticeToken mPause, mQuit;
};

}  // namespace

bool OpenDevTable(const Options& options) {
#ifdef TIDEMOOR_DEV_TOOLS
    // A negative level means none was asked for, so level 0 still opens the table.
    if (!options.dev || options.tableLevel < 0) return false;
    SolitaireReefholm::PrefsSaveStore::Install();
    GameScreens::InstallCardTableServices();
    DataStatistics::Instance();
    ClientManager::Instance();

    engine::GameObject* canvas = engine::GameObject::Create("UICanvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* felt = engine::GameObject::Create("Felt", canvas);
    auto* rt = felt->AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with no extra size make the felt fill the canvas at whatever
    // size it has. It is created before the table so that the cards are drawn over it.
    rt->setAnchors({0, 0}, {1, 1});
    rt->setSizeDelta({0, 0});
    auto* bg = felt->AddComponent<engine::Image>();
    bg->setColor({0.07f, 0.36f, 0.42f, 1});
    bg->setRaycastTarget(false);
    GamePlayControl* ctrl = SolitaireReefholm::BuildCardTable(canvas, true);

    engine::GameObject* top = Panel(canvas, "TopBar", {0, 1120}, {1440, 120}, {0, 0, 0, 0.25f});
    auto* hud = top->AddComponent<DevTableHud>();
    hud->numbers = Caption(top, "", 52);
    engine::GameObject* noticeGo = Panel(canvas, "Notice", {0, -300}, {1000, 160}, {0, 0, 0, 0.6f});
    hud->notice = Caption(noticeGo, "No more moves: try the wand", 52);
    hud->notice->gameObject()->SetParent(noticeGo, false);
    noticeGo->SetActive(false);
    // Assigned after InstallCardTableServices, so this handler is the one that stands. It keeps
    // plain pointers to the display and the panel, so it may be called only while this scene's
    // objects exist.
    SolitaireReefholm::TableServices::Get().showNoMoreMoveWnd = [hud, noticeGo] {
        noticeGo->SetActive(true);
        hud->notice->gameObject()->SetActive(true);
        hud->noticeUntil = engine::Time::time() + 2.5;
    };
    engine::GameObject* bar = Panel(canvas, "BottomBar", {0, -1130}, {1440, 170}, {0, 0, 0, 0.25f});
    AddButton(bar, "Undo", -560, [] {
        if (auto* c = GamePlayControl::instance) {
            c->ResetAutoHintCardTimer();
            Stats::Instance().undo += 1;
            c->UndoMove();
        }
    });
    AddButton(bar, "Hint", -280, [] {
        if (auto* c = GamePlayControl::instance) {
            c->ResetAutoHintCardTimer();
            Stats::Instance().hints += 1;
            c->ShowHint();
        }
    });
    AddButton(bar, "Wand", 0, [] {
        auto* c = GamePlayControl::instance;
        // The checks come before the count, so a press the table refuses does not add a wand to
        // the statistics.
        if (!c || !c->Clickable() || !c->CanUseMagicWand()) return;
        Stats::Instance().AddMagicWand();
        c->ShowMagicWandEffect();
    });
    AddButton(bar, "Retry", 280, [] {
        if (auto* c = GamePlayControl::instance) {
            // The running deal is marked as failed while it is still the current one; after the
            // restart the call would fall on the new deal.
            c->SetGameFail();
            c->RestartGame();
        }
    });
    AddButton(bar, "New", 560, [] {
        if (auto* c = GamePlayControl::instance) {
            c->SetGameFail();
            // The reason is set before the deal starts, so it is already in place for whatever
            // StartNewGame does with it.
            Stats::Instance().SetGameStartReason(Stats::REASON_MENU);
            c->StartNewGame();
        }
    });
    (void)ctrl;
    auto* host = engine::GameObject::Create("DevTable")->AddComponent<DevTableHost>();
    host->level = options.tableLevel;
    engine::Log::Info("developer table: level " + std::to_string(options.tableLevel));
    return true;
#else
    (void)options;
    return false;
#endif
}

}  // namespace app
