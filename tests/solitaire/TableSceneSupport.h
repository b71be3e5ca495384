#pragma once
// A card table in a headless scene, driven the way a player drives it: pointer events on
// the canvas. Restart() plays a new run of the app on the same saved texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ClientManager.h"
#include "data/DataStatistics.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/TimedTasks.h"
#include "engine/Tween.h"
#include "engine/ui/EventSystem.h"
#include "framework/EventDefine.h"
#include "framework/Messenger.h"
#include "framework/Singleton.h"
#include "solitaire/CardBase.h"
#include "solitaire/CardSlot.h"
#include "solitaire/CardTable.h"
#include "solitaire/DealShuffle.h"
#include "solitaire/GameHooks.h"
#include "solitaire/GamePlayControl.h"
#include "solitaire/KlondikeSolver.h"
#include "solitaire/Stats.h"
#include "solitaire/TableServices.h"
#include "solitaire/TableWidgets.h"
#include "tests/solitaire/TableTestUtil.h"

namespace tabletest {

using namespace SolitaireReefholm;
using engine::Vec2;
using engine::Vec3;

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetFilter(engine::LogLevel::Warning);
        engine::Log::SetTestSink(
            [](engine::LogLevel level, std::string_view line, void* user) {
                if (level >= engine::LogLevel::Warning)
                    static_cast<TableTest*>(user)->logLines.emplace_back(line);
            },
            this);
        GameHooks::SetStore(&store);
        TearScene();
        InstallServices();
        DataStatistics::HooksSeam::Install(
            {.SendUserPropsSet = [](const std::string&, int, const std::string&) {}});
    }
    // The table's services as fakes that record what the table asked for.
    void InstallServices(std::function<void()> testSetCardPos = [] {}) {
        TableServices s;
        s.playSound = [this](const std::string& name) { sounds.push_back(name); };
        s.analytics = [this](const std::string& op, const std::string& a, const std::string&) {
            analytics.push_back(op + ":" + a);
        };
        s.showNoMoreMoveWnd = [this] { noMoreMoveShown += 1; };
        s.playResultAnim = [this] { celebrations += 1; };
        s.gameWndNode = [] { return nullptr; };
        s.playHelpMagic = [](engine::Vec3, std::function<void()> done) {
            if (done) done();
        };
        s.showMenuPart = [](bool) {};
        s.showTopAndBottom = [](bool) {};
        s.resultAnimInit = [] {};
        s.testSetCardPos = std::move(testSetCardPos);
        s.waitForInterstitial = [](std::function<void()> done) { done(); };
        TableSeam::Install(std::move(s));
    }
    void TearDown() override {
        TearScene();
        TableSeam::Uninstall();
        DataStatistics::HooksSeam::Uninstall();
        GameHooks::SetStore(nullptr);
        engine::Log::SetTestSink(nullptr, nullptr);
        engine::WallClock::ClearTestClock();
    }

    static void TearScene() {
        engine::Flows::Reset();
        engine::TimedTasks::Reset();
        engine::Tweens::Reset();
        engine::Scene::Current().Clear();
        engine::Input::Reset();
        engine::EventSystem::Reset();
        Singleton<ClientManager>::ResetAllForTest();
        Messenger::Cleanup();
        MoveHistory::Instance().Clear();
        Stats::Instance() = Stats();
        EffectPool::Instance().Reset();
    }

    // A fresh run of the app: the scene and the managers go, the saved texts stay.
    void Restart(bool draw3 = false, bool leftHand = false) {
        TearScene();
        Build(draw3, leftHand);
    }

    void Build(bool draw3 = false, bool leftHand = false) {
        ClientManager::Instance()->SettingData().draw3 = draw3 ? 1 : 0;
        ClientManager::Instance()->SettingData().leftHand = leftHand ? 1 : 0;
        ClientManager::Instance()->SettingData().autoGuide = autoGuide;
        DataStatistics::Instance();
        ctrl = BuildCardTable(nullptr);
        Frames(1);
    }

    static void Frames(int n) { engine::Engine::Get().StepFrames(n, 1.0 / 60.0); }

    // Deals a level and waits for the deal to end.
    void Deal(int level) {
        ctrl->DevStartLevel(level);
        for (int i = 0; i < 300 && ctrl->IsDealing(); ++i) Frames(1);
        ASSERT_FALSE(ctrl->IsDealing());
        Frames(20);
    }

    static CardSlot* Pile(int index) { return MoveRule::Instance().Get(index); }
    static TableModel Model() { return MoveRule::Instance().ToModel(); }

    // Where a player touches a card: the top card anywhere, a covered one on its visible band.
    static Vec2 TouchPoint(const CardBase* card) {
        const Vec3 p = card->GetPosition();
        const CardSlot* pile = card->GetSourceSlot();
        const bool top = !pile || pile->GetTopCard() == card || !IsAnchor(pile->anchorIndex);
        return top ? Vec2{p.x, p.y} : Vec2{p.x, p.y + (card->flip ? 80.0f : 115.0f)};
    }

    static void Tap(Vec2 canvas) {
        engine::Input::ClickAtCanvas(canvas);
        Frames(1);
    }
    static void TapCard(const CardBase* card) { Tap(TouchPoint(card)); }
    // Taps the stock: its top card, or its own area when it is empty.
    static void TapStock() {
        CardSlot* stock = Pile(deckIndex);
        const Vec3 p = stock->GetTopCard() ? stock->GetTopCard()->GetPosition() : stock->GetPosition();
        Tap({p.x, p.y});
    }

    // Drags the run from card and lets it go with the run's lowest card at where.
    static void Drag(const CardBase* card, Vec3 where) {
        const Vec2 grab = TouchPoint(card);
        const Vec3 c = card->GetPosition();
        const Vec2 offset{grab.x - c.x, grab.y - c.y};
        const Vec2 end{where.x + offset.x, where.y + offset.y};
        engine::Input::PointerDownAtCanvas(grab);
        Frames(1);
        const Vec2 mid{(grab.x + end.x) / 2 + 30, (grab.y + end.y) / 2 + 30};
        engine::Input::PointerMoveAtCanvas(mid);
        Frames(1);
        engine::Input::PointerMoveAtCanvas(end);
        Frames(1);
        engine::Input::PointerUpAtCanvas(end);
        Frames(1);
    }
    // Drops onto a pile: on its top card, or its own place when it is empty.
    static void DragTo(const CardBase* card, int pile) {
        CardSlot* to = Pile(pile);
        Drag(card, to->GetTopCard() ? to->GetTopCard()->GetPosition() : to->GetPosition());
    }

    // Plays one action of a solver line through the pointer, then lets the flights land.
    void Play(const GameAction& a) {
        switch (a.type) {
            case GameAction::draw:
            case GameAction::recycle:
                TapStock();
                break;
            case GameAction::move: {
                CardSlot* from = Pile(a.from);
                ASSERT_GE(from->Count(), a.count);
                DragTo(from->cardStack[from->Count() - a.count], a.to);
                break;
            }
        }
        Frames(30);
    }

    // Puts a table on the scene the way a player gets one back: as a saved table, resumed.
    void ArrangeTable(const TableModel& t, int level = 1) {
        static const char* keys[] = {
            "CardSite_0",    "CardSite_1",    "CardSite_2",    "CardSite_3",   "",
            "CardDraw",      "CardDeck",      "CardAnchor_7",  "CardAnchor_8", "CardAnchor_9",
            "CardAnchor_10", "CardAnchor_11", "CardAnchor_12", "CardAnchor_13"};
        for (int p = 0; p < pileCount; ++p)
            if (p != emptyIndex) store.Save(std::string("SaveHistory_") + keys[p], t.PileToJsonString(p));
        store.Save("Stats", Stats().ToJsonString());
        store.Save("SaveHistory_DateTime", "12/27/2026");
        store.Save("SaveHistory_Level", std::to_string(level));
        ASSERT_TRUE(ctrl->LoadGame());
        Frames(3);
        ASSERT_TRUE(ctrl->IsSettled());
    }

    int Count(const std::string& sound) const {
        int n = 0;
        for (const auto& s : sounds) n += s == sound;
        return n;
    }
    bool Logged(const std::string& piece) const {
        for (const auto& l : logLines)
            if (l.find(piece) != std::string::npos) return true;
        return false;
    }

    MemorySaveStore store;
    GamePlayControl* ctrl = nullptr;
    int autoGuide = 0;
    std::vector<std::string> sounds;
    std::vector<std::string> analytics;
    std::vector<std::string> logLines;
    int noMoreMoveShown = 0;
    int celebrations = 0;
};

}  // namespace tabletest
