#pragma once
// A card table in a headless scene, driven the way a player drives it: pointer events on
// the canvas. Restart() plays a new run of the app on the same saved texts, which live in
// the game's own preference store (each test process has its own).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/ClientManager.h"
#include "data/DataStatistics.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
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
#include "solitaire/GamePlayControl.h"
#include "solitaire/KlondikeSolver.h"
#include "solitaire/PileLayout.h"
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
        engine::PlayerPrefs::DeleteAll();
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
        s.recordWinReward = [] {};
        s.testSetCardPos = std::move(testSetCardPos);
        s.waitForInterstitial = [](std::function<void()> done) { done(); };
        TableSeam::Install(std::move(s));
    }
    void TearDown() override {
        TearScene();
        TableSeam::Uninstall();
        DataStatistics::HooksSeam::Uninstall();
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
    static const TableModel& Model() { return GamePlayControl::instance->model; }

    // The scene shows exactly the table, which is one a real deal can reach: each pile's
    // card objects are the table's cards in order, with the table's faces, at rest where the
    // layout puts them, and only the cards the rules let be picked up take touches.
    static ::testing::AssertionResult ShowsTheTable() {
        const TableModel& t = Model();
        if (std::string why = t.Check(); !why.empty())
            return ::testing::AssertionFailure() << "the table: " << why;
        for (int p = 0; p < pileCount; ++p) {
            const CardSlot* pile = Pile(p);
            const auto& cards = t.piles[p];
            if (pile->Count() != static_cast<int>(cards.size()))
                return ::testing::AssertionFailure() << "pile " << p << " shows " << pile->Count()
                                                     << " cards, the table has " << cards.size();
            std::vector<Vec3> places(cards.size(), pile->GetPosition());
            if (IsAnchor(p)) {
                const auto dy = ColumnCardOffsets(cards);
                for (size_t i = 0; i < cards.size(); ++i) places[i].y += dy[i];
            } else if (p == drawIndex) {
                const auto fan = WasteRestingPlaces(static_cast<int>(cards.size()));
                for (size_t i = 0; i < cards.size(); ++i) places[i].x += WastePlaceOffset(fan[i]);
            }
            for (size_t i = 0; i < cards.size(); ++i) {
                const CardBase* c = pile->cardStack[i];
                const std::string at = "pile " + std::to_string(p) + " card " + std::to_string(i) + " ";
                if (!c->IsEqual(*GamePlayControl::instance->CardOf(cards[i])))
                    return ::testing::AssertionFailure()
                           << at << c->ToString() << ", the table " << CardText(cards[i]);
                if (c->flip != cards[i].flip)
                    return ::testing::AssertionFailure() << at << "shows the other face";
                if (c->GetSourceSlot() != pile)
                    return ::testing::AssertionFailure() << at << "names another pile";
                if (!IsClose(c->GetPosition(), places[i]))
                    return ::testing::AssertionFailure()
                           << at << "rests at " << c->GetPosition().x << "," << c->GetPosition().y
                           << ", its place is " << places[i].x << "," << places[i].y;
                const bool top = p == deckIndex ? i == 0 : i + 1 == cards.size();
                if (c->clickable != (IsAnchor(p) ? cards[i].flip : top))
                    return ::testing::AssertionFailure()
                           << at << (c->clickable ? "takes" : "refuses") << " touches";
            }
        }
        return ::testing::AssertionSuccess();
    }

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
    // The arranged table is no level's deal, so it is put in memory first: a saved table that
    // the run already holds is resumed without a deal to compare it with.
    void ArrangeTable(const TableModel& t, int level = 1) {
        std::array<std::string, pileCount> texts;
        for (int p = 0; p < pileCount; ++p)
            if (p != emptyIndex) {
                texts[p] = t.PileToJsonString(p);
                store.Save("SaveHistory_" + TableModel::PileKey(p), texts[p]);
            }
        TableModel held;
        ASSERT_EQ(held.ReadSavedTable(texts), "");
        ctrl->model = held;
        ctrl->currentLevelId = level;
        MoveHistory::Instance().Clear();  // a fresh table has nothing to undo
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

    // The saved texts, as the game keeps them.
    struct SavedTexts {
        void Save(const std::string& key, const std::string& text) {
            engine::PlayerPrefs::SetString(key, text);
        }
        std::optional<std::string> Load(const std::string& key) const {
            if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
            return engine::PlayerPrefs::GetString(key);
        }
    } store;
    GamePlayControl* ctrl = nullptr;
    int autoGuide = 0;
    std::vector<std::string> sounds;
    std::vector<std::string> analytics;
    std::vector<std::string> logLines;
    int noMoreMoveShown = 0;
    int celebrations = 0;
};

}  // namespace tabletest
